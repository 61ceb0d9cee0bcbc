/*
 * Presents a juce::MemoryBlock as a reference-counted VST3 stream. A stream built from a block
 * serves existing bytes, while an empty one collects what a plug-in writes, to be fetched through
 * getData. A single position is kept for the whole stream.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ibstream.h>

#include <atomic>

namespace marvok::host
{
// An IBStream over a memory block: what a host hands to IComponent::getState and setState.
class BlockStream final : public Steinberg::IBStream
{
public:
    BlockStream() = default;
    // Works on its own copy of the block, starting at position 0.
    explicit BlockStream (const juce::MemoryBlock& initial) : data (initial) {}
    virtual ~BlockStream() = default;

    // The reference is valid only while the stream exists; copy the block to keep it longer.
    const juce::MemoryBlock& getData() const noexcept { return data; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queryIid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++refCount; }
    Steinberg::uint32 PLUGIN_API release() override;

private:
    juce::MemoryBlock data;
    Steinberg::int64 position = 0;
    // Starts at 1 because whoever creates the stream already holds a reference.
    std::atomic<int> refCount { 1 };

    JUCE_DECLARE_NON_COPYABLE (BlockStream)
};
} // namespace marvok::host
