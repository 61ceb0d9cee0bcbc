/*
 * Readies the processor for a sample rate, block length and channel count, and frees part of it
 * again. The oversamplers are built first, because their latencies decide both the padding delays
 * and the latency told to the host. Buffers, convolution and limiter follow, and last the
 * smoothers and filter memories are put in their starting state.
 */
#include "dsp/AmpMath.h"
#include "dsp/ChainStages.h"

#include <cmath>

namespace
{
using Oversampler = juce::dsp::Oversampling<float>;

// The chain holds state for two channels at most; a layout with none still gets one.
int preparedChannelCount (int inputChannels) noexcept { return juce::jlimit (1, 2, inputChannels); }

// Whole samples are needed, because the host is told an integer and the padding is the difference
// of two such values.
int roundedUpLatency (const Oversampler& oversampler)
{
    return (int) std::ceil (oversampler.getLatencyInSamples());
}

// Builds the three oversamplers (2x, 4x, 8x) and returns the largest rounded-up latency.
int prepareOversamplers (MarvokAudioProcessor& p, int channels, int samplesPerBlock)
{
    int latency = 0;
    for (size_t k = 0; k < p.oversamplers.size(); ++k)
    {
        // The second constructor argument is an exponent of two, so k + 1 = 3 means 8x.
        p.oversamplers[k] = std::make_unique<Oversampler> ((size_t) channels, k + 1,
                                                           Oversampler::filterHalfBandPolyphaseIIR, true, true);
        auto& oversampler = *p.oversamplers[k];
        oversampler.initProcessing ((size_t) samplesPerBlock);
        oversampler.reset();
        latency = juce::jmax (latency, roundedUpLatency (oversampler));
    }
    return latency;
}

// Pads every oversampler's latency up to the common one, so switching the factor never moves
// the signal in time.
void prepareLatencyDelays (MarvokAudioProcessor& p, const juce::dsp::ProcessSpec& spec, int commonLatency)
{
    using DelayLine = std::remove_reference_t<decltype (*p.latencyDelays[0])>;
    for (size_t k = 0; k < p.latencyDelays.size(); ++k)
    {
        p.latencyDelays[k] = std::make_unique<DelayLine> (commonLatency + 2);
        auto& delay = *p.latencyDelays[k];
        delay.prepare (spec);
        // With a common latency of 5, an oversampler of latency 3 is delayed by 2 and the slowest
        // by 0. This reads the oversamplers, so they must already be built.
        delay.setDelay ((float) (commonLatency - roundedUpLatency (*p.oversamplers[k])));
        delay.reset();
    }
}

void startSmoothers (MarvokAudioProcessor& p, double sampleRate)
{
    using marvok::chain::gainSmoothers;
    p.preamp.prepare (sampleRate, marvok::chain::readPreampKnobs (p));
    for (const auto& binding : gainSmoothers)
        (p.*binding.smoother).reset (sampleRate, 0.02);
    // Each gain starts at its parameter's present value, so playback does not open with a fade
    // from an old setting.
    for (const auto& binding : gainSmoothers)
        (p.*binding.smoother).setCurrentAndTargetValue (
            marvok::dsp::decibelsToGain (p.getParameterValue (binding.parameterId)));
}

// N is deduced from the array, so the whole of it is cleared whatever its length.
template <size_t N>
void clearState (float (&state)[N]) noexcept
{
    std::fill (state, state + N, 0.0f);
}

void clearChannelStates (MarvokAudioProcessor& p) noexcept
{
    // The braced list needs pointers of one type, so every array named here must have the same
    // length.
    for (auto* state : { &p.gateEnvelope, &p.gateGain, &p.outputLowPassState, &p.outputBassShelfState,
                         &p.outputHighPassState, &p.outputHighPassLastInput })
        clearState (*state);
}
} // namespace

void MarvokAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    currentSampleRate = (float) sampleRate;
    const int channels = preparedChannelCount (getTotalNumInputChannels());
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) samplesPerBlock, (juce::uint32) channels };

    const int latency = prepareOversamplers (*this, channels, samplesPerBlock);
    prepareLatencyDelays (*this, spec, latency);
    setLatencySamples (latency);

    // processBlock reads the prepared channel count and block length back from this buffer's size,
    // so it must match the spec the other objects get.
    preCabinetBuffer.setSize (channels, samplesPerBlock);
    handDueCabinetToConvolution();
    cabinetConvolution.prepare (spec);

    outputLimiter.prepare (spec);
    // The threshold is in decibels and the release, below, in milliseconds.
    outputLimiter.setThreshold (-1.0f);
    outputLimiter.setRelease (60.0f);
    outputLimiter.reset();

    startSmoothers (*this, sampleRate);
    clearChannelStates (*this);
}

void MarvokAudioProcessor::releaseResources()
{
    // processBlock takes a null first oversampler as the sign that nothing is prepared and leaves
    // its input as it is.
    for (auto& oversampler : oversamplers)
        oversampler.reset();
    for (auto& delay : latencyDelays)
        delay.reset();
}

bool MarvokAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    // Input and output must match, so mono in with stereo out is refused.
    return layouts.getMainInputChannelSet() == out;
}
