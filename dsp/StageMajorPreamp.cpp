/*
 * Runs the preamp as a series of passes over short chunks, each pass applying one group of filters
 * or one saturation to the whole chunk. process picks stereo or mono lanes; processLanes then
 * loads the filter memories once, carries them from chunk to chunk and stores them at the end.
 * Stereo is interleaved into the work array and copied back, while mono is worked on in place.
 * prepare must have sized the arrays, and the caller must have filled sampleValues for this block
 * before process.
 */
#include "dsp/StageMajorPreamp.h"

#include "dsp/Tanh.h"

#include <emmintrin.h>

namespace marvok::dsp
{
namespace
{
// Oversampled frames per pass: the work array then stays in the first-level cache.
constexpr size_t chunkFrames = 256;

// Both channels of a frame in the low two lanes of an SSE register.
struct StereoLanes
{
    using V = __m128;
    static constexpr size_t channels = 2;

    static V load (const float* p) noexcept
    {
        // The upper two lanes are zeroed, and store drops them, so only the low pair carries
        // audio.
        return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p));
    }
    static void store (float* p, V v) noexcept { _mm_storel_pi (reinterpret_cast<__m64*> (p), v); }
    static V set (float v) noexcept { return _mm_set1_ps (v); }
    static V add (V a, V b) noexcept { return _mm_add_ps (a, b); }
    static V sub (V a, V b) noexcept { return _mm_sub_ps (a, b); }
    static V mul (V a, V b) noexcept { return _mm_mul_ps (a, b); }
};

// One channel as a plain float.
struct MonoLanes
{
    using V = float;
    static constexpr size_t channels = 1;

    static V load (const float* p) noexcept { return *p; }
    static void store (float* p, V v) noexcept { *p = v; }
    static V set (float v) noexcept { return v; }
    static V add (V a, V b) noexcept { return a + b; }
    static V sub (V a, V b) noexcept { return a - b; }
    static V mul (V a, V b) noexcept { return a * b; }
};

// The channels' memories, one lane per channel, held in registers for the block.
template <typename L>
struct LaneStates
{
    using V = typename L::V;
    V pedalSplit, pedalBandLow, pedalBandHigh, pedalTone, toneLow, toneMid, preampShelf;
    V stageHighPass[3];
    V depthShelf, x1, x2, y1, y2, presence;
};

// Pairs each field of a channel's state with its lanes, so loading and storing cannot drift apart.
template <typename Lanes, typename Visit>
void pairFields (Lanes& l, Visit visit) noexcept
{
    // clang-format off
    visit ([] (auto& st) -> auto& { return st.pedalSplitState; }, l.pedalSplit);
    visit ([] (auto& st) -> auto& { return st.pedalBandLowState; }, l.pedalBandLow);
    visit ([] (auto& st) -> auto& { return st.pedalBandHighState; }, l.pedalBandHigh);
    visit ([] (auto& st) -> auto& { return st.pedalToneState; }, l.pedalTone);
    visit ([] (auto& st) -> auto& { return st.toneLowState; }, l.toneLow);
    visit ([] (auto& st) -> auto& { return st.toneMidState; }, l.toneMid);
    visit ([] (auto& st) -> auto& { return st.preampShelfState; }, l.preampShelf);
    for (size_t stage = 0; stage < 3; ++stage)
        visit ([stage] (auto& st) -> auto& { return st.stageHighPassState[stage]; }, l.stageHighPass[stage]);
    visit ([] (auto& st) -> auto& { return st.depthShelfState; }, l.depthShelf);
    visit ([] (auto& st) -> auto& { return st.depthPeakX1; }, l.x1);
    visit ([] (auto& st) -> auto& { return st.depthPeakX2; }, l.x2);
    visit ([] (auto& st) -> auto& { return st.depthPeakY1; }, l.y1);
    visit ([] (auto& st) -> auto& { return st.depthPeakY2; }, l.y2);
    visit ([] (auto& st) -> auto& { return st.presenceState; }, l.presence);
    // clang-format on
}

// A memory left out of pairFields would begin every block at zero, since the lanes start zeroed
// and storing goes through the same list.
template <typename L>
LaneStates<L> loadLanes (const PreampChannelState* states) noexcept
{
    LaneStates<L> l {};
    pairFields (l,
                [states] (auto field, auto& lane)
                {
                    // In mono both elements come from states[0], so a second state is never read.
                    const float padded[2] { field (states[0]), field (states[L::channels - 1]) };
                    lane = L::load (padded);
                });
    return l;
}

template <typename L>
void storeLanes (PreampChannelState* states, LaneStates<L>& l) noexcept
{
    pairFields (l,
                [states] (auto field, auto& lane)
                {
                    float padded[2];
                    L::store (padded, lane);
                    // In mono only padded[0] has been written, so the loop must stop at the lane
                    // count.
                    for (size_t ch = 0; ch < L::channels; ++ch)
                        field (states[ch]) = padded[ch];
                });
}

// s = (x - s) * c + s; returns the new state.
template <typename L>
typename L::V onePoleLanes (typename L::V& s, typename L::V x, typename L::V c) noexcept
{
    // From s = 0, an input of 1 with c = 0.25 gives 0.25, then 0.4375.
    s = L::add (L::mul (L::sub (x, s), c), s);
    return s;
}

// The block's fixed values as lanes.
template <typename L>
struct LaneCoefficients
{
    using V = typename L::V;
    V toneLow, toneMid, preampShelf, pedalSplit, pedalBandLow, pedalBandHigh, pedalTone, depthShelf, presence,
        stageHighPass, pedalDrive, pedalLevel, shelfFactor;

    explicit LaneCoefficients (const PreampBlockValues& v) noexcept
    {
        const auto& c = v.coefficients;
        toneLow = L::set (c.toneLow);
        toneMid = L::set (c.toneMid);
        preampShelf = L::set (c.preampShelf);
        pedalSplit = L::set (c.pedalSplit);
        pedalBandLow = L::set (c.pedalBandLow);
        pedalBandHigh = L::set (c.pedalBandHigh);
        pedalTone = L::set (c.pedalTone);
        depthShelf = L::set (c.depthShelf);
        presence = L::set (c.presence);
        stageHighPass = L::set (c.stageHighPass);
        pedalDrive = L::set (v.pedalDriveGain);
        pedalLevel = L::set (v.pedalLevelGain);
        shelfFactor = L::set (preampShelfFactor());
    }
};

// One pass of the stage-major preamp over a chunk of frames laid out channel-interleaved in w.
template <typename L>
struct Chunk
{
    using V = typename L::V;

    // A reference, so what one chunk leaves in the filters is where the next one starts.
    LaneStates<L>& s;
    const LaneCoefficients<L>& c;
    float* w;
    // Already moved on to the chunk's first host sample, so index 0 belongs to the first frame of
    // w.
    const PreampSampleValues* perSample;
    size_t hostSamples, factor;

    // Mid band boosted 1.8 times on top of the part above 720 Hz, driven; the curve follows.
    void pedalInput() noexcept
    {
        forEachFrame (
            [this] (const PreampSampleValues&, V x)
            {
                onePoleLanes<L> (s.pedalSplit, x, c.pedalSplit);
                onePoleLanes<L> (s.pedalBandLow, x, c.pedalBandLow);
                onePoleLanes<L> (s.pedalBandHigh, x, c.pedalBandHigh);
                // The difference of the two one-poles is the mid band. For a constant input all
                // three filters settle on x, both terms fall to zero, and the pedal passes no
                // offset on.
                return L::mul (
                    L::add (L::mul (L::sub (s.pedalBandHigh, s.pedalBandLow), L::set (1.8f)), L::sub (x, s.pedalSplit)),
                    c.pedalDrive);
            });
    }

    // The pedal's level and tone (when it is on), the tone stack, the preamp gain and the fixed shelf.
    template <bool pedalOn>
    void toneSection() noexcept
    {
        forEachFrame (
            [this] (const PreampSampleValues& g, V x)
            {
                // Chosen at compile time, so the loop carries no test per frame.
                if constexpr (pedalOn)
                    x = onePoleLanes<L> (s.pedalTone, L::mul (x, c.pedalLevel), c.pedalTone);
                const V low = onePoleLanes<L> (s.toneLow, x, c.toneLow);
                const V belowMid = onePoleLanes<L> (s.toneMid, x, c.toneMid);
                // Three bands are weighted and summed, the low one at a fixed gain of 1. With low
                // 0.2, belowMid 0.5, x 0.9, mid 2 and treble 0.5 the result is 0.2 + 0.6 + 0.2 =
                // 1.0. When both gains are 1 the sum gives x back, up to rounding.
                V y = L::add (L::add (L::mul (L::sub (belowMid, low), L::set (g.mid)), low),
                              L::mul (L::sub (x, belowMid), L::set (g.treble)));
                y = L::mul (y, L::set (g.preampGain));
                return L::add (L::mul (c.shelfFactor, onePoleLanes<L> (s.preampShelf, y, c.preampShelf)), y);
            });
    }

    // Takes stage 0 or 1; the third memory is used in depthShelf, which does that high-pass in its
    // own pass.
    void stageHighPass (size_t stage) noexcept
    {
        // Subtracting the low-passed signal leaves the high part. The filter moves first, so the
        // new state is what gets subtracted.
        forEachFrame ([this, stage] (const PreampSampleValues&, V y)
                      { return L::sub (y, onePoleLanes<L> (s.stageHighPass[stage], y, c.stageHighPass)); });
    }

    // The last high-pass and the depth shelf before stage 4.
    void depthShelf() noexcept
    {
        forEachFrame (
            [this] (const PreampSampleValues& g, V y)
            {
                y = L::sub (y, onePoleLanes<L> (s.stageHighPass[2], y, c.stageHighPass));
                const V shelf = onePoleLanes<L> (s.depthShelf, y, c.depthShelf);
                // A depth gain of 1 adds nothing, while 2 adds 0.45 of the low part.
                return L::add (L::mul (L::mul (L::set (g.depth - 1.0f), shelf), L::set (0.45f)), y);
            });
    }

    // The depth peak (Direct Form I) and presence.
    void depthPeakAndPresence() noexcept
    {
        forEachFrame (
            [this] (const PreampSampleValues& g, V y)
            {
                const auto& b = g.peak;
                // Float addition depends on order, so regrouping these terms would change the last
                // bits of the output.
                const V out = L::sub (L::sub (L::add (L::add (L::mul (L::set (b.b1), s.x1), L::mul (L::set (b.b0), y)),
                                                      L::mul (L::set (b.b2), s.x2)),
                                              L::mul (L::set (b.a1), s.y1)),
                                      L::mul (L::set (b.a2), s.y2));
                // The older values must be moved before the newer ones overwrite them; the other
                // way round, x2 would equal x1.
                s.x2 = s.x1;
                s.x1 = y;
                s.y2 = s.y1;
                s.y1 = out;
                // Presence scales the part above its one-pole corner: a gain of 1 leaves out as it
                // is, and 0.5 takes half of that part away.
                return L::add (
                    L::mul (L::sub (out, onePoleLanes<L> (s.presence, out, c.presence)), L::set (g.presence - 1.0f)),
                    out);
            });
    }

    // Saturation has no memory, so frames and channels can be treated as one flat array: 64 host
    // samples at factor 4 in stereo are 512 floats.
    void saturateAll (float gain) noexcept { saturate (w, w, hostSamples * factor * L::channels, gain); }

    // Applies step to every frame in order; the host sample's values serve its factor frames.
    template <typename Step>
    void forEachFrame (Step step) noexcept
    {
        // Frames must be visited in time order, because the steps update filter memories that the
        // next frame reads.
        float* frame = w;
        for (size_t host = 0; host < hostSamples; ++host)
        {
            const PreampSampleValues& g = perSample[host];
            for (size_t k = 0; k < factor; ++k, frame += L::channels)
                L::store (frame, step (g, L::load (frame)));
        }
    }
};

template <typename L>
void runStages (Chunk<L>& chunk, const PreampBlockValues& v) noexcept
{
    // The voicing row gives four gains, one for each saturating stage below.
    const float* gains = voicingStageGains[v.voicingRow];
    if (v.pedalOn)
    {
        chunk.pedalInput();
        // The gain is 1 because pedalInput has already applied the drive.
        chunk.saturateAll (1.0f);
        chunk.template toneSection<true>();
    }
    else
    {
        // With the pedal off its memories are not touched, so they keep their last values until it
        // is switched on again.
        chunk.template toneSection<false>();
    }
    // Each saturation needs the filter pass before it finished over the whole chunk, so the calls
    // cannot be reordered without changing the sound.
    chunk.saturateAll (gains[0]);
    chunk.stageHighPass (0);
    chunk.saturateAll (gains[1]);
    chunk.stageHighPass (1);
    chunk.saturateAll (gains[2]);
    chunk.depthShelf();
    chunk.saturateAll (gains[3]);
    chunk.depthPeakAndPresence();
}

template <typename L>
void processLanes (PreampChannelState* states, float* const* channels, size_t hostSamples, float* work,
                   const PreampSampleValues* perSample, const PreampBlockValues& v) noexcept
{
    const auto factor = (size_t) v.factor;
    // At factor 4 a chunk holds 64 host samples, so a block of 512 takes 8 chunks.
    const size_t hostPerChunk = chunkFrames / factor;
    const LaneCoefficients<L> coefficients (v);
    auto lanes = loadLanes<L> (states);

    for (size_t first = 0; first < hostSamples; first += hostPerChunk)
    {
        // The last chunk may be shorter: 100 host samples at factor 4 run as 64 and 36.
        const size_t count = juce::jmin (hostPerChunk, hostSamples - first);
        const size_t offset = first * factor, frames = count * factor;
        // One channel is already laid out as its lanes: it is worked on where it is.
        float* const w = L::channels == 1 ? channels[0] + offset : work;
        // Left and right of frame i go to work[2 * i] and work[2 * i + 1], so one load picks up
        // both.
        if constexpr (L::channels > 1)
            for (size_t i = 0; i < frames; ++i)
                for (size_t ch = 0; ch < L::channels; ++ch)
                    work[i * L::channels + ch] = channels[ch][offset + i];

        Chunk<L> chunk { lanes, coefficients, w, perSample + first, count, factor };
        runStages (chunk, v);

        if constexpr (L::channels > 1)
            for (size_t i = 0; i < frames; ++i)
                for (size_t ch = 0; ch < L::channels; ++ch)
                    channels[ch][offset + i] = work[i * L::channels + ch];
    }
    // The memories reach the channel states only here, after the last chunk; without this the next
    // block would start from old values.
    storeLanes<L> (states, lanes);
}
} // namespace

void StageMajorPreamp::prepare (size_t maxBlockSize)
{
    perSample.assign (maxBlockSize, PreampSampleValues {});
    // The size does not depend on the block, since a pass never handles more than chunkFrames
    // frames.
    work.assign (chunkFrames * StereoLanes::channels, 0.0f);
}

void StageMajorPreamp::process (PreampChannelState* states, size_t numChannels, float* const* channels,
                                size_t hostSamples, const PreampBlockValues& values) noexcept
{
    jassert (hostSamples <= perSample.size() && (numChannels == 1 || numChannels == 2));
    // The factor must divide the chunk, so that a chunk holds whole host samples; 2, 4 and 8 all
    // divide 256.
    jassert (chunkFrames % (size_t) values.factor == 0);
    if (numChannels == 2)
        processLanes<StereoLanes> (states, channels, hostSamples, work.data(), perSample.data(), values);
    else
        processLanes<MonoLanes> (states, channels, hostSamples, work.data(), perSample.data(), values);
}
} // namespace marvok::dsp
