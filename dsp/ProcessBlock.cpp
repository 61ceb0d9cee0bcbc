/*
 * Runs the audio chain on each host buffer, cut into pieces no longer than the prepared length.
 * Each piece goes through the gate, the oversampled preamp, the cabinet section, the output loop
 * and an optional limiter, all in the same memory. A clip is passed on through an atomic flag that
 * consumeClipFlag reads and clears.
 */
#include "dsp/ChainStages.h"

namespace marvok::chain
{
void processPiece (MarvokAudioProcessor& p, Block block)
{
    applyNoiseGate (p, block);
    const auto values = beginBlock (p);

    auto& oversampler = *p.oversamplers[(size_t) values.oversamplingIndex];
    p.preamp.process (oversampler.processSamplesUp (block), values.preamp);
    runCabinetSection (p, values, block);

    // Clipping is judged before the limiter, which therefore cannot hide it.
    const bool clipped = runOutputLoop (p, values, block);

    if (p.getParameterValue (params::id::limiterEnabled) > 0.5f)
        p.outputLimiter.process (juce::dsp::ProcessContextReplacing<float> (block));

    if (clipped)
        p.outputClipped.store (true, std::memory_order_release);
}
} // namespace marvok::chain

void MarvokAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numIns = juce::jmin (getTotalNumInputChannels(), numChannels);
    const int numOuts = juce::jmin (getTotalNumOutputChannels(), numChannels);
    const int n = buffer.getNumSamples();

    // Output channels with no input may hold leftover data, so they are silenced.
    for (int ch = numIns; ch < numOuts; ++ch)
        buffer.clear (ch, 0, n);

    if (numIns == 0 || oversamplers[0] == nullptr)
        return;

    if (getParameterValue (marvok::params::id::powerEnabled) < 0.5f)
    {
        buffer.clear();
        return;
    }

    // Every object was sized for the prepared channel count and block length. A host that
    // sends a longer block (outside its contract) gets it processed in pieces of that length.
    const int chainChannels = juce::jmin (numIns, preCabinetBuffer.getNumChannels());
    // A length of zero would keep the loop below from advancing.
    const int pieceLength = preCabinetBuffer.getNumSamples();
    if (chainChannels <= 0 || pieceLength <= 0)
        return;

    const auto whole = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) chainChannels);
    // With 512 prepared, a block of 1200 runs as 512, 512 and 176.
    for (int start = 0; start < n; start += pieceLength)
        marvok::chain::processPiece (*this, whole.getSubBlock ((size_t) start, (size_t) juce::jmin (pieceLength, n - start)));
}

bool MarvokAudioProcessor::consumeClipFlag() noexcept
{
    return outputClipped.exchange (false);
}
