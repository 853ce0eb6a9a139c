/*
 * Turns the program's arguments into Options, or into one error message. parseCommandLine first
 * collects the raw value of each option, refusing unknown, repeated or incomplete ones, and only
 * then checks the values and converts them with parseKeyScript, parseDateTime and
 * parsePrinterTimeout. The first problem found ends the work, so an Options result has passed
 * every check. usageText builds the help text separately.
 */
#include "platform/command_line.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/clocks.h"
#include "platform/key_script.h"
#include "platform/printer_sinks.h"

namespace trafoc {
namespace {

// On failure fills `error` and returns nothing; an empty file is a success with an empty text.
std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
    if (path == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the key file '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read the key file '" + path + "'";
        return std::nullopt;
    }
    return text;
}

constexpr long long kLongestPrinterTimeoutMs = 3'600'000;

}  // namespace

// Counts in whole milliseconds, without floating point, so the decimals stay exact: "12.5" gives
// 12 * 1000 = 12000, then 5 * 100 = 500, in all 12500 ms.
std::optional<std::chrono::milliseconds> parsePrinterTimeout(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    auto digitsOnly = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Seven digits at most keep the sum far from overflow, whatever is typed; the true limit is
    // tested at the end. ".5" is refused because a digit must stand before the point.
    if (whole.empty() || whole.size() > 7 || !digitsOnly(whole)) return std::nullopt;
    // "5." and "0.0005" end here: a point needs one to three digits after it.
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 3))
        return std::nullopt;
    if (!digitsOnly(fraction)) return std::nullopt;
    long long ms = 0;
    for (char digit : whole) ms = ms * 10 + (digit - '0');
    ms *= 1000;
    // The first decimal is worth 100 ms, the next 10 and the third 1, so "0.05" gives 50.
    long long scale = 100;
    for (char digit : fraction) {
        ms += (digit - '0') * scale;
        scale /= 10;
    }
    // Tests the sum, so "0.000" fails as 0 and "3600.001" as 3600001.
    if (ms < 1 || ms > kLongestPrinterTimeoutMs) return std::nullopt;
    return std::chrono::milliseconds(ms);
}

std::variant<Options, CommandLineError> parseCommandLine(std::span<const std::string_view> args) {
    Options options;
    // An optional tells an option not given from one given with an empty value, as in --keys=.
    std::optional<std::string> keysText;  // from --keys
    std::optional<std::string> keysFile;  // from --keys-file
    std::optional<std::string> dump;
    std::optional<std::string> now;
    std::optional<std::string> printer;
    std::optional<std::string> printerTimeout;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Help outranks --version in either order. The loop goes on, so a wrong argument after
        // --help is still an error.
        if (arg == "--help" || arg == "-h") {
            options.action = Options::Action::Help;
            continue;
        }
        if (arg == "--version") {
            if (options.action != Options::Action::Help) options.action = Options::Action::Version;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string> value;
        // Only the first "=" splits, so --keys=a=b has the value a=b.
        if (const auto equals = arg.find('=');
            arg.starts_with("--") && equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            value = std::string(arg.substr(equals + 1));
        }
        // Points at the variable that belongs to the option, so that taking the value and refusing
        // a repeat are written once for all of them.
        std::optional<std::string>* slot = nullptr;
        if (name == "--keys")
            slot = &keysText;
        else if (name == "--keys-file")
            slot = &keysFile;
        else if (name == "--dump")
            slot = &dump;
        else if (name == "--now")
            slot = &now;
        else if (name == "--printer")
            slot = &printer;
        else if (name == "--printer-timeout")
            slot = &printerTimeout;
        if (slot == nullptr) {
            if (arg.starts_with("-"))
                return CommandLineError{"unknown option '" + std::string(arg) + "' (see --help)"};
            return CommandLineError{"unexpected argument '" + std::string(arg) + "' (see --help)"};
        }
        if (!value) {
            if (i + 1 == args.size())
                return CommandLineError{std::string(name) + " needs a value (see --help)"};
            // Takes the next argument whatever it looks like: --keys --help makes "--help" the key
            // text. The increment keeps the loop from reading it again as an option.
            value = std::string(args[++i]);
        }
        if (slot->has_value()) return CommandLineError{std::string(name) + " is given twice"};
        *slot = std::move(value);
    }

    if (keysText && keysFile) return CommandLineError{"--keys and --keys-file exclude each other"};
    if (keysFile) {
        std::string error;
        // From here a key file is handled like --keys text; `keysFile` only still decides the
        // prefix of a message.
        keysText = readWholeFile(*keysFile, error);
        if (!keysText) return CommandLineError{error};
    }
    if (keysText) {
        auto parsed = parseKeyScript(*keysText);
        if (auto* failure = std::get_if<KeyScriptError>(&parsed))
            return CommandLineError{(keysFile ? "--keys-file: " : "--keys: ") + failure->message};
        options.keys = std::move(std::get<std::vector<int>>(parsed));
    }
    if (dump) {
        if (*dump != "each") return CommandLineError{"--dump takes only the value 'each'"};
        // `options.keys` is filled by the step above, so this check has to come after it.
        if (!options.keys) return CommandLineError{"--dump each needs --keys or --keys-file"};
        options.dumpEach = true;
    }
    if (now) {
        options.now = parseDateTime(*now);
        if (!options.now)
            return CommandLineError{
                "--now needs a real date and time as \"YYYY-MM-DD HH:MM:SS\", not '" + *now + "'"};
    }
    if (printer) {
        // An empty target can't be passed on, since an empty `options.printer` stands for the
        // default.
        if (printer->empty())
            return CommandLineError{"--printer needs a file, a device or |COMMAND"};
        // Blanks and tabs alone after the bar don't count as a command; for a lone "|" the search
        // starts at the end and finds nothing too.
        if (printer->front() == '|' && printer->find_first_not_of(" \t", 1) == std::string::npos)
            return CommandLineError{"--printer |COMMAND needs a command after '|'"};
        options.printer = *printer;
    }
    if (printerTimeout) {
        options.printerTimeout = parsePrinterTimeout(*printerTimeout);
        if (!options.printerTimeout)
            return CommandLineError{
                "--printer-timeout needs seconds from 0.001 to 3600 (e.g. 0.5), not '" +
                *printerTimeout + "'"};
    }
    return options;
}

std::string usageText() {
    std::string text;
    text += "Usage: trafoc [options]\n";
    text +=
        "Designs single-phase mains transformers on C-cores, in a full-screen dialogue in the\n";
    text += "terminal. Without --keys or --keys-file it runs in the terminal it is started from.\n";
    text += "\n";
    text += "Options:\n";
    text += "  --keys TEXT         take the keystrokes from TEXT instead of the terminal\n";
    text += "  --keys-file FILE    take the keystrokes from FILE (- for standard input)\n";
    text += "                      When the keys run out, the screen shown at that moment is\n";
    text += "                      written to standard output as text.\n";
    text +=
        "  --dump each         with scripted keys: also write every screen the dialogue waits\n";
    text += "                      on, each after a line \"--- screen N ---\"\n";
    text += "  --now \"YYYY-MM-DD HH:MM:SS\"\n";
    text += "                      the date and time of the design (default: the system clock)\n";
    text += "  --printer TARGET    where the printed report goes: a file or device, appended to,\n";
    text += "                      or |COMMAND, run by /bin/sh with the report on its input\n";
    // Taken from the constant, so the help follows a changed default.
    text += "                      (default: " + std::string(kDefaultPrinterTarget) +
            " in the current directory)\n";
    text += "  --help              show this text\n";
    text += "  --version           show the version\n";
    text += "\n";
    text += "Escapes in key scripts: \\r RETURN, \\e Escape, \\b Backspace, \\\\ backslash,\n";
    text += "\\xHH the byte HH; a CR or LF byte is RETURN too.\n";
    text += "\n";
    text +=
        "Exit status: 0 at the end of the dialogue or of the keys, 2 for a wrong command line or\n";
    text += "a terminal that cannot be used, 128+N when ended by signal N.\n";
    return text;
}

}  // namespace trafoc
