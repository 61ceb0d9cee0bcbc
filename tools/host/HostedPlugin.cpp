#include "host/HostedPlugin.h"
#include "host/ParameterFlush.h"
#include "host/ModuleLibrary.h"

namespace marvok::host
{
std::unique_ptr<juce::AudioPluginInstance> loadHostedPlugin (const juce::File& bundle, double sampleRate, int blockSize,
                                                             juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // JUCE 7.0.5 takes the bundle folder on Linux but only the DLL inside it on Windows.
#if JUCE_WINDOWS
    const auto path = ModuleLibrary::binaryFor (bundle);
#else
    const auto& path = bundle;
#endif
    format.findAllTypesForFile (types, path.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 effect found in " + bundle.getFullPathName();
        return {};
    }
    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& idOrName)
{
    // JUCE's VST3 client numbers a parameter by the hash of its string ID (top bit cleared).
    const auto hashedId = juce::String ((juce::uint32) idOrName.hashCode() & 0x7fffffffu);

    // IDs are tried on all parameters before any name, so a parameter whose name equals another's
    // ID can't take its place.
    for (auto* p : plugin.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (withId->getParameterID() == idOrName || withId->getParameterID() == hashedId)
                return p;

    // Names are compared without regard to case, and the first of several equal names wins.
    for (auto* p : plugin.getParameters())
        if (p->getName (128).equalsIgnoreCase (idOrName))
            return p;

    return nullptr;
}

std::optional<float> plainToNormalised (const juce::AudioProcessorParameter& param, double plain, juce::String& error)
{
    if (param.isDiscrete())
    {
        const auto lastStep = param.getNumSteps() - 1;
        const auto index = juce::roundToInt (plain);
        // With 5 steps lastStep is 4, so 3 becomes 0.75, while 3.5 and 5 are refused. A single
        // step is refused too, as it would divide by zero.
        if (lastStep < 1 || index < 0 || index > lastStep || std::abs (plain - index) > 1.0e-6)
        {
            error = "value must be a whole number from 0 to " + juce::String (lastStep);
            return {};
        }
        return (float) index / (float) lastStep;
    }

    // The plain range is read from the texts at both ends, so "-60 dB" counts as -60. Texts
    // without numbers both read as 0 and are refused below as an empty range.
    const auto low = param.getText (0.0f, 64).getDoubleValue();
    const auto high = param.getText (1.0f, 64).getDoubleValue();
    const auto lo = juce::jmin (low, high), hi = juce::jmax (low, high);
    if (high == low || plain < lo || plain > hi)
    {
        error = "value must lie in [" + juce::String (lo) + ", " + juce::String (hi) + "]";
        return {};
    }
    // Assumes the shown value runs linearly between the ends: in -60 to 0, -15 gives 0.75. Using
    // low and not lo keeps a falling range right: from 100 to 0, 25 also gives 0.75.
    return (float) ((plain - low) / (high - low));
}

bool applySetting (juce::AudioPluginInstance& plugin, const juce::String& assignment, juce::String& error)
{
    const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = assignment.fromFirstOccurrenceOf ("=", false, false).trim();
    if (id.isEmpty() || !assignment.contains ("=") || !text.containsOnly ("0123456789.-+eE") || text.isEmpty())
    {
        error = "--set expects id=value with a number, got \"" + assignment + "\"";
        return false;
    }

    auto* param = findParameter (plugin, id);
    if (param == nullptr)
    {
        error = "no parameter \"" + id + "\"";
        return false;
    }

    juce::String why;
    const auto normalised = plainToNormalised (*param, text.getDoubleValue(), why);
    if (!normalised)
    {
        error = id + ": " + why;
        return false;
    }
    param->setValueNotifyingHost (*normalised);
    return true;
}

bool selectProgram (juce::AudioPluginInstance& plugin, int index, juce::String& error)
{
    const auto count = plugin.getNumPrograms();
    auto* param = findParameter (plugin, "Program");
    if (param == nullptr || count < 1)
    {
        error = "the plug-in has no program parameter";
        return false;
    }
    if (index < 0 || index >= count)
    {
        error = "program must be 0 to " + juce::String (count - 1);
        return false;
    }
    const auto valueFor = [count] (int k) { return count > 1 ? (float) k / (float) (count - 1) : 0.0f; };

    // The plug-in applies a program only when the index differs from its current one, so a
    // fresh instance would ignore program 0. Step through a neighbour first; reading the state
    // makes JUCE's host hand the pending value to the edit controller at once instead of on
    // its next timer tick, so the neighbour is really applied before the requested program.
    if (index == plugin.getCurrentProgram() && count > 1)
    {
        param->setValueNotifyingHost (valueFor ((index + 1) % count));
        juce::MemoryBlock flushed;
        plugin.getStateInformation (flushed);
    }
    param->setValueNotifyingHost (valueFor (index));
    // Settle the program's own report of its values now, so that nothing set after it is undone.
    flushParameterChanges (plugin);
    return true;
}

juce::String describeValue (const juce::AudioProcessorParameter& param)
{
    // Trimming removes the space left over when the parameter has no label.
    return (param.getCurrentValueAsText() + " " + param.getLabel()).trim();
}
} // namespace marvok::host
