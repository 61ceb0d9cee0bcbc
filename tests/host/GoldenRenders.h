/*
 * Holds the two tables behind the golden render test: what to render, and the bits each render
 * must give. Every configuration becomes one test case, which loads the plugin, selects the
 * program, applies the settings, and renders the riff while feeding in the automation. The result
 * is reduced to a hash of the whole output and a short window of channel 0, then compared with the
 * expected row of the same name. The tables are joined by that name alone, so a new configuration
 * needs a new row but not the same position.
 */
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

// Renders whose every output bit is pinned: the configurations, and the values that today's chain
// gives for them. A change to the audio path that is meant to leave the sound alone must leave
// every value here as it is.
namespace marvok::golden
{
// A parameter change made before the first block that starts at or after `sample`.
struct Automation
{
    // Compared with the first sample of a block, so a change lands on a block boundary. With
    // blocks of 77, an entry at 3000 waits for the block that starts at 3003. An entry later than
    // the start of the last block is never applied, and nothing reports it; at 48 kHz the half
    // second ends at sample 24000.
    int sample;
    // Text that the plugin does not accept makes the render throw, which fails the test instead of
    // rendering with the change left out.
    const char* setting; // "id=value", plain value
};

// The strings are held as bare pointers, so they must outlive the table, as the literals below do.
struct Configuration
{
    // Has to match a row of the expected table exactly. It also becomes the test's name, with
    // everything but letters, digits and spaces dropped and spaces turned into underscores: "4x
    // 44.1k block 256 stereo" runs as 4x_441k_block_256_stereo. Two names that differ only in
    // dropped characters would collide, and GoogleTest needs them unique.
    const char* name;
    // Selected before the settings are applied, so that these override the program: "program 5
    // then overrides" takes program 5 and then changes cabBypass and drive.
    int program; // applied before preparation; -1 leaves the fresh instance's program
    // Used for the riff as well as the plugin, so it also moves the stored window in time: sample
    // 600 is 12.5 ms in at 48 kHz but 6.25 ms at 96 kHz.
    double rate;
    int block;
    // Channel 0 gets the riff and channel 1 the same riff 37 samples later at 0.8 of its level, so
    // the two sides of a stereo render have different input.
    int channels;
    // Applied in the order listed, after the program.
    std::vector<const char*> settings; // "id=value" before preparation
    // Must be sorted by sample. The render walks the list with one cursor that stops at the first
    // entry still in the future, so an entry at 4800 placed after one at 9600 would be held back
    // until the later one is due. Entries with the same sample are applied together, in list
    // order.
    std::vector<Automation> automation;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Configuration. Without it, a failing case would be described by a dump of the struct's bytes.
inline void PrintTo (const Configuration& c, std::ostream* out) { *out << c.name; }

// Sets the size of each stored row too. Raising it without new values still compiles, but fills
// the missing samples with zeros that the fresh window will not match.
inline constexpr int windowLength = 8;

// The sample of channel 0 where the stored window starts: after the first pluck's attack, where
// a change in any stage's arithmetic already shows.
inline constexpr int windowStart = 600;

// Rows come from running the test with MARVOK_PRINT_GOLDENS set, which prints them in this form.
// Outside Windows both values must match bit for bit; on Windows the stored hash is not used and
// the window may differ by up to 1e-6.
struct Expected
{
    const char* name;
    // Channel 0 is hashed in full before channel 1, and each 32-bit word goes in lowest byte
    // first, so 2 channels enter as 2, 0, 0, 0. Since bits are hashed and not values, 0.0 and -0.0
    // count as different.
    std::uint64_t hash; // FNV-1a of the channel count, the length and every sample's bits
    // Written with nine significant digits, which is enough for a float literal to give back the
    // same bits; rounding the values shorter would break the exact comparison. It covers channel 0
    // only, so a change confined to channel 1 shows in the hash alone.
    std::array<float, windowLength> window;
};

// Seconds of the riff each configuration renders.
inline constexpr double renderSeconds = 0.5;

// clang-format off
inline const std::vector<Configuration> configurations {
    // Every program at 48 kHz, block 512, stereo.
    { "program 0", 0, 48000, 512, 2, {}, {} },
    { "program 1", 1, 48000, 512, 2, {}, {} },
    { "program 2", 2, 48000, 512, 2, {}, {} },
    { "program 3", 3, 48000, 512, 2, {}, {} },
    { "program 4", 4, 48000, 512, 2, {}, {} },
    { "program 5", 5, 48000, 512, 2, {}, {} },
    { "program 6", 6, 48000, 512, 2, {}, {} },
    // Programs and cabinets with other settings, before preparation and inside the render.
    { "program 5 then overrides 48k block 256 stereo", 5, 48000, 256, 2, { "cabBypass=1", "drive=12" }, {} },
    { "program 2 automated 44.1k block 128 stereo", 2, 44100, 128, 2, {},
      { { 4410, "oversampling=2" }, { 8820, "drive=30" }, { 13230, "pedalEnabled=0" } } },
    { "program 6 96k block 1000 mono", 6, 96000, 1000, 1, {}, {} },
    { "cabinet 3 48k block 256 stereo", -1, 48000, 256, 2, { "cabinet=3" }, {} },
    { "cabinet 0 clean 44.1k block 64 mono", -1, 44100, 64, 1, { "cabinet=0", "mode=0" }, {} },
    // Each oversampling factor.
    { "2x 44.1k block 256 stereo", -1, 44100, 256, 2, { "oversampling=0" }, {} },
    { "4x 44.1k block 256 stereo", -1, 44100, 256, 2, { "oversampling=1" }, {} },
    { "8x 44.1k block 256 stereo", -1, 44100, 256, 2, { "oversampling=2" }, {} },
    // Rates, odd and even blocks, mono and stereo.
    { "defaults 44.1k block 1 mono", -1, 44100, 1, 1, {}, {} },
    { "defaults 48k block 17 stereo", -1, 48000, 17, 2, {}, {} },
    { "defaults 48k block 64 mono", -1, 48000, 64, 1, {}, {} },
    { "defaults 96k block 480 stereo", -1, 96000, 480, 2, {}, {} },
    { "8x 96k block 33 mono", -1, 96000, 33, 1, { "oversampling=2" }, {} },
    { "clean bypassed 44.1k block 1024 stereo", -1, 44100, 1024, 2, { "mode=0", "cabBypass=1", "limiterEnabled=0" }, {} },
    // Automation inside the render (never of the cabinet, which loads in the background).
    { "knobs automated 48k block 128 stereo", -1, 48000, 128, 2, {},
      { { 4800, "drive=30" }, { 4800, "input=6" }, { 7200, "bass=9" }, { 7200, "mid=-8" }, { 9600, "treble=7" },
        { 9600, "presence=10" }, { 12000, "depth=12" }, { 12000, "master=-6" }, { 16800, "depth=-6" },
        { 19200, "drive=4" } } },
    { "oversampling automated 44.1k block 100 stereo", -1, 44100, 100, 2, {},
      { { 4410, "oversampling=2" }, { 8820, "oversampling=1" }, { 13230, "oversampling=0" },
        { 17640, "oversampling=2" } } },
    { "switches automated 48k block 77 mono", -1, 48000, 77, 1, {},
      { { 3000, "cabBypass=1" }, { 6000, "pedalEnabled=0" }, { 9000, "tightMode=1" }, { 12000, "limiterEnabled=0" },
        { 14000, "powerEnabled=0" }, { 15000, "powerEnabled=1" }, { 18000, "gateEnabled=0" },
        { 20000, "cabBypass=0" } } },
    { "voicing, pedal and cuts automated 96k block 256 stereo", -1, 96000, 256, 2, { "gateThreshold=-40" },
      { { 9600, "mode=0" }, { 9600, "odDrive=20" }, { 19200, "odTone=9" }, { 19200, "odLevel=-6" },
        { 28800, "mode=1" }, { 28800, "hpCut=150" }, { 33600, "lpCut=4000" }, { 38400, "gateThreshold=-90" } } },
};
// clang-format on

// clang-format off
inline const std::vector<Expected> expected {
    { "program 0", 0x6232a0ac465eabe0ull,
      { 0.556766748f, 0.441301763f, 0.26641351f, 0.0913800523f, -0.0371101424f, -0.141607776f, -0.256925523f, -0.370942831f } },
    { "program 1", 0x3a854b92aa66a886ull,
      { -0.0396013819f, -0.0915452614f, -0.08802367f, -0.0255819261f, 0.018972192f, -0.00507367589f, -0.0607378148f, -0.0706535205f } },
    { "program 2", 0x8ae32900c0e73c4eull,
      { 0.454749167f, 0.401191056f, 0.315573633f, 0.220132589f, 0.12830098f, 0.0399168283f, -0.046408128f, -0.123005532f } },
    { "program 3", 0xa06d2ed2aa934882ull,
      { 0.54940778f, 0.403276205f, 0.242644608f, 0.11344558f, 0.00522312522f, -0.108122967f, -0.213080928f, -0.26128158f } },
    { "program 4", 0x8fc6077cd6e96957ull,
      { 0.137648538f, -0.0464029871f, -0.175157711f, -0.225751027f, -0.245922983f, -0.287592232f, -0.347939223f, -0.372003436f } },
    { "program 5", 0x3e468484ee402436ull,
      { -0.414372683f, -0.600060761f, -0.613882542f, -0.444060177f, -0.176332414f, -0.139952078f, -0.284522504f, -0.276205361f } },
    { "program 6", 0xc81e23e2d47065e8ull,
      { 0.0814448819f, -0.309882164f, -0.531756938f, -0.538200855f, -0.406545013f, -0.300332278f, -0.359627843f, -0.447056174f } },
    { "program 5 then overrides 48k block 256 stereo", 0xac9a55c9a29ac04dull,
      { -0.592904806f, 0.669340789f, 0.722152114f, -0.712729871f, -0.721858501f, -0.69763875f, 0.464910775f, 0.722098112f } },
    { "program 2 automated 44.1k block 128 stereo", 0x2ed93a5505d73f22ull,
      { -0.418260634f, -0.344419658f, -0.267637312f, -0.208739117f, -0.180932209f, -0.181203082f, -0.198736399f, -0.227101609f } },
    { "program 6 96k block 1000 mono", 0x96621f9a16aae480ull,
      { 0.331009835f, 0.0713712797f, -0.199841365f, -0.409439713f, -0.540065587f, -0.607321501f, -0.631674826f, -0.624152243f } },
    { "cabinet 3 48k block 256 stereo", 0x6717175c77b82408ull,
      { 0.0629307851f, -0.201354593f, -0.366644621f, -0.314490825f, -0.129637927f, -0.0499514826f, -0.17303054f, -0.328702003f } },
    { "cabinet 0 clean 44.1k block 64 mono", 0x98bfa189912b5899ull,
      { -0.294007212f, -0.213892981f, -0.132020548f, -0.0738784373f, -0.0547217354f, -0.0696046278f, -0.103902981f, -0.1480726f } },
    { "2x 44.1k block 256 stereo", 0xc314e9a094287517ull,
      { -0.317761064f, -0.14110361f, 0.0504660159f, 0.175487086f, 0.189813748f, 0.112100676f, -0.00456227968f, -0.115223616f } },
    { "4x 44.1k block 256 stereo", 0x18191fe983474527ull,
      { -0.337737948f, -0.159414172f, 0.0362009779f, 0.165602982f, 0.185415685f, 0.115257263f, 0.0041663507f, -0.106883146f } },
    { "8x 44.1k block 256 stereo", 0x450881afa731998dull,
      { -0.348626196f, -0.181319773f, 0.0137246232f, 0.157055333f, 0.1930058f, 0.129992381f, 0.0162812341f, -0.0998570025f } },
    { "defaults 44.1k block 1 mono", 0x30880a6633a29e88ull,
      { -0.317760915f, -0.141103432f, 0.0504662357f, 0.175487354f, 0.189814001f, 0.112100974f, -0.00456204684f, -0.115223356f } },
    { "defaults 48k block 17 stereo", 0x66e2c0bbc1fbd05cull,
      { 0.495003372f, 0.379682243f, 0.222239256f, 0.0751458108f, -0.0304702912f, -0.116756015f, -0.214075357f, -0.314461529f } },
    { "defaults 48k block 64 mono", 0x6f80b78ab09b721cull,
      { 0.495003819f, 0.37968275f, 0.222239718f, 0.0751461387f, -0.0304700006f, -0.116755754f, -0.214075163f, -0.314461529f } },
    { "defaults 96k block 480 stereo", 0xfed0985ff014ec79ull,
      { 0.568185866f, 0.52794528f, 0.466509432f, 0.384277046f, 0.28338474f, 0.171655715f, 0.0618798696f, -0.0333035104f } },
    { "8x 96k block 33 mono", 0x688b0879dd159725ull,
      { 0.573248684f, 0.536487997f, 0.478453606f, 0.39948836f, 0.301113665f, 0.19005166f, 0.0785679668f, -0.0202863123f } },
    { "clean bypassed 44.1k block 1024 stereo", 0x0b9795679445c49full,
      { 0.383519262f, 0.183795214f, -0.393718213f, -0.525677979f, -0.384394646f, -0.259439379f, -0.348396748f, -0.570226014f } },
    { "knobs automated 48k block 128 stereo", 0x5a2b6defaa46d663ull,
      { 0.495004088f, 0.379682958f, 0.222239956f, 0.0751464143f, -0.0304697398f, -0.116755523f, -0.214074939f, -0.314461261f } },
    { "oversampling automated 44.1k block 100 stereo", 0x73c04d6ae0a559d4ull,
      { -0.317761242f, -0.141103745f, 0.0504658893f, 0.175486952f, 0.189813554f, 0.112100549f, -0.00456233555f, -0.115223728f } },
    { "switches automated 48k block 77 mono", 0xbed95175d99f6c24ull,
      { 0.49500373f, 0.379682571f, 0.222239539f, 0.0751460195f, -0.0304701198f, -0.116755888f, -0.214075267f, -0.314461559f } },
    { "voicing, pedal and cuts automated 96k block 256 stereo", 0x43d3f3d3f0aabbaaull,
      { 0.56997484f, 0.529633403f, 0.468047112f, 0.385630548f, 0.284538239f, 0.172611043f, 0.0626543164f, -0.032676477f } },
};
// clang-format on
} // namespace marvok::golden
