/*
 * Copies the current parameter values into the plain struct that the chain works from. A constant
 * table pairs each struct field with its parameter, and one loop walks it, so adding a value means
 * adding a row. Both preparation and the per-block processing take their settings this way.
 */
#include "processor/Parameters.h"

namespace
{
namespace id = marvok::params::id;

// Where each value of the chain's snapshot comes from.
struct SnapshotField
{
    // A pointer to member, so the loop can assign any listed field. All are floats, so the
    // compiler accepts a row that pairs a field with the wrong parameter.
    float marvok::dsp::ChainParameters::*field;
    marvok::params::ParameterId parameter;
};

// clang-format off
constexpr SnapshotField snapshotFields[] {
    { &marvok::dsp::ChainParameters::powerEnabled,   id::powerEnabled },
    { &marvok::dsp::ChainParameters::gateEnabled,    id::gateEnabled },
    { &marvok::dsp::ChainParameters::gateThreshold,  id::gateThreshold },
    { &marvok::dsp::ChainParameters::oversampling,   id::oversampling },
    { &marvok::dsp::ChainParameters::odTone,         id::odTone },
    { &marvok::dsp::ChainParameters::tightMode,      id::tightMode },
    { &marvok::dsp::ChainParameters::mode,           id::mode },
    { &marvok::dsp::ChainParameters::input,          id::input },
    { &marvok::dsp::ChainParameters::drive,          id::drive },
    { &marvok::dsp::ChainParameters::bass,           id::bass },
    { &marvok::dsp::ChainParameters::mid,            id::mid },
    { &marvok::dsp::ChainParameters::treble,         id::treble },
    { &marvok::dsp::ChainParameters::presence,       id::presence },
    { &marvok::dsp::ChainParameters::depth,          id::depth },
    { &marvok::dsp::ChainParameters::master,         id::master },
    { &marvok::dsp::ChainParameters::pedalEnabled,   id::pedalEnabled },
    { &marvok::dsp::ChainParameters::odDrive,        id::odDrive },
    { &marvok::dsp::ChainParameters::odLevel,        id::odLevel },
    { &marvok::dsp::ChainParameters::cabBypass,      id::cabBypass },
    { &marvok::dsp::ChainParameters::hpCut,          id::hpCut },
    { &marvok::dsp::ChainParameters::lpCut,          id::lpCut },
    { &marvok::dsp::ChainParameters::limiterEnabled, id::limiterEnabled },
};
// clang-format on
} // namespace

// Parameters are read one after another, not as a group: a change made during the loop may appear
// in this snapshot or only in the next. "cabinet" has no row, since the cabinet selector reads it
// itself.
marvok::dsp::ChainParameters marvok::readChainParameters (const Parameters& parameters) noexcept
{
    marvok::dsp::ChainParameters snapshot;
    for (const auto& row : snapshotFields)
        snapshot.*row.field = parameters.plain (row.parameter);
    return snapshot;
}
