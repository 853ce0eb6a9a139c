#include "platform/window/x11_errors.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include "console/message_text.h"
#include "platform/signals.h"

namespace trafoc {
namespace {

using ErrorHandler = int (*)(::Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using IoErrorHandler = int (*)(::Display*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using IoExitHandler = void (*)(::Display*, void*);
using SetIoExitHandler = void (*)(::Display*, IoExitHandler, void*);
using Sync = int (*)(::Display*, Bool);
using DisplayString = char* (*)(::Display*);

ErrorHandler previousHandler = nullptr;
std::atomic<bool> lost{false};
std::string lostName;          // the display that went away, set before `lost`
::Display* watched = nullptr;  // the connection that returns from a lost server

// The X library the program uses through SDL (the same one: it stays loaded from here on). The
// program is not linked with it, so that it starts on a desktop without X11 too.
void* xlib() {
    static void* library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    return library;
}

template <typename Function>
Function xlibFunction(const char* name) {
    void* library = xlib();
    return library != nullptr ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
}

int ignoringGoneWindows(::Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

// Called by Xlib when the connection fails (the server ended or was cut off).
int serverGone(::Display* display) {
    if (!lost.load()) {
        const auto name = xlibFunction<DisplayString>("XDisplayString");
        const char* text = name != nullptr && display != nullptr ? name(display) : nullptr;
        lostName = text != nullptr ? text : "";
        lost.store(true);
    }
    if (display != watched) {
        // Xlib would end the program after this with its own lines: one of ours instead.
        removeTemporaryFiles();
        complain("trafoc-window", lostDisplayLine());
        ::_exit(1);
    }
    return 0;
}

// Returning leaves the connection closed and every later call on it harmless.
void keepRunning(::Display*, void*) {}

}  // namespace

void ignoreEventsSentToGoneWindows() {
    auto set = xlibFunction<SetErrorHandler>("XSetErrorHandler");
    if (set == nullptr) return;
    const ErrorHandler before = set(&ignoringGoneWindows);
    if (before != &ignoringGoneWindows) previousHandler = before;
}

void watchForLostDisplay(void* display) {
    auto setHandler = xlibFunction<SetIoErrorHandler>("XSetIOErrorHandler");
    if (setHandler == nullptr) return;
    auto setExit = xlibFunction<SetIoExitHandler>("XSetIOErrorExitHandler");
    if (setExit != nullptr && display != nullptr) {
        watched = static_cast<::Display*>(display);
        setExit(watched, &keepRunning, nullptr);
    }
    setHandler(&serverGone);
}

bool displayLost() { return lost.load(); }

std::string lostDisplayLine() {
    return "the display " + (lostName.empty() ? std::string() : lostName + " ") +
           "went away; the window is gone";
}

void discardQueuedEvents(void* display) {
    auto sync = xlibFunction<Sync>("XSync");
    if (sync != nullptr && display != nullptr && !lost.load())
        sync(static_cast<::Display*>(display), True);
}

}  // namespace trafoc
#else
namespace trafoc {
void ignoreEventsSentToGoneWindows() {}
void watchForLostDisplay(void*) {}
bool displayLost() { return false; }
std::string lostDisplayLine() { return "the display went away; the window is gone"; }
void discardQueuedEvents(void*) {}
}  // namespace trafoc
#endif
