#include "bench/Registration.h"
#include "bench/Summary.h"

#include <juce_events/juce_events.h>

#include <iostream>

// Runs the chain and component benchmarks (Google Benchmark's usual flags apply, e.g.
// --benchmark_filter and --benchmark_repetitions) and ends with the summary table.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    marvok::bench::registerComponentBenchmarks();
    marvok::bench::registerChainBenchmarks();

    marvok::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary (std::cout);
    benchmark::Shutdown();
    return 0;
}
