/*
 * Carries out the subcommands of marvok-host and prints their results. runCommand picks the
 * handler by the first argument, and the handlers for render, state and riff parse their own
 * options, resolve paths against the current directory and do the work in order, stopping at the
 * first error. Failures pass through fail, which gives exit code 1, while an unrecognised command
 * gives 2. Results go to one stream and errors to another, both supplied by the caller.
 */
#include "host/Commands.h"
#include "host/HostState.h"
#include "host/HostedPlugin.h"
#include "host/Options.h"
#include "host/OutputFile.h"
#include "host/Render.h"
#include "host/Riff.h"
#include "host/Vst3Plugin.h"

#include <iomanip>

namespace marvok::host
{
namespace
{
// The text is inserted as one std::string, so setw pads it as a whole in the tables below. The
// width counts UTF-8 bytes, so names with accented letters are padded by less.
std::ostream& operator<< (std::ostream& s, const juce::String& text) { return s << text.toStdString(); }

juce::String quoted (const juce::String& s) { return "\"" + s + "\""; }

// Class IDs read as the four 32-bit words in byte order, the layout the SDK uses off Windows.
juce::String asFuidText (const std::array<std::uint8_t, 16>& cid)
{
    juce::String hex;
    for (size_t i = 0; i < cid.size(); ++i)
    {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            hex << "-";
        // Padding keeps two digits for every byte, so 10 is written as 0A and not as A.
        hex << juce::String::toHexString ((int) cid[i]).paddedLeft ('0', 2).toUpperCase();
    }
    return hex;
}

void printClass (std::ostream& out, int index, const ClassRecord& c)
{
    out << "  class " << index << ": " << quoted (c.name) << "\n"
        << "    category       " << c.category << "\n"
        << "    cid            " << toHexBytes (c.cid) << "  (" << asFuidText (c.cid) << ")\n"
        << "    cardinality    " << c.cardinality << " (0x" << juce::String::toHexString (c.cardinality).toUpperCase()
        << ")\n"
        << "    classFlags     " << (int) c.classFlags << "\n"
        << "    subCategories  " << c.subCategories << "\n"
        << "    vendor         " << c.vendor << "\n"
        << "    version        " << c.version << "\n"
        << "    sdkVersion     " << c.sdkVersion << "\n";
    // The wide fields are printed only when the class record says it has them.
    if (!c.hasUnicode)
        out << "    unicode        not offered\n";
    else
        out << "    unicode        " << quoted (c.nameW) << ", " << c.categoryW << ", " << c.subCategoriesW << ", "
            << c.vendorW << ", " << c.versionW << ", " << c.sdkVersionW << ", flags " << (int) c.classFlagsW << "\n";
}

// Tests each bit on its own, so one parameter can have several names, such as "automatable,list".
// Bits not tested here are left out, and no matching bit gives an empty string.
juce::String flagNames (Steinberg::int32 flags)
{
    using Info = Steinberg::Vst::ParameterInfo;
    juce::StringArray names;
    if (flags & Info::kCanAutomate)
        names.add ("automatable");
    if (flags & Info::kIsReadOnly)
        names.add ("read-only");
    if (flags & Info::kIsBypass)
        names.add ("bypass");
    if (flags & Info::kIsProgramChange)
        names.add ("program-change");
    if (flags & Info::kIsList)
        names.add ("list");
    if (flags & Info::kIsHidden)
        names.add ("hidden");
    return names.joinIntoString (",");
}

void printParameters (std::ostream& out, const std::vector<ParameterRecord>& params)
{
    out << "Parameters (" << (int) params.size() << ", host order):\n"
        << "   #  id          name              range                 steps  default                 unit  flags\n";
    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto& p = params[i];
        const auto range = p.minText + " .. " + p.maxText;
        const auto def = p.defaultText + " (" + juce::String (p.defaultNormalised, 6) + ")";
        // A width applies only to the next item, so it is set again for every column. Longer text
        // is not cut but pushes the rest of its row to the right. The row ends by going back to
        // right alignment, which the index of the next row relies on.
        out << std::setw (4) << i << "  " << std::left << std::setw (10) << juce::String (p.id) << "  "
            << std::setw (16) << p.title << "  " << std::setw (20) << range << "  " << std::setw (5) << p.stepCount
            << "  " << std::setw (22) << def << "  " << std::setw (4) << p.units << "  " << flagNames (p.flags)
            << std::right << "\n";
    }
}

// Reports on the finished output buffer, with the time and latency taken from the render result.
// For example, 8 s of audio processed in 0.04 s is shown as 40 ms and 200 times real time.
void printRenderSummary (std::ostream& out, const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate,
                         int block, const RenderResult& r)
{
    const auto audioSeconds = buffer.getNumSamples() / rate;
    out << std::fixed << std::setprecision (2) << "output:     " << file.getFullPathName() << " ("
        << buffer.getNumChannels() << " ch, " << juce::roundToInt (rate) << " Hz, " << buffer.getNumSamples()
        << " frames, " << audioSeconds << " s, block " << block << ")\n"
        << "peak:       " << peakDecibels (buffer) << " dBFS\n"
        << "rms:        " << rmsDecibels (buffer) << " dBFS\n"
        << "latency:    " << r.latency << " samples (compensated)\n"
        << "processing: " << r.seconds * 1000.0 << " ms (" << (r.seconds > 0 ? audioSeconds / r.seconds : 0.0)
        << "x real time)\n";
    // Ends the fixed notation, so numbers printed later on this stream are not forced into it.
    out.unsetf (std::ios::floatfield);
}

// Returns the exit code, so that a handler can report and leave in a single statement.
int fail (std::ostream& err, const juce::String& message)
{
    err << "marvok-host: " << message << "\n";
    return 1;
}

// Loads the plug-in and applies --program then every --set, in command-line order.
std::unique_ptr<juce::AudioPluginInstance> loadConfigured (const juce::File& bundle, Options& o, double rate, int block,
                                                           juce::String& error)
{
    // The program comes before the settings because selecting one can change parameter values, and
    // a --set has to win over the program. Any failure returns null with the reason in error, and
    // the plug-in loaded so far is destroyed.
    auto plugin = loadHostedPlugin (bundle, rate, block, error);
    if (plugin == nullptr)
        return {};
    if (o.has ("program"))
    {
        const auto program = o.number ("program", 0, 1000);
        if (!program || !selectProgram (*plugin, (int) *program, error))
        {
            // An empty program means the option itself was not valid, and the reason is in
            // o.error. Otherwise selectProgram failed and has already filled in error.
            error = program ? error : o.error;
            return {};
        }
    }
    // The order matters when one parameter is set twice: the later value is applied last.
    for (auto& s : o.settings)
        if (!applySetting (*plugin, s, error))
            return {};
    return plugin;
}
} // namespace

// Printed by runCommand for an unknown command, and used as the error message when a handler finds
// the wrong number of arguments.
const char* usage()
{
    return "usage:\n"
           "  marvok-host info BUNDLE\n"
           "  marvok-host render BUNDLE IN.wav OUT.wav [--program N] [--set id=value]... [--rate R] [--block N]\n"
           "  marvok-host state BUNDLE save FILE [--program N] [--set id=value]...\n"
           "  marvok-host state BUNDLE load FILE [--save-again OUT]\n"
           "  marvok-host snapshot BUNDLE OUT.png\n"
           "  marvok-host riff OUT.wav [--rate R] [--seconds S]\n";
}

// Uses the VST3 module directly instead of the hosted plug-in that the other commands load, since
// it lists the factory and class records as well as the component.
int runInfo (const juce::File& bundle, std::ostream& out, std::ostream& err)
{
    juce::String error;
    // Declared before the plug-in made from it, so it is destroyed after the plug-in and the
    // library outlasts the object.
    auto module = Vst3Module::open (bundle, error);
    if (module == nullptr)
        return fail (err, error);

    const auto factory = module->readFactoryRecord();
    const auto classes = module->readClassRecords();
    out << "Module:  " << Vst3Module::sharedObjectFor (bundle).getFullPathName() << "\n"
        << "Factory: vendor " << quoted (factory.vendor) << ", url " << quoted (factory.url) << ", email "
        << quoted (factory.email) << ", flags " << factory.flags << "\n"
        << "Classes: " << (int) classes.size() << "\n";
    for (size_t i = 0; i < classes.size(); ++i)
        printClass (out, (int) i, classes[i]);

    // The factory and the classes are already printed by now, so they can still be read when the
    // component cannot be created.
    auto plugin = Vst3Plugin::create (*module, error);
    if (plugin == nullptr)
        return fail (err, error);

    out << "Audio buses:\n";
    for (auto& b : plugin->readAudioBuses())
        out << "  " << (b.isInput ? "input  " : "output ") << quoted (b.name) << ", " << b.channels << " channels, "
            << (b.active ? "active" : "inactive") << "\n";
    const auto events = plugin->countEventBuses();
    out << "Event buses: " << (events == 0 ? juce::String ("none") : juce::String (events)) << "\n";

    printParameters (out, plugin->readParameters());

    const auto lists = plugin->readProgramLists();
    if (lists.empty())
        out << "Programs: none\n";
    for (auto& list : lists)
    {
        out << "Programs: list " << quoted (list.name) << ", " << list.programs.size() << " programs\n";
        for (int k = 0; k < list.programs.size(); ++k)
            out << "  " << k << "  " << list.programs[k] << "\n";
    }

    // Latency is counted in samples and may change with the rate, so it is asked for at three
    // common rates with the same block size.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        out << "Latency: " << plugin->readLatency (rate, 512) << " samples at " << (int) rate << " Hz\n";
    return 0;
}

int runRender (const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    auto o = Options::parse (args, { "program", "set", "rate", "block" });
    // A parsing error takes precedence over the usage text, which appears when the options were
    // fine but the number of paths was not.
    if (o.error.isNotEmpty() || o.positional.size() != 3)
        return fail (err, o.error.isNotEmpty() ? o.error : juce::String (usage()));

    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[0]));
    const auto inFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[1]);
    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[2]);

    juce::AudioBuffer<float> input;
    double rate = 0;
    juce::String error;
    // Fills in rate from the file, so the file has to be read before --rate is looked at.
    if (!readWav (inFile, input, rate, error))
        return fail (err, error);

    double blockSize = 512;
    // The variables go in holding their defaults, the file's rate and 512, and an option given on
    // the command line replaces them. The samples themselves are not converted here: input read
    // from a 48000 Hz file is passed on unchanged with the new rate.
    if (!o.readNumber ("rate", 8000, 768000, rate) || !o.readNumber ("block", 1, 65536, blockSize))
        return fail (err, o.error);
    // Options are read as double, so a fraction is dropped here: 256.5 becomes 256. The lower
    // limit of 1 keeps the result above zero.
    const auto block = (int) blockSize;

    auto plugin = loadConfigured (bundle, o, rate, block, error);
    if (plugin == nullptr)
        return fail (err, error);

    const auto result = renderThrough (*plugin, input, rate, block);
    // The output file is written only after the whole render is done, so a plug-in that fails to
    // load leaves it untouched.
    if (!writeWav (outFile, result.output, rate, error))
        return fail (err, error);
    printRenderSummary (out, outFile, result.output, rate, block, result);
    return 0;
}

int runState (const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    auto o = Options::parse (args, { "program", "set", "save-again" });
    // The number of paths is tested before the word in the middle, which must be exactly save or
    // load.
    if (o.error.isNotEmpty() || o.positional.size() != 3
        || !juce::StringArray { "save", "load" }.contains (o.positional[1]))
        return fail (err, o.error.isNotEmpty() ? o.error : juce::String (usage()));

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto bundle = cwd.getChildFile (o.positional[0]);
    const auto file = cwd.getChildFile (o.positional[2]);
    juce::String error;

    if (o.positional[1] == "save")
    {
        // State is saved without rendering any audio, so the rate and block size are fixed values
        // and not options.
        auto plugin = loadConfigured (bundle, o, 48000, 512, error);
        if (plugin == nullptr)
            return fail (err, error);
        const auto state = getComponentState (*plugin);
        // An empty block counts as a failure, so no empty state file is written.
        if (state.isEmpty())
            return fail (err, "could not save the component state to " + file.getFullPathName());
        if (!writeOutputFile (file, state, error))
            return fail (err, error);
        out << "saved " << (int) state.getSize() << " bytes of component state to " << file.getFullPathName() << "\n";
        return 0;
    }

    juce::MemoryBlock state;
    // Read before the plug-in is loaded, so a wrong path is reported without that work. An empty
    // file is refused in the same way as a missing one.
    if (!file.loadFileAsData (state) || state.isEmpty())
        return fail (err, "cannot read " + file.getFullPathName());
    // Loaded without --program or --set, so the values listed below are those the plug-in holds
    // after restoring the file.
    auto plugin = loadHostedPlugin (bundle, 48000, 512, error);
    if (plugin == nullptr)
        return fail (err, error);
    setComponentState (*plugin, state);

    out << "restored " << (int) state.getSize() << " bytes from " << file.getFullPathName() << "\n";
    for (auto* p : plugin->getParameters())
        out << "  " << std::left << std::setw (16) << p->getName (64) << std::right << " = " << describeValue (*p)
            << "\n";

    if (o.has ("save-again"))
    {
        // Takes the state back from the plug-in just restored and compares it byte for byte with
        // the file. A difference is only reported, and the exit code is still 0.
        const auto again = getComponentState (*plugin);
        const auto copy = cwd.getChildFile (o.single["save-again"]);
        if (!writeOutputFile (copy, again, error))
            return fail (err, error);
        out << "saved again to " << copy.getFullPathName() << ": "
            << (again == state ? "identical to the loaded state" : "differs from the loaded state") << "\n";
    }
    return 0;
}

int runRiff (const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    auto o = Options::parse (args, { "rate", "seconds" });
    if (o.error.isNotEmpty() || o.positional.size() != 1)
        return fail (err, o.error.isNotEmpty() ? o.error : juce::String (usage()));

    // These are the values used when the options are absent; the limits allow 0.01 s to 10
    // minutes.
    double rate = 48000, seconds = 8;
    if (!o.readNumber ("rate", 8000, 768000, rate) || !o.readNumber ("seconds", 0.01, 600, seconds))
        return fail (err, o.error);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.positional[0]);
    const auto riff = synthesiseRiff (rate, seconds);
    juce::String error;
    if (!writeWav (file, riff, rate, error))
        return fail (err, error);
    out << "riff:       " << file.getFullPathName() << " (" << riff.getNumChannels() << " ch, " << (int) rate << " Hz, "
        << riff.getNumSamples() << " frames)\n";
    return 0;
}

int runCommand (const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    // Indexing an empty StringArray gives an empty string, so a call without arguments matches no
    // command and ends at the usage text.
    const auto command = args[0];
    juce::StringArray rest (args);
    rest.remove (0);

    // info takes no options, so its single argument is counted here; any other number falls
    // through to the usage text and exit code 2. The commands below check their own arguments.
    if (command == "info" && rest.size() == 1)
        return runInfo (juce::File::getCurrentWorkingDirectory().getChildFile (rest[0]), out, err);
    if (command == "render")
        return runRender (rest, out, err);
    if (command == "state")
        return runState (rest, out, err);
    if (command == "snapshot")
        return runSnapshot (rest, out, err);
    if (command == "riff")
        return runRiff (rest, out, err);

    err << usage();
    return 2;
}
} // namespace marvok::host
