// trafoc-window: the dialogue in a desktop window. It takes the options of the dialogue that
// concern it (--now, --printer); `trafoc --window` hands over to it.

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dialogue/flow.h"
#include "platform/clocks.h"
#include "platform/printer_sinks.h"
#include "platform/signals.h"
#include "platform/window/sdl_window.h"

namespace {

using namespace trafoc;

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

void complain(std::string_view message) {
    std::fprintf(stderr, "trafoc-window: %.*s\n", static_cast<int>(message.size()), message.data());
}

struct WindowOptions {
    std::optional<ClockReading> now;
    std::string printer;
};

// The window's own small command line: --now "YYYY-MM-DD HH:MM:SS" and --printer TARGET, each
// with its value as the next argument or after "=". Gives the error text on a wrong one.
std::optional<std::string> readArguments(const std::vector<std::string_view>& args,
                                         WindowOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> value;
        if (const auto equals = name.find('='); name.starts_with("--") && equals != name.npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name != "--now" && name != "--printer")
            return "unknown argument \"" + std::string(args[i]) +
                   "\" (the window takes --now and "
                   "--printer)";
        if (!value) {
            if (i + 1 >= args.size()) return std::string(name) + " needs a value";
            value = args[++i];
        }
        if (name == "--now") {
            options.now = parseDateTime(*value);
            if (!options.now)
                return "--now takes \"YYYY-MM-DD HH:MM:SS\", a real date and time, not \"" +
                       std::string(*value) + "\"";
        } else {
            if (value->empty()) return "--printer needs a target";
            options.printer = std::string(*value);
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    WindowOptions options;
    if (const auto error = readArguments(args, options)) {
        complain(*error);
        return kUsageStatus;
    }

    installSignalHandlers();
    std::unique_ptr<Clock> clock;
    if (options.now) {
        clock = std::make_unique<FixedClock>(*options.now);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    const std::string_view target =
        options.printer.empty() ? kDefaultPrinterTarget : std::string_view(options.printer);
    auto printer = makePrinterSink(target, false);

    try {
        auto opened = SdlWindow::open();
        if (const auto* error = std::get_if<std::string>(&opened)) {
            complain(*error);
            return kUsageStatus;
        }
        auto window = std::move(std::get<std::unique_ptr<SdlWindow>>(opened));
        auto console = std::make_unique<Console>(*window, *window);
        Dialogue dialogue{*console, *clock, *printer};
        try {
            runDialogue(dialogue);
        } catch (const WindowClosed&) {
            // Closing the window ends the program as the menu's "Konec" does.
        }
        return 0;
    } catch (const Terminated& ended) {
        return ended.exitStatus();
    } catch (const std::exception& failure) {
        complain(failure.what());
        return kFailureStatus;
    }
}
