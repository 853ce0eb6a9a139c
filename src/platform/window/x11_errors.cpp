#include "platform/window/x11_errors.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace trafoc {
namespace {

using ErrorHandler = int (*)(::Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previousHandler = nullptr;

int ignoringGoneWindows(::Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void ignoreEventsSentToGoneWindows() {
    // The library SDL loads itself (the same one: it stays loaded from here on). The program is
    // not linked with it, so that it starts on a desktop without X11 too.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib == nullptr) return;
    auto set = reinterpret_cast<SetErrorHandler>(::dlsym(xlib, "XSetErrorHandler"));
    if (set == nullptr) return;
    const ErrorHandler before = set(&ignoringGoneWindows);
    if (before != &ignoringGoneWindows) previousHandler = before;
}

}  // namespace trafoc
#else
namespace trafoc {
void ignoreEventsSentToGoneWindows() {}
}  // namespace trafoc
#endif
