// trafoc.html: the dialogue in the browser page. Each run goes from the title screen to the
// menu's end, in the language the page's switch names at its start; the page then offers to
// start again, and the reports printed so far stay in its printer panel.

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "commands/table_options.h"
#include "console/console.h"
#include "console/memory_files.h"
#include "dialogue/flow.h"
#include "web/page_devices.h"

// clang-format off
// The language the operator chose in the page ("cs" or "en"), into `code` (room for 8).
EM_JS(void, pageLanguage, (char* code), {
    const name = String(trafocPage.language()).slice(0, 7);
    for (let i = 0; i < name.length; ++i) HEAPU8[code + i] = name.charCodeAt(i) & 0x7f;
    HEAPU8[code + name.length] = 0;
});
// The dialogue's mains and tables the operator set in the page, as the options of its command
// line take them: {"frequency", "lossNumber", "coreTable", "wireTable"} (texts, empty for the
// default; a table as {"name", "text"}), in memory the page's script allocated.
EM_JS(char*, pageDialogueSettings, (), {
    const bytes = new TextEncoder().encode(JSON.stringify(trafocPage.dialogueSettings()));
    const text = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, text);
    HEAPU8[text + bytes.length] = 0;
    return text;
});
// Settings the dialogue cannot start with: the command line's one line for them.
EM_JS(void, pageSettingsRefused, (const char* line), {
    trafocPage.settingsRefused(UTF8ToString(line));
});
// clang-format on

namespace {

// The mains and tables of the next run, read and checked as --frequency, --loss-number,
// --core-table and --wire-table are: the request's mains and the tables, or the one line that
// refuses them.
struct RunSettings {
    trafoc::DesignRequest mains;
    trafoc::TableSource tables;
};

std::variant<RunSettings, std::string> readRunSettings() {
    char* text = pageDialogueSettings();
    const auto given = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    trafoc::TableOptions options;
    trafoc::MemoryFiles files;
    const auto textOf = [&](const char* key) {
        return given.is_object() && given.contains(key) && given[key].is_string()
                   ? given[key].get<std::string>()
                   : std::string();
    };
    options.frequency = textOf("frequency");
    options.lossNumber = textOf("lossNumber");
    for (const auto& [key, option] :
         {std::pair{"coreTable", &options.coreTable}, std::pair{"wireTable", &options.wireTable}}) {
        if (!given.is_object() || !given.contains(key) || !given[key].is_object()) continue;
        const auto& table = given[key];
        if (!table.contains("name") || !table.contains("text") || !table["name"].is_string() ||
            !table["text"].is_string())
            continue;
        *option = table["name"].get<std::string>();
        files[*option] = table["text"].get<std::string>();
    }
    RunSettings settings;
    if (auto refused = trafoc::readMains(options, settings.mains)) return *refused;
    trafoc::setMemoryFiles(std::move(files));
    auto tables = trafoc::readTableOptions(options);
    trafoc::setMemoryFiles({});
    if (auto* refused = std::get_if<std::string>(&tables)) return *refused;
    settings.tables = std::get<trafoc::TableSource>(std::move(tables));
    return settings;
}

}  // namespace

int main() {
    using namespace trafoc;
    CanvasDisplay display;
    PageKeyboard keyboard;
    BrowserClock clock;
    PagePrinter printer;
    DesignDownload download;
    for (;;) {
        auto settings = readRunSettings();
        if (const auto* refused = std::get_if<std::string>(&settings)) {
            pageSettingsRefused(("trafoc: " + *refused).c_str());
            waitForRestart();
            continue;
        }
        const RunSettings& run = std::get<RunSettings>(settings);
        download.tables = run.tables;
        auto console = std::make_unique<Console>(display, keyboard);
        Dialogue dialogue{*console, clock, printer};
        dialogue.frequency = run.mains.frequency;
        dialogue.lossNumber = run.mains.lossNumber;
        dialogue.tables = &run.tables.tables;
        char code[8] = {};
        pageLanguage(code);
        dialogue.language = languageNamed(code).value_or(Language::Czech);
        dialogue.observer = &download;
        runDialogue(dialogue);
        waitForRestart();
    }
}
