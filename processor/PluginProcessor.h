#pragma once

#include "dsp/AmpChain.h"
#include "processor/CabinetSelector.h"
#include "processor/FactoryPresets.h"
#include "processor/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The one object behind an effect instance. The VST3 client builds one per instance and
// reaches it through the juce::AudioProcessor overrides below.
//
// The amplifier chain in dsp/ owns every DSP object and state; the processor hands it one
// snapshot of the parameters per block (readChainParameters). The cabinet selector is public:
// the editor's menu and file chooser call it too.
class MarvokAudioProcessor : public juce::AudioProcessor
{
public:
    using ParameterLayout = juce::AudioProcessorValueTreeState::ParameterLayout;

    MarvokAudioProcessor();
    ~MarvokAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Parameters
    static ParameterLayout createParameterLayout();
    static const juce::StringArray& getCabinetNames();

    // The current plain value of a parameter: one atomic load, no lock, no allocation.
    float getParameterValue (marvok::params::ParameterId parameterId) const noexcept;

    // Programs
    static const FactoryPresetTable& getFactoryPresets() noexcept;

    //==============================================================================
    // The embedded response of built-in cabinet 0..3 (clamped), by its resource name.
    static const char* getCabinetResourceName (int cabinetIndex) noexcept;

    // Takes and clears the clip flag in one atomic exchange.
    bool consumeClipFlag() noexcept;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;
    const marvok::Parameters parameters { apvts };

    // The chain's stages and states, read-only, for tests and benchmarks.
    const marvok::dsp::AmpChain& getChain() const noexcept { return chain; }

    // Where the cabinet selector's impulse-response requests go (one thread at a time).
    juce::dsp::Convolution& getCabinetConvolution() noexcept { return chain.getCabinetConvolution(); }

    int currentProgram = 0;

    std::atomic<bool> outputClipped { false };

private:
    marvok::dsp::AmpChain chain;
    marvok::ConvolutionSink cabinetRequests { chain.getCabinetConvolution() };

public:
    // Every change of the cabinet in use goes through here: menu, file chooser, programs,
    // state restore and the audio thread's per-block switch.
    marvok::CabinetSelector cabinetSelector { cabinetRequests, parameters, apvts };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvokAudioProcessor)
};
