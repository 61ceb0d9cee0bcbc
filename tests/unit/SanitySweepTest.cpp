/*
 * Renders one short, demanding signal through every combination of factory program, sample rate,
 * block size and channel count, with a fresh rig each time. Each render must stay finite, peak at
 * no more than 1.0 and report the same latency as all the others.
 */
#include "unit/ChainTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marvok::test;

namespace
{
// A plucked note, a loud noise burst and silence: attack, overload and decay in one short render.
Signal sweepSignal (double sampleRate)
{
    // Of the 1280 samples, 0 to 511 keep the pluck, 512 to 895 become the burst and 896 to 1279
    // are silent.
    auto s = pluckedString (110.0f, sampleRate, 1280, 0.8f);
    const auto burst = noise (384, 2.0f);
    std::copy (burst.begin(), burst.end(), s.begin() + 512);
    // Exact zeros let the filters decay, which is when denormals would appear.
    std::fill (s.begin() + 896, s.end(), 0.0f);
    return s;
}

TEST (SanitySweep, EveryProgramRateBlockSizeAndLayoutStaysFiniteBoundedAndAligned)
{
    int latency = -1;
    for (const auto& preset : getFactoryPresetTable())
    {
        for (const double rate : { 44100.0, 48000.0, 96000.0 })
        {
            const auto input = sweepSignal (rate);
            for (const int block : { 1, 17, 64, 512 })
            {
                for (const int channels : { 1, 2 })
                {
                    ChainRig rig (channels);
                    rig.apply (presetSetting (preset)).prepare (rate, block);
                    auto buffer = toBuffer (input, channels);
                    rig.render (buffer, block);

                    const auto where = std::string (preset.name) + ", " + std::to_string ((int) rate) + " Hz, block "
                                       + std::to_string (block) + ", channels " + std::to_string (channels);
                    EXPECT_EQ (countNonFinite (buffer), 0) << where;
                    EXPECT_LE (peak (buffer), 1.0f) << where;
                    for (int ch = 0; ch < channels; ++ch)
                        EXPECT_EQ (countDenormals (buffer.getReadPointer (ch), buffer.getNumSamples()), 0) << where;
                    // Internal state is inspected as well, since a bad value there may not have
                    // reached the output yet.
                    const auto states = channelStates (*rig);
                    EXPECT_EQ (countDenormals (states.data(), (int) states.size()), 0) << where;
                    for (const float s : states)
                        ASSERT_TRUE (std::isfinite (s)) << where;

                    // -1 marks "not measured yet": the first render sets the reference for the
                    // rest.
                    if (latency < 0)
                        latency = rig->getLatencySamples();
                    EXPECT_EQ (rig->getLatencySamples(), latency) << where;
                }
            }
        }
    }
    // Rules out a processor that agrees with itself only by reporting zero throughout.
    EXPECT_GT (latency, 0);
}
} // namespace
