/*
 * Loads a plug-in, opens its editor as a real desktop window, grabs that window's pixels and
 * writes them as a PNG. The two positional arguments are the plug-in and the image path, both
 * resolved against the working directory. Each step that fails reports to err and returns 1, and 0
 * is returned only once the image has been written.
 */
#include "host/Commands.h"
#include "host/HostedPlugin.h"
#include "host/Options.h"
#include "host/OutputFile.h"
#include "host/WindowGrab.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marvok::host
{
namespace
{
std::ostream& operator<< (std::ostream& s, const juce::String& text) { return s << text.toStdString(); }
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

    // The caller owns the editor. It is declared after the plug-in, so on an early return it is
    // destroyed first, as an editor must be.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    if (editor == nullptr)
    {
        err << "marvok-host: the plug-in offers no editor\n";
        return 1;
    }

    // Must come before addToDesktop: on X11 it installs the handler that ignores errors raised
    // while the window is created.
    prepareWindowGrab();
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    // Give the plug-in's window time to be mapped and painted through the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

    // Without a native window the image stays invalid, which the check before encoding turns into
    // an error.
    auto* peer = editor->getPeer();
    const auto image = peer != nullptr
                           ? grabNativeWindow (peer->getNativeHandle(), editor->getWidth(), editor->getHeight())
                           : juce::Image();
    // The picture has been taken by now, so the window can close before the encoding starts.
    editor.reset();

    const auto file = cwd.getChildFile (o.positional[1]);
    juce::PNGImageFormat png;
    juce::MemoryOutputStream encoded;
    if (!image.isValid() || !png.writeImageToStream (image, encoded))
    {
        err << "marvok-host: could not capture the editor into " << file.getFullPathName() << "\n";
        return 1;
    }
    if (!writeOutputFile (file, encoded.getMemoryBlock(), error))
    {
        err << "marvok-host: " << error << "\n";
        return 1;
    }
    out << "snapshot:   " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
} // namespace marvok::host
