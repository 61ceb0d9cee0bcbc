#include "host/Riff.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace marvok::host
{
namespace
{
struct Note
{
    double beat; // start, in beats from the bar line
    double beats; // length before the string is damped
    std::vector<int> midi; // one string per note: a power chord is root, fifth, octave
    bool palmMuted;
};

// Two bars in E at 120 bpm, repeated for as long as asked.
const std::vector<Note>& pattern()
{
    static const std::vector<Note> notes {
        { 0.0, 0.5, { 40, 47, 52 }, false },
        { 0.5, 0.25, { 40 }, true },
        { 0.75, 0.25, { 40 }, true },
        { 1.0, 0.5, { 43, 50, 55 }, false },
        { 1.5, 0.25, { 40 }, true },
        { 1.75, 0.25, { 40 }, true },
        { 2.0, 1.0, { 45, 52, 57 }, false },
        { 3.0, 0.5, { 40 }, true },
        { 3.5, 0.5, { 47 }, false },
        { 4.0, 0.5, { 40, 47, 52 }, false },
        { 4.5, 0.25, { 40 }, true },
        { 4.75, 0.25, { 40 }, true },
        { 5.0, 0.5, { 46, 53, 58 }, false },
        { 5.5, 0.5, { 45, 52, 57 }, false },
        { 6.0, 2.0, { 40, 47, 52, 56 }, false },
    };
    return notes;
}

constexpr double beatsPerBar = 8.0;
constexpr double secondsPerBeat = 0.5;

// One plucked string added into out from sample start: a noise burst circulating through a
// delay line whose averaging filter loses highs each round trip.
void pluck (std::vector<float>& out, int start, int ringSamples, double frequency, double sampleRate, bool palmMuted,
            juce::Random& random)
{
    const auto period = juce::jmax (2, (int) std::lround (sampleRate / frequency));
    std::vector<float> line ((size_t) period);
    float smooth = 0;
    for (auto& s : line)
    {
        smooth += 0.5f * ((random.nextFloat() * 2.0f - 1.0f) - smooth); // a softer pick
        s = smooth;
    }

    const auto decay = palmMuted ? 0.975f : 0.996f;
    const auto damping = 0.998f;
    const auto dampLength = (int) (0.03 * sampleRate); // the fretting hand lets go
    const auto end = juce::jmin ((int) out.size(), start + ringSamples + dampLength);
    size_t pos = 0;
    float gain = 1.0f;

    for (int n = start; n < end; ++n)
    {
        const auto next = (pos + 1) % line.size();
        const auto y = line[pos];
        line[pos] = decay * 0.5f * (line[pos] + line[next]);
        if (n >= start + ringSamples)
            gain *= damping * 0.99f;
        out[(size_t) n] += y * gain;
        pos = next;
    }
}
} // namespace

juce::AudioBuffer<float> synthesiseRiff (double sampleRate, double seconds)
{
    const auto length = juce::jmax (1, (int) std::lround (sampleRate * seconds));
    std::vector<float> mix ((size_t) length, 0.0f);
    juce::Random random (0x4d61726bLL); // fixed seed: every run gives the same riff

    const auto barSeconds = beatsPerBar * secondsPerBeat;
    for (double bar = 0; bar * barSeconds < seconds; bar += 1)
    {
        for (auto& note : pattern())
        {
            const auto startSeconds = bar * barSeconds + note.beat * secondsPerBeat;
            const auto start = (int) std::lround (startSeconds * sampleRate);
            if (start >= length)
                continue;
            const auto ring = (int) std::lround (note.beats * secondsPerBeat * sampleRate);
            for (size_t s = 0; s < note.midi.size(); ++s)
            {
                const auto strum = (int) (s * 0.006 * sampleRate); // strings struck one after another
                pluck (mix, start + strum, ring, juce::MidiMessage::getMidiNoteInHertz (note.midi[s]), sampleRate,
                       note.palmMuted, random);
            }
        }
    }

    float peak = 0;
    for (auto s : mix)
        peak = juce::jmax (peak, std::abs (s));
    const auto scale = peak > 0 ? 0.5f / peak : 0.0f;

    juce::AudioBuffer<float> riff (1, length);
    for (int n = 0; n < length; ++n)
        riff.setSample (0, n, mix[(size_t) n] * scale);
    return riff;
}
} // namespace marvok::host
