#pragma once

#include "dsp/AmpChain.h"
#include "processor/FactoryPresets.h"
#include "processor/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

// The one object behind an effect instance. The VST3 client builds one per instance and
// reaches it through the juce::AudioProcessor overrides below.
//
// The amplifier chain in dsp/ owns every DSP object and state; the processor hands it one
// snapshot of the parameters per block (readChainParameters). The cabinet fields below are
// public for the tests.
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
    // Cabinet impulse responses
    static const char* getCabinetResourceName (int cabinetIndex) noexcept;
    void loadBuiltInCabinet (int cabinetIndex);
    void selectBuiltInCabinet (int cabinetIndex);
    bool loadCustomImpulseResponse (const juce::File& file);

    // The state-tree property that holds the user file's full path while one was chosen.
    static constexpr const char* customImpulseResponsePathProperty = "customImpulseResponsePath";

    // The audio thread's per-block cabinet switch: drops a user file once "cabinet" moved away
    // from its value at loading time, and requests the built-in cabinet "cabinet" names when due.
    void switchCabinetForBlock() noexcept;
    // The same switch made by preparation just before the convolution is prepared, so that a
    // cabinet already due plays from the first block.
    void handDueCabinetToConvolution();
    void requestPendingUserImpulseResponse() noexcept;

    // Takes and clears the clip flag in one atomic exchange.
    bool consumeClipFlag() noexcept;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;
    const marvok::Parameters parameters { apvts };

    // The chain's stages and states, read-only, for tests and benchmarks.
    const marvok::dsp::AmpChain& getChain() const noexcept { return chain; }

    // Where the cabinet library's impulse-response requests go (one thread at a time).
    juce::dsp::Convolution& getCabinetConvolution() noexcept { return chain.getCabinetConvolution(); }

    int currentProgram = 0;

    std::atomic<int> loadedCabinetIndex { 1 };
    std::atomic<int> customIrCabinetIndex { 1 };
    std::atomic<bool> customIrActive { false };
    std::atomic<bool> outputClipped { false };

    //==============================================================================
    // Cabinet request plumbing (see CabinetLibrary.cpp).
    // The convolution's command queue takes requests from one thread at a time; this flag
    // is that guard. The audio thread only ever tries it.
    std::atomic_flag impulseResponseRequestGuard = ATOMIC_FLAG_INIT;
    // Counts the impulse-response requests made (a user file's when it is accepted, though its
    // samples reach the convolution with the next block), so tests can see them.
    std::atomic<int> impulseResponseRequestCount { 0 };
    // The latest request: a built-in cabinet index, or one of these two values.
    static constexpr int noImpulseResponseRequest = -1, userImpulseResponseRequest = 4;
    std::atomic<int> lastImpulseResponseRequest { noImpulseResponseRequest };
    // Blocks whose switch found the guard held by another thread and left the cabinet due.
    std::atomic<int> deferredCabinetSwitches { 0 };

    // A decoded user file waiting for the audio thread: once blocks run, only the audio thread
    // talks to the convolution, since its processing pushes to the same single-producer queue.
    // Touched only while holding impulseResponseRequestGuard.
    struct PendingImpulseResponse
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
        bool due = false;
    };
    PendingImpulseResponse pendingUserImpulseResponse;

private:
    marvok::dsp::AmpChain chain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvokAudioProcessor)
};
