#pragma once

#include "host/Vst3Module.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace marvok::host
{
struct BusRecord
{
    juce::String name;
    int channels = 0;
    bool active = false;
    bool isInput = false;
};

struct ParameterRecord
{
    Steinberg::Vst::ParamID id = 0;
    juce::String title, units;
    int stepCount = 0;
    double defaultNormalised = 0;
    juce::String minText, maxText, defaultText; // the plug-in's own texts at 0, 1 and the default
    Steinberg::int32 flags = 0;
};

struct ProgramListRecord
{
    juce::String name;
    juce::StringArray programs;
};

// One effect instance built the way a VST3 host builds it: the component and its edit
// controller created from the factory, initialised, connected to each other and the
// controller handed the component's state.
class Vst3Plugin
{
public:
    static std::unique_ptr<Vst3Plugin> create (const Vst3Module& module, juce::String& error);
    ~Vst3Plugin();

    Steinberg::Vst::IComponent& getComponent() const noexcept { return *component; }
    Steinberg::Vst::IAudioProcessor& getProcessor() const noexcept { return *processor; }
    Steinberg::Vst::IEditController& getController() const noexcept { return *controller; }

    std::vector<BusRecord> readAudioBuses() const;
    int countEventBuses() const;
    std::vector<ParameterRecord> readParameters() const;
    std::vector<ProgramListRecord> readProgramLists() const;

    // Activates for the rate and block size, reads the latency, deactivates again.
    int readLatency (double sampleRate, int maxBlock) const;

    juce::MemoryBlock getComponentState() const;
    bool setComponentState (const juce::MemoryBlock& state) const;

private:
    Vst3Plugin() = default;

    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool controllerInitialised = false;

    JUCE_DECLARE_NON_COPYABLE (Vst3Plugin)
};
} // namespace marvok::host
