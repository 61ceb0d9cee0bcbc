/*
 * Collects the CPU cost of each finished benchmark by name and prints it as a cost table, a
 * comparison of the chain with its parts, and a check of the convolution target. ReportRuns fills
 * the two maps while the benchmarks run, so printSummary is useful only afterwards. The printing
 * methods rebuild the registered names and look them up through find, which prefers a median to a
 * single run. A missing result becomes a dash in the cost table and drops the row from the
 * comparison.
 */
#include "bench/Summary.h"
#include "bench/BenchAudio.h"
#include "bench/BenchNames.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace marvok::bench
{
namespace
{
// The chain may cost up to a quarter more than the sum of its components.
constexpr double chainRatioTarget = 1.25;
constexpr double convolutionTarget = 3.0; // ms/s at the summary block size

// The pattern must take exactly one double; text beyond 31 characters is cut off.
std::string format (const char* pattern, double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), pattern, value);
    return text;
}

// Text that fills or exceeds the width still gets one space, so neighbouring columns stay apart,
// though the rest of the line shifts. The size test also keeps the unsigned subtraction from
// wrapping.
std::string pad (const std::string& text, size_t width)
{
    return text.size() >= width ? text + " " : text + std::string (width - text.size(), ' ');
}
} // namespace

// Colours only on a terminal, so that a log file stays plain text.
SummaryReporter::SummaryReporter()
    : ConsoleReporter (isatty (STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
{
}

void SummaryReporter::ReportRuns (const std::vector<Run>& runs)
{
    // The base class still prints the usual console lines.
    ConsoleReporter::ReportRuns (runs);
    for (const auto& run : runs)
    {
        const auto counter = run.counters.find (cpuPerAudioSecond);
        // A skipped or failed run carries no usable cost, and storing it would put a false figure
        // in the tables.
        if (run.error_occurred || counter == run.counters.end())
            continue;
        const auto& name = run.run_name.function_name;
        // Other aggregates, such as the mean or standard deviation, match neither branch.
        // Repetitions share one name, so singleRuns ends up with the last of them, which find uses
        // only if there is no median.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            medians[name] = counter->second.value;
        else if (run.run_type == Run::RT_Iteration)
            singleRuns[name] = counter->second.value;
    }
}

bool SummaryReporter::find (const std::string& name, double& msPerSecond) const
{
    // The order of the tables sets the preference. On failure msPerSecond is left as it was.
    for (const auto* table : { &medians, &singleRuns })
    {
        if (const auto found = table->find (name); found != table->end())
        {
            msPerSecond = found->second;
            return true;
        }
    }
    return false;
}

void SummaryReporter::printCosts (std::ostream& out) const
{
    // nameForBlock maps a block size to a benchmark name, so one row layout serves both plain
    // functions and lambdas. It is called before row returns, which lets the lambdas below capture
    // loop variables by reference.
    const auto row = [&] (const std::string& title, const auto& nameForBlock)
    {
        out << pad (title, 34);
        for (const int blockSize : blockSizes)
        {
            double value = 0.0;
            out << (find (nameForBlock (blockSize), value) ? format ("%10.2f", value) : std::string (10, ' ') + "-") << "  ";
        }
        out << "\n";
    };

    out << "\nCPU time per second of 48 kHz stereo audio (ms/s; the median where repetitions ran)\n" << pad ("", 34);
    // Twelve characters match a value's ten plus the two spaces after it.
    for (const int blockSize : blockSizes)
        out << pad (" " + blockName (blockSize), 12);
    out << "\n";

    for (int k = 0; k < numFactors; ++k)
        row ("oversampling up+down " + factorName (k), [k] (int b) { return oversamplingName (k, b); });
    row (std::string ("convolution 4096 (") + (JUCE_DSP_USE_STATIC_FFTW ? "FFTW" : "JUCE FFT") + ")", convolutionName);
    row ("limiter", limiterName);
    for (const auto order : { CurveOrder::independent, CurveOrder::inSeries })
        for (const auto& setting : chainSettings)
            for (int k = 0; k < numFactors; ++k)
                row ("tanhf x" + std::to_string (setting.tanhCallsPerSample) + " at " + factorName (k)
                         + (order == CurveOrder::inSeries ? ", in series" : ""),
                     [&] (int b) { return tanhName (k, setting.tanhCallsPerSample, b, order); });
    for (const auto& setting : chainSettings)
        for (int k = 0; k < numFactors; ++k)
            row (std::string ("chain ") + setting.name + " " + factorName (k),
                 [&] (int b) { return chainName (setting, k, b); });
}

bool SummaryReporter::componentCost (const ChainSetting& setting, int factorIndex, int blockSize, CurveOrder order,
                                     double& msPerSecond) const
{
    double os = 0, conv = 0, lim = 0, curves = 0;
    // All four parts are required, because a partial sum would understate the components and
    // inflate the ratio. The convolution and limiter costs depend on the block size alone, while
    // the curves also follow the setting's call count and the factor.
    if (! (find (oversamplingName (factorIndex, blockSize), os) && find (convolutionName (blockSize), conv)
           && find (limiterName (blockSize), lim)
           && find (tanhName (factorIndex, setting.tanhCallsPerSample, blockSize, order), curves)))
        return false;
    msPerSecond = os + conv + lim + curves;
    return true;
}

void SummaryReporter::printRatios (std::ostream& out) const
{
    // A ratio of exactly 1.25 meets the target. The unrounded ratio is judged, so 1.2504 prints as
    // 1.250 and is still marked ABOVE.
    const auto verdict = [] (double ratio) { return ratio <= chainRatioTarget ? "meets" : "ABOVE"; };

    out << "\nThe chain against the sum of its components: oversampling + convolution + limiter + tanhf, the\n"
           "tanhf calls timed independent (throughput) and in series (latency); target at block "
        << summaryBlockSize << ": ratio <= " << format ("%.2f", chainRatioTarget) << "\n"
        << pad ("setting", 14) << pad ("factor", 7) << pad ("block", 6) << pad ("chain", 9) << pad ("indep.", 9)
        << pad ("ratio", 7) << pad ("series", 9) << pad ("ratio", 7) << pad ("x realtime", 11) << "\n";
    for (const int blockSize : blockSizes)
    {
        for (const auto& setting : chainSettings)
        {
            for (int k = 0; k < numFactors; ++k)
            {
                double chainCost = 0, independent = 0, inSeries = 0;
                // A row needs the chain and both curve orders; filtering out either order removes
                // it.
                if (! (find (chainName (setting, k, blockSize), chainCost)
                       && componentCost (setting, k, blockSize, CurveOrder::independent, independent)
                       && componentCost (setting, k, blockSize, CurveOrder::inSeries, inSeries)))
                    continue;
                // With a chain cost of 12 ms/s and an independent sum of 10 ms/s, the ratio is
                // 1.200 and the speed 1000 / 12, or 83.3 times real time.
                out << pad (setting.name, 14) << pad (factorName (k), 7) << pad (std::to_string (blockSize), 6)
                    << pad (format ("%.2f", chainCost), 9) << pad (format ("%.2f", independent), 9)
                    << pad (format ("%.3f", chainCost / independent), 7) << pad (format ("%.2f", inSeries), 9)
                    << pad (format ("%.3f", chainCost / inSeries), 7) << pad (format ("%.1f", 1000.0 / chainCost), 11);
                // Rows for the other block size show their ratios without a verdict, as the target
                // is set for one size.
                if (blockSize == summaryBlockSize)
                    out << verdict (chainCost / independent) << " / " << verdict (chainCost / inSeries);
                out << "\n";
            }
        }
    }
}

void SummaryReporter::printSummary (std::ostream& out) const
{
    printCosts (out);
    printRatios (out);

    double conv = 0;
    // The line is left out when the convolution has no result. The comparison uses the unrounded
    // cost, so 3.004 prints as 3.00 but counts as NOT met.
    if (find (convolutionName (summaryBlockSize), conv))
        out << "\nconvolution at block " << summaryBlockSize << ": " << format ("%.2f", conv) << " ms/s, target <= "
            << format ("%.0f", convolutionTarget) << " ms/s: " << (conv <= convolutionTarget ? "met" : "NOT met") << "\n";
}
} // namespace marvok::bench
