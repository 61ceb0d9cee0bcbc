/*
 * Splits a command line into positional arguments and named values, then reads numbers from those
 * values on request. Parsing stops at the first unknown or incomplete option and leaves the reason
 * in the error text, so callers check that before using the rest.
 */
#include "host/Options.h"

namespace marvok::host
{
Options Options::parse (const juce::StringArray& args, const juce::StringArray& known)
{
    Options o;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        if (!a.startsWith ("--"))
        {
            o.positional.add (a);
            continue;
        }
        const auto name = a.substring (2);
        if (!known.contains (name))
        {
            o.error = "unknown option " + a;
            return o;
        }
        if (i + 1 >= args.size())
        {
            o.error = a + " needs a value";
            return o;
        }
        // The next argument is taken as the value whatever it looks like, so a negative number
        // such as -6 works.
        const auto value = args[++i];
        if (name == "set")
            o.settings.add (value);
        else
            o.single.set (name, value);
    }
    return o;
}

std::optional<double> Options::number (const juce::String& name, double low, double high)
{
    // An absent option reads as empty text and is refused below, which is why readNumber asks has
    // first.
    const auto text = single[name].trim();
    const auto value = text.getDoubleValue();
    if (text.isEmpty() || !text.containsOnly ("0123456789.-+eE") || value < low || value > high)
    {
        error = "--" + name + " must be a number from " + juce::String (low) + " to " + juce::String (high);
        return {};
    }
    return value;
}

bool Options::readNumber (const juce::String& name, double low, double high, double& target)
{
    if (!has (name))
        return true;
    const auto value = number (name, low, high);
    if (value)
        target = *value;
    return value.has_value();
}
} // namespace marvok::host
