/*
 * Stores the counter values of finished benchmark runs by name and turns them into cost tables,
 * ratios and verdicts against fixed targets. ReportRuns() fills three maps while the benchmarks
 * run; printSummary() must come after that, as its helpers just read the maps. Lookups rebuild the
 * names with the BenchNames.h functions that registration uses, so a name built differently would
 * count as not measured. A missing measurement leads to a dash, a skipped row or a skipped
 * section, not to an error.
 */
#include "bench/Summary.h"
#include "bench/BenchAudio.h"
#include "bench/BenchNames.h"
#include "dsp/Tanh.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace marvok::bench
{
namespace
{
constexpr double chainRatioTarget = 1.25;
constexpr double convolutionTarget = 3.0; // ms/s at the summary block size
// The stage-major chain against the reference, per oversampling choice (none at 4x).
constexpr double preampRatioTargets[numFactors] { 0.5, 0.0, 0.3 };
constexpr double tanhSpeedUpTarget = 6.0;

// The pattern must take exactly one double. Text beyond 31 characters is cut off rather than
// written past the array.
std::string format (const char* pattern, double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), pattern, value);
    return text;
}

// Text that fills or exceeds the column still gets one space, so neighbouring columns stay apart:
// "8x" in a width of 7 gets five spaces, a nine-character text in a width of 9 gets one.
std::string pad (const std::string& text, size_t width)
{
    return text.size() >= width ? text + " " : text + std::string (width - text.size(), ' ');
}
} // namespace

// Colours only on a terminal, so that a log file stays plain text.
SummaryReporter::SummaryReporter() : ConsoleReporter (isatty (STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

// Called repeatedly during a session, with single runs or with the aggregates of repetitions. The
// key is the registered name without the suffix the library adds for an aggregate, so a median and
// its repetitions share it.
void SummaryReporter::ReportRuns (const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns (runs);
    for (const auto& run : runs)
    {
        // Single runs and medians share one map here, so a later entry replaces an earlier one.
        // The library reports aggregates after the repetitions, which leaves the median in place.
        const auto perValue = run.counters.find (nsPerValue);
        if (!run.error_occurred && perValue != run.counters.end()
            && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
            nsPerValueMedians[run.run_name.function_name] = perValue->second.value;

        const auto counter = run.counters.find (cpuPerAudioSecond);
        if (run.error_occurred || counter == run.counters.end())
            continue;
        const auto& name = run.run_name.function_name;
        // Other aggregates, such as the mean or the standard deviation, match neither branch and
        // are dropped, so they can't overwrite a cost. With repetitions, singleRuns ends up
        // holding the last one reported.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            medians[name] = counter->second.value;
        else if (run.run_type == Run::RT_Iteration)
            singleRuns[name] = counter->second.value;
    }
}

// Medians are searched first, so a single run counts only where no median exists. On failure
// msPerSecond keeps its old value, so callers must check the result before using it.
bool SummaryReporter::find (const std::string& name, double& msPerSecond) const
{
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
    const auto row = [&] (const std::string& title, const auto& nameForBlock)
    {
        out << pad (title, 34);
        for (const int blockSize : blockSizes)
        {
            double value = 0.0;
            // The condition is evaluated first, so find() has filled in value by the time format()
            // reads it.
            out << (find (nameForBlock (blockSize), value) ? format ("%10.2f", value) : std::string (10, ' ') + "-")
                << "  ";
        }
        out << "\n";
    };

    out << "\nCPU time per second of 48 kHz stereo audio (ms/s; the median where repetitions ran)\n" << pad ("", 34);
    for (const int blockSize : blockSizes)
        out << pad (" " + blockName (blockSize), 12);
    out << "\n";

    for (int k = 0; k < numFactors; ++k)
        row ("oversampling up+down " + factorName (k), [k] (int b) { return oversamplingName (k, b); });
    row (std::string ("convolution 4096 (") + (JUCE_DSP_USE_STATIC_FFTW ? "FFTW" : "JUCE FFT") + ")", convolutionName);
    row ("limiter", limiterName);
    // These rows are keyed by the call count, not by the setting's name: two settings with equal
    // counts would print the same rows twice.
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

// Adds the four parts only when all of them were measured, since a partial sum would be too small
// and make the chain's ratio look worse. The convolution and limiter names carry no factor, so
// their costs are the same in the sums for 2x, 4x and 8x. On failure msPerSecond is left
// untouched.
bool SummaryReporter::componentCost (const ChainSetting& setting, int factorIndex, int blockSize, CurveOrder order,
                                     double& msPerSecond) const
{
    double os = 0, conv = 0, lim = 0, curves = 0;
    if (!(find (oversamplingName (factorIndex, blockSize), os) && find (convolutionName (blockSize), conv)
          && find (limiterName (blockSize), lim)
          && find (tanhName (factorIndex, setting.tanhCallsPerSample, blockSize, order), curves)))
        return false;
    msPerSecond = os + conv + lim + curves;
    return true;
}

void SummaryReporter::printRatios (std::ostream& out) const
{
    // Compares the unrounded ratio, while the table shows three decimals: 1.2504 prints as 1.250
    // and is still ABOVE.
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
                // Skips the row unless the chain and both sums are available, so the zeros set
                // above never become divisors.
                if (!(find (chainName (setting, k, blockSize), chainCost)
                      && componentCost (setting, k, blockSize, CurveOrder::independent, independent)
                      && componentCost (setting, k, blockSize, CurveOrder::inSeries, inSeries)))
                    continue;
                // With a chain cost of 12.00, 10.00 independent and 15.00 in series, the ratios
                // are 1.200 and 0.800. A second of audio lasts 1000 ms, so 12 ms/s is 83.3 times
                // real time.
                out << pad (setting.name, 14) << pad (factorName (k), 7) << pad (std::to_string (blockSize), 6)
                    << pad (format ("%.2f", chainCost), 9) << pad (format ("%.2f", independent), 9)
                    << pad (format ("%.3f", chainCost / independent), 7) << pad (format ("%.2f", inSeries), 9)
                    << pad (format ("%.3f", chainCost / inSeries), 7) << pad (format ("%.1f", 1000.0 / chainCost), 11);
                if (blockSize == summaryBlockSize)
                    out << verdict (chainCost / independent) << " / " << verdict (chainCost / inSeries);
                out << "\n";
            }
        }
    }
}

// The chain's stages with the stage-major preamp against the same stages with the sample-major
// reference preamp, both timed in this run; and how many instances one core holds.
void SummaryReporter::printPreampRatios (std::ostream& out) const
{
    // The labels 2x and 8x are fixed text for indices 0 and 2 of the targets, so they must be
    // changed along with factorName() or the order of the array.
    out << "\nThe chain's stages against the same stages with the sample-major reference preamp, timed in this\n"
           "run (ms/s); targets at block "
        << summaryBlockSize << ": 2x <= " << format ("%.2f", preampRatioTargets[0])
        << ", 8x <= " << format ("%.2f", preampRatioTargets[2])
        << " of the reference. Instances per core from the whole processBlock.\n"
        << pad ("setting", 14) << pad ("factor", 7) << pad ("block", 6) << pad ("reference", 11) << pad ("chain", 9)
        << pad ("ratio", 8) << pad ("processBlock", 13) << pad ("per core", 10) << "\n";
    for (const int blockSize : blockSizes)
        for (const auto& setting : chainSettings)
            for (int k = 0; k < numFactors; ++k)
            {
                double reference = 0, stages = 0, whole = 0;
                if (!(find (stagesName (setting, k, blockSize, Preamp::reference), reference)
                      && find (stagesName (setting, k, blockSize, Preamp::stageMajor), stages)))
                    continue;
                // The processBlock figure is optional: without it the row still shows the ratio,
                // with dashes in the last two columns.
                const bool haveWhole = find (chainName (setting, k, blockSize), whole);
                const double ratio = stages / reference;
                out << pad (setting.name, 14) << pad (factorName (k), 7) << pad (std::to_string (blockSize), 6)
                    << pad (format ("%.2f", reference), 11) << pad (format ("%.2f", stages), 9)
                    << pad (format ("%.3f", ratio), 8) << pad (haveWhole ? format ("%.2f", whole) : "-", 13)
                    << pad (haveWhole ? format ("%.1f", 1000.0 / whole) : "-", 10);
                // A target of 0 stands for none, so 4x rows get no verdict. At 2x, stages of 6.00
                // against a reference of 12.00 give 0.500, which still meets the target because
                // the limit is inclusive.
                if (blockSize == summaryBlockSize && preampRatioTargets[(size_t) k] > 0)
                    out << (ratio <= preampRatioTargets[(size_t) k] ? "meets" : "ABOVE");
                out << "\n";
            }
}

// Each tanh form per value against the platform's tanhf called once per value.
void SummaryReporter::printTanhRatios (std::ostream& out) const
{
    // The platform's figure is the baseline for each speed-up, so without it the whole section is
    // left out, heading included.
    const auto platform = nsPerValueMedians.find (tanhFormName (platformTanh));
    if (platform == nsPerValueMedians.end())
        return;
    out << "\ntanh per value (ns) against the platform's tanhf call; target for the chosen form: >= "
        << format ("%.0f", tanhSpeedUpTarget) << "x\n";
    const auto forms = dsp::availableTanhForms();
    for (auto* form = forms.begin; form != forms.end; ++form)
    {
        const auto found = nsPerValueMedians.find (tanhFormName (form->name));
        if (found == nsPerValueMedians.end())
            continue;
        // Baseline over form, so larger is faster: 4.8 ns against 0.6 ns gives 8.00x, above the
        // target of 6.
        const double speedUp = platform->second / found->second;
        out << pad (form->name, 8) << pad (format ("%.3f", found->second), 9) << pad (format ("%.2fx", speedUp), 9);
        // Compares addresses, not names: the mark appears only if chosenTanhForm() refers to an
        // element of the very array walked here, and a copy of that element would not match.
        if (form == &dsp::chosenTanhForm())
            out << "chosen, " << (speedUp >= tanhSpeedUpTarget ? "meets" : "BELOW");
        out << "\n";
    }
    out << pad (platformTanh, 8) << format ("%.3f", platform->second) << "\n";
}

void SummaryReporter::printSummary (std::ostream& out) const
{
    printCosts (out);
    printRatios (out);
    printPreampRatios (out);
    printTanhRatios (out);

    // Checked apart from the tables, because this target is an absolute cost and not a ratio. The
    // line is omitted if the convolution was not measured at the summary block size.
    double conv = 0;
    if (find (convolutionName (summaryBlockSize), conv))
        out << "\nconvolution at block " << summaryBlockSize << ": " << format ("%.2f", conv)
            << " ms/s, target <= " << format ("%.0f", convolutionTarget)
            << " ms/s: " << (conv <= convolutionTarget ? "met" : "NOT met") << "\n";
}
} // namespace marvok::bench
