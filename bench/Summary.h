#pragma once

#include "bench/BenchNames.h"

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>

// Prints Google Benchmark's usual console report and keeps each benchmark's CPU time per second
// of audio (the median when repetitions ran), for the summary table printed at the end.
namespace marvok::bench
{
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter();

    void ReportRuns (const std::vector<Run>& runs) override;

    // The chain against the sum of its components and the targets; nothing for a benchmark
    // that was filtered out or failed.
    void printSummary (std::ostream& out) const;

private:
    bool find (const std::string& name, double& msPerSecond) const;
    bool componentCost (const ChainSetting& setting, int factorIndex, int blockSize, CurveOrder order,
                        double& msPerSecond) const;
    void printCosts (std::ostream& out) const;
    void printRatios (std::ostream& out) const;
    void printPreampRatios (std::ostream& out) const;
    void printTanhRatios (std::ostream& out) const;

    std::map<std::string, double> medians;
    std::map<std::string, double> singleRuns;
    std::map<std::string, double> nsPerValueMedians;
};
} // namespace marvok::bench
