#pragma once

#include "tools/assetgen/CabinetDesigns.h"

#include <cstdint>
#include <vector>

namespace marvok::assets
{
// The design's magnitude in dB at `hz`: a monotone cubic through the curve points over
// log-frequency, extended beyond the outer points with their slopes down to a -100 dB floor.
double designLevelDb (const CabinetDesign& design, double hz);

// A minimum-phase impulse response of `frames` samples at `sampleRate` whose magnitude follows the
// design, faded out over its last quarter and scaled so that its largest sample is at -1 dBFS.
std::vector<double> synthesiseCabinet (const CabinetDesign& design, int frames, double sampleRate);

// The samples as a canonical 44-byte-header RIFF WAVE file of 24-bit mono integer PCM.
std::vector<uint8_t> encodeWav24 (const std::vector<double>& samples, int sampleRate);
} // namespace marvok::assets
