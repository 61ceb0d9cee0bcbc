/*
 * Shapes and levels the block at the host rate, soft-clips it and optionally limits it. prepare
 * sets the rate, the ramps and cleared memories; after that setTargets should precede process for
 * each block so that the smoothers head for the current knobs. runOutputLoop does the filtering
 * and gain sample by sample, then the tanh channel by channel. Filter memories persist in channels
 * between blocks.
 */
#include "dsp/OutputStage.h"

#include "dsp/AmpMath.h"

#include <cmath>
#include <math.h>

namespace marvok::dsp
{
namespace
{
struct OutputCoefficients
{
    float highPassPole, lowPass, bassShelf, fixedGain;
};

OutputCoefficients makeOutputCoefficients (const ChainParameters& parameters, float fs) noexcept
{
    OutputCoefficients c;
    // The high-pass needs the decay factor itself, while onePoleCoefficient returns one minus it.
    // At 48 kHz an 80 Hz cut gives about 0.99 here, and the same frequency would give about 0.01
    // there.
    c.highPassPole = expf ((parameters.hpCut * minusTwoPi) / fs);
    c.lowPass = onePoleCoefficient (parameters.lpCut, fs);
    c.bassShelf = onePoleCoefficient (220.0f, fs);
    c.fixedGain = outputFixedGain();
    return c;
}

// High-pass, low-pass and bass shelf of one channel; returns the shelved sample.
float outputFilters (OutputStage::ChannelState& s, float x, const OutputCoefficients& c, float bass) noexcept
{
    // The state is the previous output: adding the input's change and scaling by the pole lets
    // steady levels die away. The last input is replaced only afterwards, because this line needs
    // the old one.
    s.outputHighPassState = ((x + s.outputHighPassState) - s.outputHighPassLastInput) * c.highPassPole;
    s.outputHighPassLastInput = x;
    const float lowPassed = onePole (s.outputLowPassState, s.outputHighPassState, c.lowPass);
    // At a bass gain of 1 the first term is zero, yet onePole still updates the shelf state, so
    // moving the knob later starts from a current value.
    return (bass - 1.0f) * onePole (s.outputBassShelfState, lowPassed, c.bassShelf) + lowPassed;
}
} // namespace

void OutputStage::prepare (const juce::dsp::ProcessSpec& spec, const ChainParameters& parameters)
{
    rate = (float) spec.sampleRate;

    outputLimiter.prepare (spec);
    outputLimiter.setThreshold (-1.0f);
    outputLimiter.setRelease (60.0f);
    outputLimiter.reset();

    // The ramp length is set before the values; at 48 kHz 0.02 s is about 960 samples. Setting
    // current and target together below makes playback start at the knob's gain without a ramp.
    for (auto* smoother : { &smoothers.bassGain, &smoothers.masterGain })
        smoother->reset (spec.sampleRate, 0.02);
    smoothers.bassGain.setCurrentAndTargetValue (decibelsToGain (parameters.bass));
    smoothers.masterGain.setCurrentAndTargetValue (decibelsToGain (parameters.master));

    for (auto& channel : channels)
        channel = {};
}

void OutputStage::setTargets (const ChainParameters& parameters) noexcept
{
    // Repeating an unchanged target does not restart a ramp, so this can be called for every
    // block.
    smoothers.bassGain.setTargetValue (decibelsToGain (parameters.bass));
    smoothers.masterGain.setTargetValue (decibelsToGain (parameters.master));
}

bool OutputStage::process (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept
{
    const bool clipped = runOutputLoop (block, parameters);

    // The limiter follows the soft clip, so the returned flag tells of the level before both.
    if (isOn (parameters.limiterEnabled))
        outputLimiter.process (juce::dsp::ProcessContextReplacing<float> (block));

    return clipped;
}

bool OutputStage::runOutputLoop (juce::dsp::AudioBlock<float> block, const ChainParameters& parameters) noexcept
{
    const auto c = makeOutputCoefficients (parameters, rate);
    const float driveCompensation = dsp::driveCompensation (parameters.drive);
    const size_t numChannels = juce::jmin (block.getNumChannels(), size_t (2));

    // The memories are held in locals for the block.
    float* samples[2] {};
    ChannelState states[2] {};
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        samples[ch] = block.getChannelPointer (ch);
        states[ch] = channels[ch];
    }

    bool blockClipped = false;
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        // One step per sample, shared by the channels, keeps stereo gains equal and the ramp at
        // its set length.
        const float bass = smoothers.bassGain.getNextValue();
        const float master = smoothers.masterGain.getNextValue();
        const float gain = (c.fixedGain * master) * driveCompensation;

        // The soft clip's first step here; its tanh runs over the whole block below.
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const float y = gain * outputFilters (states[ch], samples[ch][i], c, bass);
            // Judged on y before the division: y = 1.9 counts as clipped, is stored as 2.0 and
            // leaves the passes below as tanh(2) * 0.95, about 0.916.
            blockClipped = blockClipped || std::abs (y) >= softClipLevel;
            samples[ch][i] = y / softClipLevel;
        }
    }

    // The rest of softClip (tanh of y / 0.95, times 0.95) as vector passes over each channel.
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const size_t n = block.getNumSamples();
        dsp::tanh (samples[ch], samples[ch], n);
        for (size_t i = 0; i < n; ++i)
            samples[ch][i] = samples[ch][i] * softClipLevel;
        // The sample loop interleaves the channels and is finished by now, so the final memories
        // can be stored for the next block.
        channels[ch] = states[ch];
    }
    return blockClipped;
}
} // namespace marvok::dsp
