/*
 * Brings the oversampled signal back to the host rate and finishes it in place. runCabinetSection
 * goes first: it down-samples, delays, copies and convolves the block, then restores the copy if
 * the cabinet is bypassed. runOutputLoop then filters, scales and soft-clips the same block.
 * Filter memories live in the processor between blocks and are carried in locals during the loop.
 */
#include "dsp/AmpMath.h"
#include "dsp/ChainStages.h"

#include <math.h>

namespace marvok::chain
{
namespace
{
// Pads the signal to the common latency and keeps a copy of it for the cabinet bypass.
void alignAndKeepCopy (MarvokAudioProcessor& p, size_t index, Block block) noexcept
{
    auto& delay = *p.latencyDelays[index];
    const auto n = block.getNumSamples();
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        float* samples = block.getChannelPointer (ch);
        for (size_t i = 0; i < n; ++i)
        {
            delay.pushSample ((int) ch, samples[i]);
            samples[i] = delay.popSample ((int) ch);
        }
        // Copied after the delay, so the bypassed signal has the same alignment as the one
        // entering the convolution.
        p.preCabinetBuffer.copyFrom ((int) ch, 0, samples, (int) n);
    }
}

void restoreBypassedCabinet (MarvokAudioProcessor& p, Block block) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::copy (block.getChannelPointer (ch), p.preCabinetBuffer.getReadPointer ((int) ch),
                                           (int) block.getNumSamples());
}

struct OutputCoefficients
{
    float highPassPole, lowPass, bassShelf, fixedGain;
};

OutputCoefficients makeOutputCoefficients (const MarvokAudioProcessor& p) noexcept
{
    const float fs = p.currentSampleRate;
    OutputCoefficients c;
    // A feedback factor, not a step coefficient like the two below: exp(-2*pi*f/fs), about 0.99
    // for 80 Hz at 48 kHz. A higher cut gives a smaller factor and a faster decay.
    c.highPassPole = expf ((p.getParameterValue (params::id::hpCut) * dsp::minusTwoPi) / fs);
    c.lowPass = dsp::onePoleCoefficient (p.getParameterValue (params::id::lpCut), fs);
    c.bassShelf = dsp::onePoleCoefficient (220.0f, fs);
    c.fixedGain = dsp::outputFixedGain();
    return c;
}

// One channel's output-section memories, held in locals for the block.
struct OutputState
{
    float highPass, highPassLastInput, lowPass, bassShelf;
};

// High-pass, low-pass and bass shelf of one channel; returns the shelved sample.
float outputFilters (OutputState& s, float x, const OutputCoefficients& c, float bass) noexcept
{
    // Adds the input's change to the old output, then shrinks the sum, so a constant input decays
    // towards zero. The last input may be overwritten only after this line has used it.
    s.highPass = ((x + s.highPass) - s.highPassLastInput) * c.highPassPole;
    s.highPassLastInput = x;
    const float lowPassed = dsp::onePole (s.lowPass, s.highPass, c.lowPass);
    // The shelf adds (bass - 1) times the lows: a gain of 1 adds nothing and 2 roughly doubles
    // them. Its low-pass advances even at gain 1, so its state is current when the knob moves.
    return (bass - 1.0f) * dsp::onePole (s.bassShelf, lowPassed, c.bassShelf) + lowPassed;
}
} // namespace

void runCabinetSection (MarvokAudioProcessor& p, const BlockValues& v, Block block) noexcept
{
    const auto index = (size_t) v.oversamplingIndex;
    p.oversamplers[index]->processSamplesDown (block);
    alignAndKeepCopy (p, index, block);

    // Runs even when bypassed, so the convolution's history has no gap when the bypass ends.
    p.cabinetConvolution.process (juce::dsp::ProcessContextReplacing<float> (block));

    if (p.getParameterValue (params::id::cabBypass) > 0.5f)
        restoreBypassedCabinet (p, block);
}

bool runOutputLoop (MarvokAudioProcessor& p, const BlockValues& v, Block block) noexcept
{
    const auto c = makeOutputCoefficients (p);
    const size_t numChannels = juce::jmin (block.getNumChannels(), size_t (2));

    float* samples[2] {};
    OutputState states[2] {};
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        samples[ch] = block.getChannelPointer (ch);
        // These values must follow the field order of OutputState, since the braces assign them by
        // position.
        states[ch] = { p.outputHighPassState[ch], p.outputHighPassLastInput[ch], p.outputLowPassState[ch],
                       p.outputBassShelfState[ch] };
    }

    bool blockClipped = false;
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        // Advanced once per sample, outside the channel loop: both channels get the same gain, and
        // a ramp does not run twice as fast in stereo.
        const float bass = p.bassGain.getNextValue();
        const float master = p.masterGain.getNextValue();
        const float gain = (c.fixedGain * master) * v.driveCompensation;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const float y = gain * outputFilters (states[ch], samples[ch][i], c, bass);
            // Tested before the soft clip, whose output is bounded by this level. The filters have
            // already run above, so the short circuit skips only the comparison.
            blockClipped = blockClipped || std::abs (y) >= dsp::softClipLevel;
            samples[ch][i] = dsp::softClip (y);
        }
    }

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        p.outputHighPassState[ch] = states[ch].highPass;
        p.outputHighPassLastInput[ch] = states[ch].highPassLastInput;
        p.outputLowPassState[ch] = states[ch].lowPass;
        p.outputBassShelfState[ch] = states[ch].bassShelf;
    }
    return blockClipped;
}
} // namespace marvok::chain
