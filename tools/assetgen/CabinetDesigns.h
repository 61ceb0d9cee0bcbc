#pragma once

#include <array>

// The four built-in cabinet responses as magnitude curves. The generator interpolates each curve
// smoothly (in dB over log-frequency) through its points and turns it into a minimum-phase impulse
// response; the cabinet response test measures the committed files against `levelsDb`.
// All levels are dB relative to the response's peak magnitude, which is the 0 dB point of `shape`.
namespace marvok::assets
{
inline constexpr std::array<double, 5> designFrequenciesHz { 80.0, 500.0, 2000.0, 5000.0, 10000.0 };

struct CurvePoint
{
    double hz;
    double db;
};

struct CabinetDesign
{
    int resourceIndex; // into marvok::resources::all
    std::array<double, 5> levelsDb; // at designFrequenciesHz
    std::array<CurvePoint, 16> shape; // the rest of the curve: low cut, resonances, roll-off
};

// clang-format off
inline constexpr std::array<CabinetDesign, 4> cabinetDesigns {{
    // Vintage Dark: closed back, warm low-mid hump around 200 Hz, roll-off from about 3.5 kHz.
    { 12, { -5.0, -2.5, -4.0, -16.0, -34.0 },
      {{ { 30, -30 }, { 50, -17 }, { 65, -9 }, { 110, -1.5 }, { 140, -0.8 }, { 200, 0 },
         { 280, -1.4 }, { 360, -0.7 }, { 800, -3.5 }, { 1200, -3 }, { 2800, -3.5 }, { 3600, -7 },
         { 6500, -22 }, { 8000, -28 }, { 13000, -45 }, { 18000, -60 } }} },
    // Modern Mid: tight, steep low cut, broad focus peaking near 1.2 kHz, roll-off from 4 kHz.
    { 13, { -10.0, -3.0, -1.5, -10.0, -30.0 },
      {{ { 30, -42 }, { 50, -28 }, { 65, -17 }, { 100, -6 }, { 130, -4.5 }, { 200, -5.5 },
         { 300, -4.5 }, { 800, -1 }, { 1200, 0 }, { 1600, -1.2 }, { 2500, -1 }, { 3200, -3 },
         { 4000, -6 }, { 7500, -20 }, { 14000, -45 }, { 18000, -58 } }} },
    // Bright Edge: upper-mid bite peaking near 3.4 kHz, roll-off only above 6 kHz.
    { 14, { -9.0, -7.0, -3.0, -5.0, -19.0 },
      {{ { 30, -38 }, { 50, -24 }, { 65, -14 }, { 100, -6 }, { 150, -5 }, { 250, -6 },
         { 900, -6 }, { 1400, -4 }, { 2800, -0.5 }, { 3400, 0 }, { 4200, -2.5 }, { 6000, -7 },
         { 8500, -14 }, { 12500, -30 }, { 16000, -45 }, { 20000, -58 } }} },
    // Twin Sparkle: open back, lighter lows, a presence peak near 3.8 kHz and open air up to 7 kHz.
    { 15, { -14.0, -5.0, -3.0, -4.0, -14.0 },
      {{ { 30, -40 }, { 50, -28 }, { 65, -19 }, { 100, -10 }, { 180, -7 }, { 350, -5.5 },
         { 800, -4.5 }, { 1200, -3.5 }, { 2600, -2 }, { 3200, -1.5 }, { 3800, 0 }, { 4500, -2.5 },
         { 6300, -3.5 }, { 7500, -6 }, { 12500, -24 }, { 16000, -38 } }} },
}};
// clang-format on
} // namespace marvok::assets
