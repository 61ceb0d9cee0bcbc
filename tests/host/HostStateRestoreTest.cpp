#include "BundleFixture.h"

using namespace marvok;

namespace
{
using Steinberg::Vst::ParamID;

// Every parameter's normalised value as the host reads it through the edit controller.
std::map<ParamID, double> controllerValues (host::Vst3Plugin& plugin)
{
    std::map<ParamID, double> values;
    for (const auto& p : plugin.readParameters())
        values[p.id] = plugin.getController().getParamNormalized (p.id);
    return values;
}

// Sets every host parameter, the program and the bypass included, to a value off any grid, as
// an automation lane or a validator may send it. The program goes first, since applying one
// sets the others.
void setOffGrid (host::Vst3Plugin& plugin, juce::Random& random)
{
    auto params = plugin.readParameters();
    std::stable_partition (params.begin(), params.end(), [] (auto& p) { return p.title == "Program"; });
    for (const auto& p : params)
        plugin.getController().setParamNormalized (p.id, 0.01 + 0.98 * random.nextDouble());
}

// A stepped parameter's normalised value is k / steps, worked out in single precision.
bool isOnGrid (double normalised, int steps)
{
    return steps == 0 || normalised == (double) ((float) std::round (normalised * steps) / (float) steps);
}
} // namespace

// Set, save, set other values, restore: every parameter reads back exactly what a fresh instance
// reads after restoring the same state, and a switch or choice sits exactly on its grid. Each
// seed replays its own rounds.
TEST_F (BundleTest, RestoredStateGivesBackEverySavedValueExactly)
{
    for (const auto seed : { 1, 2, 3, 4, 5, 6 })
    {
        juce::Random random (seed);
        auto plugin = makeInstance();
        const auto params = plugin->readParameters();

        for (int round = 0; round < 4; ++round)
        {
            SCOPED_TRACE ("seed " + std::to_string (seed) + ", round " + std::to_string (round));
            setOffGrid (*plugin, random);
            const auto saved = plugin->getComponentState();
            setOffGrid (*plugin, random);
            ASSERT_TRUE (plugin->setComponentState (saved));

            auto fresh = makeInstance();
            ASSERT_TRUE (fresh->setComponentState (saved));
            const auto expected = controllerValues (*fresh);
            const auto restored = controllerValues (*plugin);

            for (const auto& p : params)
            {
                // The program is not part of a state: restoring leaves it where it was.
                if (p.title == "Program")
                    continue;
                SCOPED_TRACE (p.title.toStdString());
                EXPECT_EQ (restored.at (p.id), expected.at (p.id));
                EXPECT_TRUE (isOnGrid (restored.at (p.id), p.stepCount)) << restored.at (p.id);
            }
            EXPECT_TRUE (plugin->getComponentState() == saved);
        }
    }
}

// A refused state changes no plain value, and the switches keep the very values the host set
// (the controller reads the processor's again after every state it hands over). The framework's
// own bypass, kept outside the processor's block, is not the processor's to refuse.
TEST_F (BundleTest, RefusedStateLeavesEveryValueAsItWas)
{
    juce::Random random (11);
    auto plugin = makeInstance();
    setOffGrid (*plugin, random);
    const auto before = controllerValues (*plugin);
    const auto stateBefore = plugin->getComponentState();

    // The processor's magic with a length of zero: a block the processor refuses.
    const char refused[] = { 'V', 'C', '2', '!', 0, 0, 0, 0, 0 };
    plugin->setComponentState (juce::MemoryBlock (refused, sizeof (refused)));

    const auto after = controllerValues (*plugin);
    int switches = 0;
    for (const auto& p : plugin->readParameters())
        if (p.stepCount == 1 && (p.flags & Steinberg::Vst::ParameterInfo::kIsBypass) == 0)
        {
            EXPECT_EQ (after.at (p.id), (double) (float) before.at (p.id)) << p.title; // the processor holds floats
            EXPECT_FALSE (isOnGrid (after.at (p.id), 1)) << p.title;
            ++switches;
        }
    EXPECT_EQ (switches, 6);
    const auto stateAfter = plugin->getComponentState();
    const auto processorBlock = [] (const juce::MemoryBlock& state)
    { return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize())->toString(); };
    EXPECT_EQ (processorBlock (stateAfter), processorBlock (stateBefore));
}
