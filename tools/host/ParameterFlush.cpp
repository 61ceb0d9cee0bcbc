/*
 * Collects the parameter values a plug-in reports on its own and passes them to JUCE's hosted
 * parameters. It calls the plug-in's process directly with no audio and an output change list,
 * into which the plug-in adds queues and points. After the call returns, the last point of each
 * queue is matched to a hosted parameter by its number and set there. The work is done
 * synchronously, so the values are settled when the function returns.
 */
#include "host/ParameterFlush.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <optional>
#include <vector>

namespace marvok::host
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Both objects live on the stack for one process call, which is as long as the plug-in may
// hold them, so their reference counts never free anything.
class ValueQueue final : public IParamValueQueue
{
public:
    explicit ValueQueue (ParamID idToUse) : id (idToUse) {}

    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }

    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kInvalidArgument;
        sampleOffset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return kResultTrue;
    }

    // Points are kept in the order they are added and not sorted by sample offset, so the last one
    // added counts as the latest value.
    tresult PLUGIN_API addPoint (int32 sampleOffset, ParamValue value, int32& index) override
    {
        index = getPointCount();
        points.emplace_back (sampleOffset, value);
        return kResultTrue;
    }

    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // With points 0.2 and then 0.7 this gives 0.7. A queue that was added but never filled gives
    // nothing, and its parameter is left alone.
    std::optional<ParamValue> lastValue() const
    {
        return points.empty() ? std::nullopt : std::optional<ParamValue> (points.back().second);
    }

private:
    ParamID id;
    std::vector<std::pair<int32, ParamValue>> points;
};

class ChangeList final : public IParameterChanges
{
public:
    int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }

    IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[(size_t) index] : nullptr;
    }

    // A parameter added twice gets its existing queue back, so each ID has one queue and one final
    // value.
    IParamValueQueue* PLUGIN_API addParameterData (const ParamID& id, int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
            if (queues[i].getParameterId() == id)
            {
                index = (int32) i;
                return &queues[i];
            }
        // Growing the vector would move the queues and invalidate pointers the plug-in already
        // holds, so a full list refuses the new parameter with null instead.
        if (queues.size() == queues.capacity())
            return nullptr;
        index = getParameterCount();
        queues.emplace_back (id);
        return &queues.back();
    }

    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // Queues are reserved up front and never grow, so the pointers handed out stay valid.
    explicit ChangeList (size_t capacity) { queues.reserve (capacity); }

    std::vector<ValueQueue>& getQueues() noexcept { return queues; }

private:
    std::vector<ValueQueue> queues;
};

// The hosted ID is the VST3 number written as decimal text, so the number is converted once and
// compared as a string.
juce::AudioProcessorParameter* findByVst3Id (juce::AudioPluginInstance& plugin, ParamID id)
{
    const auto text = juce::String (id);
    for (auto* p : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == text)
                return p;
    return nullptr;
}
} // namespace

IComponent* findVst3Component (juce::AudioPluginInstance& plugin)
{
    struct ComponentFinder final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        IComponent* component = nullptr;
    } finder;
    // The visitor is called back during this call if the plug-in is a VST3 one; otherwise the
    // component stays null. No reference is added to the returned pointer, so it must not be used
    // after the plug-in is gone.
    plugin.getExtensions (finder);
    return finder.component;
}

void flushParameterChanges (juce::AudioPluginInstance& plugin)
{
    // The component is asked for its processor interface; a null component or a missing interface
    // ends the flush without any change.
    FUnknownPtr<IAudioProcessor> processor { findVst3Component (plugin) };
    if (processor == nullptr)
        return;

    // A parameter can be reported at most once per call; room for all of them and a spare.
    ChangeList reported ((size_t) plugin.getParameters().size() + 1);
    ProcessData flush;
    flush.processMode = kOffline;
    flush.symbolicSampleSize = kSample32;
    // Zero samples and no buses make this a parameter-only call: no audio buffers are needed and
    // no time passes in the plug-in's signal.
    flush.numSamples = 0;
    flush.numInputs = 0;
    flush.numOutputs = 0;
    flush.outputParameterChanges = &reported;
    processor->process (flush);

    // Values are applied only after process has returned, so the list is complete and no parameter
    // is set while the plug-in is still filling it. IDs without a hosted parameter are skipped.
    for (auto& queue : reported.getQueues())
        if (const auto value = queue.lastValue())
            if (auto* param = findByVst3Id (plugin, queue.getParameterId()))
                param->setValueNotifyingHost ((float) *value);
}
} // namespace marvok::host
