#include "bench/BenchAudio.h"
#include "bench/BenchNames.h"
#include "bench/Registration.h"
#include "dsp/Tanh.h"

#include <cmath>
#include <math.h>
#include <vector>

// The framework objects the chain is built from, and its saturating curves, timed alone on the
// same signal and block sizes as the chain: their sum is what the chain cannot go below.
namespace marvok::bench
{
namespace
{
constexpr int impulseResponseLength = 4096;

juce::dsp::ProcessSpec makeSpec (int blockSize)
{
    return { sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels };
}

void oversampling (benchmark::State& state, int factorIndex, int blockSize)
{
    juce::dsp::Oversampling<float> oversampler ((size_t) numChannels, (size_t) factorIndex + 1,
                                                juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
    oversampler.initProcessing ((size_t) blockSize);
    oversampler.reset();

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);
    SignalFeed feed;
    const auto processOneBlock = [&]
    {
        feed.fill (buffer, blockSize);
        auto up = oversampler.processSamplesUp (block);
        benchmark::DoNotOptimize (up.getChannelPointer (0));
        oversampler.processSamplesDown (block);
    };
    timeBlocks (state, processOneBlock, buffer, blockSize);
}

// A response shaped like a cabinet's: decaying noise over the whole length, so trimming and
// normalisation leave its size as it is.
juce::AudioBuffer<float> makeImpulseResponse()
{
    juce::AudioBuffer<float> response (1, impulseResponseLength);
    juce::Random random (3);
    for (int i = 0; i < impulseResponseLength; ++i)
        response.setSample (0, i, (random.nextFloat() - 0.5f) * std::exp (-6.0f * (float) i / impulseResponseLength));
    return response;
}

const char* fftEngineName() { return JUCE_DSP_USE_STATIC_FFTW ? "FFTW" : "JUCE FFT"; }

void convolution (benchmark::State& state, int blockSize)
{
    juce::dsp::Convolution convolution;
    convolution.prepare (makeSpec (blockSize));
    convolution.loadImpulseResponse (makeImpulseResponse(), sampleRate, juce::dsp::Convolution::Stereo::no,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::yes);

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);
    SignalFeed feed;
    const auto processOneBlock = [&]
    {
        feed.fill (buffer, blockSize);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    };

    const int loadedSize = waitForImpulseResponse (convolution, blockSize, processOneBlock);
    if (loadedSize != impulseResponseLength)
    {
        state.SkipWithError ("the impulse response was not taken into use");
        return;
    }

    timeBlocks (state, processOneBlock, buffer, blockSize);
    state.SetLabel (fftEngineName());
}

void limiter (benchmark::State& state, int blockSize)
{
    juce::dsp::Limiter<float> limiter;
    limiter.prepare (makeSpec (blockSize));
    limiter.setThreshold (-1.0f);
    limiter.setRelease (60.0f);
    limiter.reset();

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);
    SignalFeed feed;
    const auto processOneBlock = [&]
    {
        feed.fill (buffer, blockSize);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
    };
    timeBlocks (state, processOneBlock, buffer, blockSize);
}

// The saturating curves' share: callsPerSample scalar tanhf in series per oversampled sample
// and channel, sample-major with the channels inside as in the chain's preamp loop. In series,
// each sample also takes in a quarter of the previous result, so no call can start early.
void saturatingCurves (benchmark::State& state, int factorIndex, int callsPerSample, int blockSize, CurveOrder order)
{
    float carry = 0.0f;
    const int factor = 2 << factorIndex;
    const int oversampledLength = blockSize * factor;
    juce::AudioBuffer<float> buffer (numChannels, oversampledLength);
    SignalFeed feed (sampleRate * factor);
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (auto _ : state)
    {
        feed.fill (buffer, oversampledLength);
        for (int i = 0; i < oversampledLength; ++i)
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                float x = channels[ch][i];
                if (order == CurveOrder::inSeries)
                    x += 0.25f * carry;
                for (int call = 0; call < callsPerSample; ++call)
                    x = std::tanh (x * 1.3f);
                channels[ch][i] = x;
                carry = x;
            }
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setAudioCounters (state, blockSize);
}
// tanh of 4096 independent values across the range the saturations see, per value: the
// platform's tanhf called once per value, or one of the chain's forms over the whole array.
void tanhPerValue (benchmark::State& state, const dsp::TanhForm* form)
{
    constexpr size_t count = 4096;
    std::vector<float> in (count), out (count);
    for (size_t i = 0; i < count; ++i)
        in[i] = ((float) i / (float) count - 0.5f) * 8.0f;

    for (auto _ : state)
    {
        if (form == nullptr)
            for (size_t i = 0; i < count; ++i)
                out[i] = tanhf (in[i]);
        else
            form->apply (in.data(), out.data(), count);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    state.counters[nsPerValue] = benchmark::Counter (
        (double) count * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

void registerComponentBenchmarks()
{
    benchmark::RegisterBenchmark (tanhFormName (platformTanh).c_str(), tanhPerValue, nullptr);
    const auto forms = dsp::availableTanhForms();
    for (auto* form = forms.begin; form != forms.end; ++form)
        benchmark::RegisterBenchmark (tanhFormName (form->name).c_str(), tanhPerValue, form);

    for (const int blockSize : blockSizes)
    {
        for (int k = 0; k < numFactors; ++k)
            benchmark::RegisterBenchmark (oversamplingName (k, blockSize).c_str(), oversampling, k, blockSize);

        benchmark::RegisterBenchmark (convolutionName (blockSize).c_str(), convolution, blockSize);
        benchmark::RegisterBenchmark (limiterName (blockSize).c_str(), limiter, blockSize);

        for (int k = 0; k < numFactors; ++k)
            for (const auto& setting : chainSettings)
                for (const auto order : { CurveOrder::independent, CurveOrder::inSeries })
                    benchmark::RegisterBenchmark (tanhName (k, setting.tanhCallsPerSample, blockSize, order).c_str(),
                                                  saturatingCurves, k, setting.tanhCallsPerSample, blockSize, order);
    }
}
} // namespace marvok::bench
