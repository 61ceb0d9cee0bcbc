/*
 * Gives a growable memory block the behaviour of a file: reads, writes and seeks share one
 * position, which reads and writes move forward. Because of that, a caller that has written a
 * state must seek back before reading it. Lifetime follows the reference count, which
 * queryInterface raises and release lowers.
 */
#include "host/BlockStream.h"

namespace marvok::host
{
using namespace Steinberg;

tresult PLUGIN_API BlockStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || buffer == nullptr)
        return kInvalidArgument;

    const auto available = juce::jmax ((int64) 0, (int64) data.getSize() - position);
    // A short read still succeeds: at position 8 of a 10-byte block, a request for 4 gives 2. At
    // or past the end it gives 0.
    const auto n = (int32) juce::jmin ((int64) numBytes, available);
    if (n > 0)
        std::memcpy (buffer, static_cast<const char*> (data.getData()) + position, (size_t) n);
    position += n;
    if (numBytesRead != nullptr)
        *numBytesRead = n;
    return kResultOk;
}

tresult PLUGIN_API BlockStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || buffer == nullptr)
        return kInvalidArgument;

    const auto end = (size_t) (position + numBytes);
    // Growing clears the new bytes, so a gap left by seeking past the end reads as zeros.
    if (end > data.getSize())
        data.setSize (end, true);
    data.copyFrom (buffer, (size_t) position, (size_t) numBytes);
    position += numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API BlockStream::seek (int64 pos, int32 mode, int64* result)
{
    const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) data.getSize();
    // An unknown mode has fallen through to the end-of-data base above and is turned away here,
    // before position changes.
    if (mode < kIBSeekSet || mode > kIBSeekEnd || base + pos < 0)
        return kInvalidArgument;
    position = base + pos;
    if (result != nullptr)
        *result = position;
    return kResultOk;
}

tresult PLUGIN_API BlockStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultOk;
}

tresult PLUGIN_API BlockStream::queryInterface (const TUID queryIid, void** obj)
{
    if (FUnknownPrivate::iidEqual (queryIid, FUnknown::iid) || FUnknownPrivate::iidEqual (queryIid, IBStream::iid))
    {
        addRef();
        *obj = static_cast<IBStream*> (this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API BlockStream::release()
{
    // The count is kept in a local because the member is gone after the delete.
    const auto remaining = --refCount;
    if (remaining == 0)
        delete this;
    return (uint32) remaining;
}
} // namespace marvok::host
