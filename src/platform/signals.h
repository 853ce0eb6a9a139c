#pragma once
// The signals that end the program. Every signal whose default action ends a process (Ctrl-C,
// SIGTERM, SIGHUP, Ctrl-\, SIGUSR1, ...) only gets noted by its handler; the code that waits
// (the terminal's key loop, the scripted keyboard, the key file and the printer sinks) looks at
// the note and throws Terminated, so the terminal is given back and the printer command ended by
// ordinary unwinding, never from a handler. The program then ends by that same signal.
//
// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) cannot unwind: while the terminal shows the
// dialogue its handler puts back the terminal settings saved before the dialogue started and
// writes the terminal's reset sequences prepared in advance, with async-signal-safe calls only,
// and then the crash takes its default action.

#include <sys/types.h>
#include <termios.h>

#include <exception>
#include <string_view>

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

// Installs the noting handler for every ending signal (a signal that was ignored when the
// program started, as under nohup, stays ignored). SIGPIPE that the program's own write to a
// closed pipe raises is not an ending signal: that write fails with EPIPE and is handled
// where it was made; a SIGPIPE sent by another process ends the program like the others.
// Safe to call more than once.
void installSignalHandlers();

// Makes SIGPIPE harmless to the program's own writes (they fail with EPIPE) when nothing else
// has been set up for it: ignores it while it has its default action.
void ignoreBrokenPipe();

// The signal noted since start-up, or 0.
int pendingSignal();

// Throws Terminated when a signal has been noted.
void throwIfTerminated();

// Ends the process after an ending signal, once everything was given back: Ctrl-C, SIGTERM and
// SIGHUP with exit status 128 + signal; every other signal by raising it again with its default
// action, so that the caller sees the signal (and a core where it makes one). A signal that was
// ignored when the program started (SIGHUP under nohup, for a terminal that went away) is not
// raised either: exit status 128 + signal. Standard output and error are flushed first.
[[noreturn]] void endBySignal(int signal);

// While the terminal shows the dialogue: a crash restores `settings` on `fd` and writes
// `resetSequence` (at most 1 KiB) to `outputFd` before it takes its default action.
void armCrashRestore(int fd, const termios& settings, int outputFd, std::string_view resetSequence);
// The terminal has been given back: crashes take their default action directly again.
void disarmCrashRestore();

// Temporary files that must not outlive the process: an ending signal or a crash removes those
// still listed before the process ends (with async-signal-safe calls only). noteTemporaryFile
// lists `path` and returns its slot, or -1 when the list is full (the file is then removed only
// by the code that made it); forgetTemporaryFile(slot) takes it off the list (-1: nothing).
int noteTemporaryFile(const char* path);
void forgetTemporaryFile(int slot);
// Removes every listed temporary file. Async-signal-safe.
void removeTemporaryFiles();
// For a program that notes no signals (the helpers; calc, search, sweep and the other
// subcommands but the dialogue): SIGINT, SIGTERM and SIGHUP, while they have their default
// action, end the listed helpers, remove the listed temporary files and then end the process by
// that signal. Safe to call more than once.
void removeTemporaryFilesOnSignal();

// Helper processes this program started and waits for (helper_runner.h): an ending signal ends
// them as well (SIGTERM, and SIGKILL for one that has not ended two seconds later) and waits for
// them before the program ends, so that nothing a helper writes appears after the program's
// end. noteHelperProcess lists `pid` and returns its slot (-1: the list is full);
// forgetHelperProcess(slot) takes it off the list once it has been waited for.
int noteHelperProcess(pid_t pid);
void forgetHelperProcess(int slot);
// Ends every listed helper and waits for it, as an ending signal does. Async-signal-safe.
void endHelperProcesses();

}  // namespace trafoc
