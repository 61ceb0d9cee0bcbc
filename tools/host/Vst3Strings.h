#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ftypes.h>

namespace marvok::host
{
// VST3 strings are NUL-terminated UTF-16 (String128 and friends).
inline juce::String fromVst (const Steinberg::char16* text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// 8-bit records are fixed-size arrays that need not be terminated when full.
template <size_t N>
juce::String fromVst (const Steinberg::char8 (&text)[N])
{
    return juce::String::fromUTF8 (text, (int) strnlen (text, N));
}
} // namespace marvok::host
