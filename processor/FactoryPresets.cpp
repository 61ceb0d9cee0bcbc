#include "processor/FactoryPresets.h"

namespace
{
// Columns in the order of programParameters; switches are 0 (off) or 1 (on), choices their index.
// clang-format off
constexpr FactoryPresetTable factoryPresets {{
    //                    input drive  bass  mid   treble pres  depth master gateThr odDrv odTone odLvl hp     lp        gate pedal cabByp power tight mode os cab
    { "Marvok Default", { 0.0f, 18.0f, 0.0f,  0.0f,  0.0f, 2.0f, 3.0f, 3.0f, -60.0f,  8.0f, 5.0f, 6.0f, 40.0f,  9500.0f, 1,   1,    0,     1,    0,    2,   0, 1 } },
    { "Vintage Clean",  { 4.0f, 12.0f, 0.0f,  1.0f,  1.0f, 1.0f, 2.0f, 3.0f, -70.0f,  4.0f, 6.0f, 0.0f, 70.0f, 14000.0f, 1,   0,    0,     1,    0,    0,   0, 3 } },
    { "Blues Crunch",   { 6.0f, 17.0f, 1.0f,  2.0f, -1.0f, 1.0f, 2.0f, 4.0f, -65.0f,  7.0f, 5.0f, 1.0f, 75.0f, 11000.0f, 1,   1,    0,     1,    0,    0,   0, 0 } },
    { "Classic Rock",   { 7.0f, 21.0f, 2.0f,  1.0f,  0.0f, 3.0f, 3.0f, 4.0f, -60.0f,  8.0f, 4.0f, 1.0f, 80.0f, 10000.0f, 1,   0,    0,     1,    0,    2,   1, 0 } },
    { "Tight Rhythm",   { 5.0f, 22.0f, 1.0f, -1.0f,  2.0f, 2.0f, 1.0f, 5.0f, -55.0f,  6.0f, 5.0f, 0.0f, 75.0f, 12000.0f, 1,   0,    0,     1,    1,    1,   1, 1 } },
    { "Modern Metal",   { 5.0f, 29.0f, 2.0f, -3.0f,  3.0f, 4.0f, 4.0f, 6.0f, -54.0f,  9.0f, 6.0f, 0.0f, 70.0f, 13500.0f, 1,   0,    0,     1,    0,    2,   2, 2 } },
    { "Lead Solo",      { 8.0f, 25.0f, 0.0f,  2.0f,  1.0f, 4.0f, 3.0f, 4.0f, -62.0f, 10.0f, 6.0f, 2.0f, 80.0f, 11000.0f, 1,   1,    0,     1,    0,    2,   1, 2 } },
}};
// clang-format on
} // namespace

const FactoryPresetTable& getFactoryPresetTable() noexcept
{
    return factoryPresets;
}
