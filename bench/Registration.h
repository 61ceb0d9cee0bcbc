#pragma once

// Each adds its benchmarks to Google Benchmark's list under the names of BenchNames.h.
namespace marvok::bench
{
void registerComponentBenchmarks();
void registerChainBenchmarks();
} // namespace marvok::bench
