/*
 * Builds one VST3 effect from a module's factory, reads its description, latency and state, and
 * takes it apart again. create is the only way to get an instance, and it returns one only when
 * the component, processor and controller all exist, so the reading methods use those pointers
 * without checking. The objects run code from the module's library but hold no reference to the
 * module, so the module must outlive the plug-in.
 */
#include "host/Vst3Plugin.h"
#include "host/BlockStream.h"
#include "host/Vst3Strings.h"

namespace marvok::host
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Only the class id of cls is read. createInstance returns a reference the caller owns, and the
// false argument makes IPtr adopt it instead of adding a second one, which would never be
// released. A refusal gives a null pointer.
template <typename Interface>
IPtr<Interface> createFromFactory (IPluginFactory& factory, const ClassRecord& cls)
{
    Interface* object = nullptr;
    TUID cid;
    std::memcpy (cid, cls.cid.data(), 16);
    if (factory.createInstance (cid, Interface::iid, reinterpret_cast<void**> (&object)) != kResultOk)
        return {};
    return IPtr<Interface> (object, false);
}
} // namespace

std::unique_ptr<Vst3Plugin> Vst3Plugin::create (const Vst3Module& module, juce::String& error)
{
    const auto classes = module.readClassRecords();
    // Points into classes, so that vector has to stay alive until the component has been created.
    const auto* componentClass = findClass (classes, kVstAudioEffectClass);
    if (componentClass == nullptr)
    {
        error = "the factory has no audio effect class";
        return {};
    }

    // From here on an early return destroys this object, so the destructor has to cope with one
    // that is only partly built.
    std::unique_ptr<Vst3Plugin> plugin (new Vst3Plugin());
    plugin->component = createFromFactory<IComponent> (module.getFactory(), *componentClass);
    if (plugin->component == nullptr || plugin->component->initialize (nullptr) != kResultOk)
    {
        error = "the factory could not create or initialise the component";
        return {};
    }

    // This is another interface of the same component, not a new object, so it gets no initialize
    // or terminate of its own.
    plugin->processor = FUnknownPtr<IAudioProcessor> (plugin->component);
    if (plugin->processor == nullptr)
    {
        error = "the component has no IAudioProcessor";
        return {};
    }

    TUID controllerCid;
    if (plugin->component->getControllerClassId (controllerCid) != kResultOk)
    {
        error = "the component names no edit controller";
        return {};
    }

    // The component gives just an id, and that is the one field createFromFactory needs.
    ClassRecord controllerClass;
    std::memcpy (controllerClass.cid.data(), controllerCid, 16);
    plugin->controller = createFromFactory<IEditController> (module.getFactory(), controllerClass);
    if (plugin->controller == nullptr || plugin->controller->initialize (nullptr) != kResultOk)
    {
        error = "the factory could not create or initialise the edit controller";
        return {};
    }
    // Set only after initialize succeeds, so the destructor never terminates a controller that was
    // not initialised.
    plugin->controllerInitialised = true;

    // Connection points are optional, so two halves that do not both offer one are left
    // unconnected. Each connect call tells one side about the other, hence the pair.
    plugin->componentConnection = FUnknownPtr<IConnectionPoint> (plugin->component);
    plugin->controllerConnection = FUnknownPtr<IConnectionPoint> (plugin->controller);
    if (plugin->componentConnection != nullptr && plugin->controllerConnection != nullptr)
    {
        plugin->componentConnection->connect (plugin->controllerConnection);
        plugin->controllerConnection->connect (plugin->componentConnection);
    }

    // Starts the controller from the component's current values. The component is given its own
    // state back on the way, and the result does not decide whether create succeeds.
    plugin->setComponentState (plugin->getComponentState());
    return plugin;
}

// Undoes create in reverse: the halves are disconnected while both are still alive, then the
// controller is terminated and after it the component. The smart pointers release their references
// only after this body has run.
Vst3Plugin::~Vst3Plugin()
{
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }
    if (controllerInitialised)
        controller->terminate();
    if (component != nullptr)
        component->terminate();
}

// Lists the inputs first and then the outputs, each in index order; a bus whose info cannot be
// read is left out. The active field holds the bus's default, not whether it is switched on now.
std::vector<BusRecord> Vst3Plugin::readAudioBuses() const
{
    std::vector<BusRecord> buses;
    for (auto dir : { kInput, kOutput })
    {
        for (int32 i = 0; i < component->getBusCount (kAudio, dir); ++i)
        {
            BusInfo info {};
            if (component->getBusInfo (kAudio, dir, i, info) == kResultOk)
                buses.push_back ({ fromVst (info.name), (int) info.channelCount,
                                   (info.flags & BusInfo::kDefaultActive) != 0, dir == kInput });
        }
    }
    return buses;
}

int Vst3Plugin::countEventBuses() const
{
    return (int) (component->getBusCount (kEvent, kInput) + component->getBusCount (kEvent, kOutput));
}

std::vector<ParameterRecord> Vst3Plugin::readParameters() const
{
    // Asks the controller for its own wording of a value, and gives an empty string if it has
    // none.
    const auto textAt = [this] (ParamID id, double normalised)
    {
        String128 text {};
        return controller->getParamStringByValue (id, normalised, text) == kResultOk ? fromVst (text) : juce::String();
    };

    std::vector<ParameterRecord> params;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        ParameterInfo info {};
        // A skipped parameter shifts the ones after it, so a position in the result need not equal
        // the controller's index; use the id to address a parameter.
        if (controller->getParameterInfo (i, info) != kResultOk)
            continue;
        params.push_back ({ info.id, fromVst (info.title), fromVst (info.units), (int) info.stepCount,
                            info.defaultNormalizedValue, textAt (info.id, 0.0), textAt (info.id, 1.0),
                            textAt (info.id, info.defaultNormalizedValue), info.flags });
    }
    return params;
}

std::vector<ProgramListRecord> Vst3Plugin::readProgramLists() const
{
    std::vector<ProgramListRecord> lists;
    // Unit support is optional in a controller, and without it the list is simply empty.
    FUnknownPtr<IUnitInfo> units (controller);
    if (units == nullptr)
        return lists;

    for (int32 i = 0; i < units->getProgramListCount(); ++i)
    {
        ProgramListInfo info {};
        if (units->getProgramListInfo (i, info) != kResultOk)
            continue;
        ProgramListRecord list { fromVst (info.name), {} };
        for (int32 k = 0; k < info.programCount; ++k)
        {
            String128 name {};
            // A name that cannot be read is kept as an empty string, so position k in the list is
            // still program k.
            list.programs.add (units->getProgramName (info.id, k, name) == kResultOk ? fromVst (name) : juce::String());
        }
        lists.push_back (list);
    }
    return lists;
}

// Must be called while the component is inactive, because VST3 allows setupProcessing only then,
// and it leaves the component inactive again. The latency is read between the two setActive calls
// since a plug-in may settle it only on activation. Although const, this replaces the plug-in's
// processing setup.
int Vst3Plugin::readLatency (double sampleRate, int maxBlock) const
{
    ProcessSetup setup { kOffline, kSample32, maxBlock, sampleRate };
    processor->setupProcessing (setup);
    component->setActive (true);
    const auto latency = (int) processor->getLatencySamples();
    component->setActive (false);
    return latency;
}

// Returns an empty block if the component refuses to give its state.
juce::MemoryBlock Vst3Plugin::getComponentState() const
{
    IPtr<BlockStream> stream (new BlockStream(), false);
    if (component->getState (stream) != kResultOk)
        return {};
    return stream->getData();
}

// The component comes first, and if it refuses the state the controller is not touched, so the two
// do not drift apart. The result reports the component's answer alone.
bool Vst3Plugin::setComponentState (const juce::MemoryBlock& state) const
{
    IPtr<BlockStream> forComponent (new BlockStream (state), false);
    if (component->setState (forComponent) != kResultOk)
        return false;
    // Reading moves a stream's position, so the controller gets a fresh stream that starts at the
    // beginning.
    IPtr<BlockStream> forController (new BlockStream (state), false);
    controller->setComponentState (forController);
    return true;
}
} // namespace marvok::host
