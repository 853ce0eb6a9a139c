#pragma once
// The signals that end the program (Ctrl-C, SIGTERM, SIGHUP). Their handler only notes the
// signal; the code that waits (the terminal's key loop, the printer sinks) looks at the note and
// throws Terminated, so the terminal is given back by ordinary unwinding, never from a handler.

#include <exception>

namespace trafoc {

class Terminated : public std::exception {
  public:
    explicit Terminated(int signal) : signal_(signal) {}
    const char* what() const noexcept override { return "ended by a signal"; }
    int signal() const { return signal_; }
    // The exit status of a program ended by the signal: 128 + its number.
    int exitStatus() const { return 128 + signal_; }

  private:
    int signal_;
};

// Installs the noting handler for SIGINT, SIGTERM and SIGHUP (a signal that was ignored when
// the program started, as under nohup, stays ignored) and ignores SIGPIPE. Safe to call more
// than once.
void installSignalHandlers();

// Ignores SIGPIPE: a reader that goes away gives EPIPE to the writer instead of ending it.
void ignoreBrokenPipe();

// The signal noted since start-up, or 0.
int pendingSignal();

// Throws Terminated when a signal has been noted.
void throwIfTerminated();

}  // namespace trafoc
