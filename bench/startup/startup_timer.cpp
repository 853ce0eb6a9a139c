// Wall-clock cost of starting two commands, measured in turns: A, B, A, B, ... so that a change of
// the machine's load meets both alike. Each run is one posix_spawn and one waitpid, with standard
// input from /dev/null and standard output and error into /dev/null; the time runs from just
// before the spawn to the end of the wait.
//
//   startup_timer RUNS COMMAND_A... -- COMMAND_B...
//
// Prints the median, the lowest and the highest time of each in microseconds, and the ratio of
// the medians (A over B). A run that fails to start or ends with a status other than 0 stops the
// measurement with a one-line message and status 1: a command that fails would be timed as fast.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::vector<char*> argv;  // ends with nullptr
    std::string text;         // for messages
};

// The time of one run in microseconds, or nothing when the command could not start or failed.
std::optional<double> timeOneRun(const Command& command, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, command.argv[0], &actions, nullptr, command.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = command.text + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = command.text + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = command.text + ": did not end with status 0";
        return std::nullopt;
    }
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    if (times.size() % 2 == 1) return times[middle];
    return (times[middle - 1] + times[middle]) / 2;
}

void report(const char* label, const Command& command, const std::vector<double>& times) {
    std::printf("%s median %8.1f us  (lowest %.1f, highest %.1f)  %s\n", label, median(times),
                *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), command.text.c_str());
}

int usage() {
    std::fputs("usage: startup_timer RUNS COMMAND_A... -- COMMAND_B...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return usage();
    const std::string_view runsText = argv[1];
    int runs = 0;
    const auto [rest, parseError] =
        std::from_chars(runsText.data(), runsText.data() + runsText.size(), runs);
    if (parseError != std::errc() || rest != runsText.data() + runsText.size() || runs < 1) {
        std::fputs("startup_timer: RUNS must be a whole number from 1 up\n", stderr);
        return 2;
    }
    Command commands[2];
    int which = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--" && which == 0) {
            which = 1;
            continue;
        }
        Command& command = commands[which];
        command.argv.push_back(argv[i]);
        if (!command.text.empty()) command.text += ' ';
        command.text += argv[i];
    }
    if (commands[0].argv.empty() || commands[1].argv.empty()) return usage();
    for (Command& command : commands) command.argv.push_back(nullptr);

    std::vector<double> times[2];
    std::string error;
    for (int run = 0; run < runs; ++run) {
        for (int c = 0; c < 2; ++c) {
            const auto time = timeOneRun(commands[c], error);
            if (!time) {
                std::fprintf(stderr, "startup_timer: %s\n", error.c_str());
                return 1;
            }
            times[c].push_back(*time);
        }
    }
    report("A", commands[0], times[0]);
    report("B", commands[1], times[1]);
    std::printf("runs %d each, ratio of the medians A/B %.3f\n", runs,
                median(times[0]) / median(times[1]));
    return 0;
}
