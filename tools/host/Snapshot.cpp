#include "host/Commands.h"
#include "host/HostedPlugin.h"
#include "host/Options.h"
#include "host/OutputFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace marvok::host
{
namespace
{
std::ostream& operator<< (std::ostream& s, const juce::String& text) { return s << text.toStdString(); }

// The plug-in draws into its own X window embedded in ours, which JUCE's component snapshot
// cannot see, so the picture is read back from the X server.
// Without a window manager (a bare Xvfb) some of JUCE's window-manager atoms do not exist, and
// Xlib's default handler ends the process on the first request that names one. Those requests
// only decorate the window, so the errors are ignored while the snapshot is taken.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

juce::Image grabWindow (unsigned long window, int width, int height)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image image;
    if (auto* xImage = XGetImage (display, (Window) window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap))
    {
        image = juce::Image (juce::Image::RGB, width, height, false);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto p = XGetPixel (xImage, x, y);
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                           (juce::uint8) (p & 0xff)));
            }
        XDestroyImage (xImage);
    }
    XCloseDisplay (display);
    return image;
}
} // namespace

int runSnapshot (const juce::StringArray& args, std::ostream& out, std::ostream& err)
{
    auto o = Options::parse (args, {});
    if (o.error.isNotEmpty() || o.positional.size() != 2)
    {
        err << (o.error.isNotEmpty() ? o.error + "\n" : juce::String (usage()));
        return 1;
    }
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        err << "marvok-host: snapshot needs a display (run it under xvfb-run)\n";
        return 1;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::String error;
    auto plugin = loadHostedPlugin (cwd.getChildFile (o.positional[0]), 48000, 512, error);
    if (plugin == nullptr)
    {
        err << "marvok-host: " << error << "\n";
        return 1;
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    if (editor == nullptr)
    {
        err << "marvok-host: the plug-in offers no editor\n";
        return 1;
    }

    XSetErrorHandler (ignoreXError);
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    // Give the plug-in's window time to be mapped and painted through the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

    auto* peer = editor->getPeer();
    const auto image = peer != nullptr ? grabWindow ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(),
                                                     editor->getWidth(), editor->getHeight())
                                       : juce::Image();
    editor.reset();

    const auto file = cwd.getChildFile (o.positional[1]);
    juce::PNGImageFormat png;
    juce::MemoryOutputStream encoded;
    if (! image.isValid() || ! png.writeImageToStream (image, encoded))
    {
        err << "marvok-host: could not capture the editor into " << file.getFullPathName() << "\n";
        return 1;
    }
    if (! writeOutputFile (file, encoded.getMemoryBlock(), error))
    {
        err << "marvok-host: " << error << "\n";
        return 1;
    }
    out << "snapshot:   " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
} // namespace marvok::host
