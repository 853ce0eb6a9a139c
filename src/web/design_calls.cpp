// The designer view's calls into the engine: calc, search and sweep run by the same command
// line as the program's (runDesignCommand), their output handed back to the page's script.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_result.h"
#include "commands/design_commands.h"
#include "commands/search.h"
#include "documents/design_file.h"
#include "documents/design_text.h"

// clang-format off
EM_JS(void, pageSearchProgress, (int done, int count), {
    if (typeof self.trafocSearchProgress === "function") self.trafocSearchProgress(done, count);
});
// clang-format on

namespace {

void tellProgress(long long done, long long total) {
    pageSearchProgress(static_cast<int>(done), static_cast<int>(total));
}

}  // namespace

// Runs `trafoc ARGS...` for calc, search or sweep: `arguments` a JSON array of the arguments
// after the program name, `input` what standard input holds (a design file for --design -).
// Gives a JSON object {status, out, err}; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trafoc_design_command(const char* arguments,
                                                                  const char* input) {
    static std::string answer;
    std::vector<std::string> words;
    const auto parsed = nlohmann::json::parse(arguments, nullptr, false);
    if (parsed.is_array()) {
        for (const auto& word : parsed)
            if (word.is_string()) words.push_back(word.get<std::string>());
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    std::istringstream in{std::string(input)};
    std::ostringstream out, err;
    trafoc::DesignCommandLimits limits;
    limits.searchProgress.listener = tellProgress;
    int status = 0;
    try {
        status = trafoc::runDesignCommand(args, out, err, limits, &in);
    } catch (const std::exception& failure) {
        status = trafoc::CommandVoice(err).finish({trafoc::kStatusOutputFailed, failure.what()});
    }
    answer = nlohmann::json{{"status", status}, {"out", out.str()}, {"err", err.str()}}.dump();
    return answer.c_str();
}

// A figure as the screens, the report and the search's table show it (three decimals).
extern "C" EMSCRIPTEN_KEEPALIVE const char* trafoc_shown_number(double value) {
    static std::string text;
    text = trafoc::shownNumber(value);
    return text.c_str();
}

// The keys that take the dialogue (in the language named) from its start to the results of the
// design in a design file's text; empty when the file is refused or its design does not fit.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trafoc_dialogue_keys(const char* designFile,
                                                                 const char* language) {
    static std::string keys;
    keys.clear();
    const auto read = trafoc::readDesignFile(designFile);
    if (const auto* entries = std::get_if<trafoc::DesignEntries>(&read)) {
        const trafoc::Evaluation e = trafoc::evaluateDesign(entries->request, entries->choices);
        if (e.fits())
            keys = trafoc::dialogueKeys(
                *entries, e, trafoc::languageNamed(language).value_or(trafoc::Language::Czech));
    }
    return keys.c_str();
}
