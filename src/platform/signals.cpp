#include "platform/signals.h"

#include <csignal>

namespace trafoc {
namespace {

volatile std::sig_atomic_t noted = 0;

extern "C" void noteSignal(int signal) {
    if (noted == 0) noted = signal;
}

void handle(int signal) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns with EINTR and sees the note
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installSignalHandlers() {
    handle(SIGINT);
    handle(SIGTERM);
    handle(SIGHUP);
    ignoreBrokenPipe();
}

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

int pendingSignal() { return noted; }

void throwIfTerminated() {
    if (const int signal = noted; signal != 0) throw Terminated(signal);
}

}  // namespace trafoc
