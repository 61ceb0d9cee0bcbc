// libFuzzer target for the state reader: every input goes to setStateInformation of one
// processor, which is first reset to the default state. Beyond ASan's checks, it aborts when a
// restore leaves the instance unsound: a rejected block that changed anything, a parameter that
// is not finite or lies outside its range, a user file in use without its path, or a state that
// does not save, restore and save again to the same bytes.
#include "fuzz/FuzzSupport.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// The failed-restore log line would flood the fuzzer's output.
struct SilentLogger : juce::Logger
{
    void logMessage (const juce::String&) override {}
};

struct Harness
{
    Harness()
    {
        juce::Logger::setCurrentLogger (&logger);
        processor->getStateInformation (defaultState);
    }

    ~Harness() { juce::Logger::setCurrentLogger (nullptr); }

    juce::ScopedJuceInitialiser_GUI juce;
    SilentLogger logger;
    std::unique_ptr<MarvokAudioProcessor> processor = std::make_unique<MarvokAudioProcessor>();
    juce::MemoryBlock defaultState;
};

[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "state invariant broken: %s\n", what);
    std::abort();
}

void check (bool condition, const char* what)
{
    if (!condition)
        fail (what);
}

std::vector<float> plainValues (MarvokAudioProcessor& p)
{
    std::vector<float> values;
    for (const auto id : marvok::params::allIds)
        values.push_back (p.getParameterValue (id));
    return values;
}

void checkParametersSound (MarvokAudioProcessor& p)
{
    for (const auto id : marvok::params::allIds)
    {
        const auto& parameter = p.parameters[id];
        const auto value = p.getParameterValue (id);
        const auto& range = parameter.getNormalisableRange();
        check (std::isfinite (value), "a parameter value is not finite");
        check (value >= range.start && value <= range.end, "a parameter value lies outside its range");
        check (!std::isnan (parameter.getValue()), "a normalised value is NaN");
    }
}

juce::String xmlOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

juce::MemoryBlock save (MarvokAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& harness = marvok::fuzz::harness<Harness>();
    auto& p = *harness.processor;
    p.setStateInformation (harness.defaultState.getData(), (int) harness.defaultState.getSize());

    const auto treeBefore = p.apvts.state;
    const auto xmlBefore = treeBefore.toXmlString();
    const auto valuesBefore = plainValues (p);

    p.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    if (p.apvts.state == treeBefore)
    {
        check (p.apvts.state.toXmlString() == xmlBefore, "a rejected block changed the tree");
        check (plainValues (p) == valuesBefore, "a rejected block changed a parameter");
    }

    checkParametersSound (p);
    check (p.apvts.state.hasType ("PARAMETERS"), "the tree lost its type");
    const auto selection = p.cabinetSelector.view();
    check (selection.loadedCabinetIndex == -1, "the next block would not request the cabinet");
    check (!selection.customIrActive || p.apvts.state["customImpulseResponsePath"].toString().isNotEmpty(),
           "a user file is in use without its path");

    const auto saved = save (p);
    const auto values = plainValues (p);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    check (plainValues (p) == values, "restoring a saved state changed a value");
    if (const auto again = save (p); again != saved)
    {
        std::fprintf (stderr, "first save:  %s\nsecond save: %s\n", xmlOf (saved).toRawUTF8(),
                      xmlOf (again).toRawUTF8());
        fail ("a saved state does not save back to the same bytes");
    }
    return 0;
}
