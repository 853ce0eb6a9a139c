#pragma once
// What a subcommand gives back (its exit status and its last word) and the one writer of what
// the command line says on standard error: each message one line after the program's name and
// the subcommand ("trafoc calc: ..."), every control character in it shown as '?'.

#include <ostream>
#include <string>
#include <string_view>

#include "commands/exit_status.h"
#include "console/message_text.h"

namespace trafoc {

struct CommandResult {
    int status = kStatusFits;
    std::string message;  // one line without the program's name; empty: nothing to say
};

class CommandVoice {
  public:
    // `command` the subcommand the messages are of, empty for the program itself; `program` the
    // program that speaks (a helper has its own name).
    explicit CommandVoice(std::ostream& err, std::string_view command = {},
                          std::string_view program = "trafoc")
        : err_(err),
          prefix_(std::string(program) + (command.empty() ? "" : " " + std::string(command)) +
                  ": ") {}

    // One line of the subcommand on standard error.
    void tell(std::string_view message) const {
        err_ << prefix_ << withoutControls(message) << '\n';
    }

    // The result's message, when it has one, and its status.
    int finish(const CommandResult& result) const {
        if (!result.message.empty()) tell(result.message);
        return result.status;
    }

    // Standard error itself and the words a message begins with, for a line that is rewritten
    // in place (the search's progress).
    std::ostream& stream() const { return err_; }
    const std::string& prefix() const { return prefix_; }

  private:
    std::ostream& err_;
    std::string prefix_;
};

}  // namespace trafoc
