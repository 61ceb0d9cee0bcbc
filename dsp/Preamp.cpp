/*
 * Turns knob settings into gains and coefficients and drives the preamp with them. Values fixed
 * for a block come from makePreampBlockValues, while the moving ones come from smoothers that
 * setTargets aims once per block. In process the smoothers first fill the per-host-sample array
 * owned by the stages, and only then do the stages run and read it. prepare has to come before
 * that, since it sizes the array.
 */
#include "dsp/Preamp.h"

#include "dsp/AmpMath.h"

namespace marvok::dsp
{
namespace
{
// The six smoothers move once per host sample; what they give, with the depth peak and
// preampGain made from it, serves that sample's oversampled samples and both channels. Like the
// depth peak, preampGain is computed again only when its inputs moved.
void fillSampleValues (Preamp::Smoothers& s, float oversampledRate, PreampSampleValues* values,
                       size_t hostSamples) noexcept
{
    DepthPeakDesigner designer (oversampledRate);
    float lastInput = 0.0f, lastDrive = 0.0f, gain = 0.0f;
    for (size_t i = 0; i < hostSamples; ++i)
    {
        const float input = s.inputGain.getNextValue();
        const float drive = s.driveGain.getNextValue();
        // The first sample computes the gain in any case, because the zeros above are placeholders
        // and not inputs that the gain was made from.
        if (i == 0 || input != lastInput || drive != lastDrive)
        {
            gain = preampGain (drive, input);
            lastInput = input;
            lastDrive = drive;
        }
        auto& v = values[i];
        v.mid = s.midGain.getNextValue();
        v.treble = s.trebleGain.getNextValue();
        v.presence = s.presenceGain.getNextValue();
        v.depth = s.depthGain.getNextValue();
        v.peak = designer.design (v.depth);
        v.preampGain = gain;
    }
}

int voicingRowFor (const ChainParameters& parameters) noexcept
{
    if (isOn (parameters.tightMode))
        return tightVoicingRow;
    return choiceIndex (parameters.mode, 2);
}
} // namespace

PreampBlockValues makePreampBlockValues (const ChainParameters& parameters, int factor, float hostRate) noexcept
{
    PreampBlockValues v;
    v.factor = factor;
    // A factor of 4 at 48000 Hz gives 192000 Hz, the rate every filter below is designed for.
    v.oversampledRate = (float) factor * hostRate;
    v.voicingRow = voicingRowFor (parameters);
    v.coefficients = makePreampCoefficients (v.oversampledRate, parameters.odTone, v.voicingRow);
    v.pedalOn = isOn (parameters.pedalEnabled);
    v.pedalDriveGain = decibelsToGain (parameters.odDrive);
    v.pedalLevelGain = decibelsToGain (parameters.odLevel);
    return v;
}

// Only pedalTone and stageHighPass depend on settings; the other corners are fixed in Hz. All of
// them depend on h, so a change of factor or host rate needs a new set.
PreampCoefficients makePreampCoefficients (float h, float odTone, int voicingRow) noexcept
{
    PreampCoefficients c;
    c.toneLow = onePoleCoefficient (180.0f, h);
    c.toneMid = onePoleCoefficient (1400.0f, h);
    c.preampShelf = onePoleCoefficient (120.0f, h);
    c.pedalSplit = onePoleCoefficient (720.0f, h);
    c.pedalBandLow = onePoleCoefficient (560.0f, h);
    c.pedalBandHigh = onePoleCoefficient (900.0f, h);
    c.pedalTone = onePoleCoefficient (pedalToneFrequency (odTone), h);
    c.depthShelf = onePoleCoefficient (120.0f, h);
    c.presence = onePoleCoefficient (3000.0f, h);
    c.stageHighPass = onePoleCoefficient (stageHighPassFrequency (voicingRow), h);
    return c;
}

void Preamp::prepare (double sampleRate, int maxBlockSize, const ChainParameters& parameters)
{
    // A negative size would turn into a huge one in the cast to size_t, hence the clamp at zero.
    stages.prepare ((size_t) juce::jmax (0, maxBlockSize));
    for (const auto& binding : preampKnobBindings)
    {
        auto& smoother = smoothers.*binding.smoother;
        // The ramp length is set first, 960 steps at 48000 Hz; the next call then puts the
        // smoother on its gain with no ramp to run.
        smoother.reset (sampleRate, 0.02);
        smoother.setCurrentAndTargetValue (decibelsToGain (parameters.*binding.knob));
    }
    for (auto& channel : channels)
        channel = {};
}

void Preamp::setTargets (const ChainParameters& parameters) noexcept
{
    // Only the targets move here, so a ramp still under way bends towards the new gain without a
    // jump.
    for (const auto& binding : preampKnobBindings)
        (smoothers.*binding.smoother).setTargetValue (decibelsToGain (parameters.*binding.knob));
}

void Preamp::process (juce::dsp::AudioBlock<float> oversampled, const PreampBlockValues& v) noexcept
{
    const size_t numChannels = juce::jmin (oversampled.getNumChannels(), size_t (2));
    const auto factor = (size_t) v.factor;
    // With a factor of 4, 2048 oversampled samples are 512 host samples. A remainder would leave
    // the last samples unprocessed.
    const size_t hostSamples = oversampled.getNumSamples() / factor;
    jassert (hostSamples * factor == oversampled.getNumSamples());

    fillSampleValues (smoothers, v.oversampledRate, stages.sampleValues(), hostSamples);

    float* samples[2] {};
    for (size_t ch = 0; ch < numChannels; ++ch)
        samples[ch] = oversampled.getChannelPointer (ch);
    stages.process (channels, numChannels, samples, hostSamples, v);
}

} // namespace marvok::dsp
