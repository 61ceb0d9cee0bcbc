#include "host/WindowGrab.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace marvok::host
{
#if JUCE_WINDOWS
void prepareWindowGrab() {}

juce::Image grabNativeWindow (void* nativeHandle, int width, int height)
{
    // The plug-in's window is a child of ours, which a window DC clips away: the picture is
    // taken from the screen where our window's client area lies.
    auto* window = (HWND) nativeHandle;
    POINT origin {};
    ClientToScreen (window, &origin);
    auto* windowDC = GetDC (nullptr);
    if (windowDC == nullptr)
        return {};

    auto* memoryDC = CreateCompatibleDC (windowDC);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    auto* bitmap = CreateDIBSection (windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);

    juce::Image image;
    if (bitmap != nullptr && bits != nullptr)
    {
        auto* previous = SelectObject (memoryDC, bitmap);
        if (BitBlt (memoryDC, 0, 0, width, height, windowDC, origin.x, origin.y, SRCCOPY))
        {
            image = juce::Image (juce::Image::RGB, width, height, false);
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            const auto* rows = static_cast<const juce::uint32*> (bits);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.setPixelColour (x, y, juce::Colour (rows[y * width + x]).withAlpha ((juce::uint8) 0xff));
        }
        SelectObject (memoryDC, previous);
        DeleteObject (bitmap);
    }
    DeleteDC (memoryDC);
    ReleaseDC (nullptr, windowDC);
    return image;
}
#else
namespace
{
// Without a window manager (a bare Xvfb) some of JUCE's window-manager atoms do not exist, and
// Xlib's default handler ends the process on the first request that names one. Those requests
// only decorate the window, so the errors are ignored while the snapshot is taken.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void prepareWindowGrab() { XSetErrorHandler (ignoreXError); }

juce::Image grabNativeWindow (void* nativeHandle, int width, int height)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image image;
    const auto window = (Window) (juce::pointer_sized_uint) nativeHandle;
    if (auto* xImage = XGetImage (display, window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap))
    {
        image = juce::Image (juce::Image::RGB, width, height, false);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto p = XGetPixel (xImage, x, y);
                pixels.setPixelColour (x, y,
                                       juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                     (juce::uint8) (p & 0xff)));
            }
        XDestroyImage (xImage);
    }
    XCloseDisplay (display);
    return image;
}
#endif
} // namespace marvok::host
