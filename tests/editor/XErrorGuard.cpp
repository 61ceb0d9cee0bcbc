// Under a bare Xvfb there is no window manager, so some of the window-manager atoms JUCE names
// do not exist, and Xlib's default error handler ends the process on the first request that uses
// one (an alert or menu window being shown). JUCE installs its own forgiving handler only in
// stand-alone applications, so this test binary installs one before any window opens.
//
// Xlib is reached through dlopen, as JUCE itself reaches it, so the binary needs no link to it.
#include <X11/Xlib.h>

#include <dlfcn.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }

struct XErrorGuard
{
    XErrorGuard()
    {
        if (auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
            if (auto* setHandler =
                    reinterpret_cast<XErrorHandler (*) (XErrorHandler)> (dlsym (xlib, "XSetErrorHandler")))
                setHandler (ignoreXError);
    }
};

const XErrorGuard guard;
} // namespace
