// The README's examples of the subcommands are what the program writes: each "$ trafoc ..."
// line of a code block run through the shell (standard error with standard output), its output
// compared with the lines below it (up to "..." a beginning only), and the design file shown as
// JSON compared whole. So the examples cannot drift from the program.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tmux_session.h"
#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

std::vector<std::string> readmeLines() {
    const std::string here = __FILE__;
    const std::string readme = here.substr(0, here.rfind("/tests/")) + "/README.md";
    std::ifstream file(readme);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::string run(const std::string& arguments) {
    return test::outputOf(test::shellQuote(test::binaryPath()) + " " + arguments + " 2>&1");
}

struct Example {
    std::string arguments;  // after "trafoc "
    std::string shown;      // the lines below it, each with its end
    bool whole = true;      // false: the output only begins with them ("..." follows)
};

std::vector<Example> examples(const std::vector<std::string>& lines) {
    std::vector<Example> found;
    bool fenced = false;   // within a code block
    bool inBlock = false;  // within a plain one (not sh, json, ...)
    Example* current = nullptr;
    for (const std::string& line : lines) {
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            inBlock = fenced && line == "```";
            current = nullptr;
            continue;
        }
        if (!inBlock) continue;
        if (line.rfind("$ trafoc ", 0) == 0) {
            found.push_back({line.substr(9), "", true});
            current = &found.back();
        } else if (line == "...") {
            if (current != nullptr) current->whole = false;
            current = nullptr;
        } else if (current != nullptr) {
            current->shown += line + "\n";
        }
    }
    std::erase_if(found, [](const Example& e) { return e.shown.empty(); });
    return found;
}

TEST(ReadmeExamples, AreWhatTheProgramWrites) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    const std::vector<std::string> lines = readmeLines();
    ASSERT_FALSE(lines.empty());
    const std::vector<Example> found = examples(lines);
    ASSERT_GE(found.size(), 3u);  // calc, search, sweep
    for (const Example& e : found) {
        SCOPED_TRACE(e.arguments);
        const std::string output = run(e.arguments);
        if (e.whole) {
            EXPECT_EQ(output, e.shown);
        } else {
            EXPECT_EQ(output.substr(0, e.shown.size()), e.shown);
        }
    }
}

TEST(ReadmeExamples, TheDesignFileShownIsWhatCalcWrites) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    const std::vector<std::string> lines = readmeLines();
    const std::string command =
        "calc --secondary 12:1 --core 10 --flux 1.2 --current-density 3.2 --format json";
    std::string shown;
    bool inBlock = false;
    bool named = false;
    for (const std::string& line : lines) {
        if (line.find("`trafoc " + command + "`") != std::string::npos) named = true;
        if (named && line == "```json") {
            inBlock = true;
        } else if (inBlock && line == "```") {
            break;
        } else if (inBlock) {
            shown += line + "\n";
        }
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(run(command), shown);
}

// Lines of the screens the README and the manual quote, as the program shows them (runs of
// blanks read as one).
TEST(ReadmeExamples, ScreenLinesQuotedAsTheProgramShowsThem) {
    if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    auto squeezed = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
        return out;
    };
    const std::string here = __FILE__;
    const std::string root = here.substr(0, here.rfind("/tests/"));
    std::ifstream readmeFile(root + "/README.md");
    std::ifstream manFile(root + "/docs/trafoc.1.in");
    std::stringstream readme;
    std::stringstream man;
    readme << readmeFile.rdbuf();
    man << manFile.rdbuf();
    struct Quoted {
        std::string keys;
        const char* line;
    };
    const Quoted quoted[] = {
        {"\\r", "Primarni napeti je 220 V / 50 Hz"},
        {"\\ra1\\r12\\r1\\r9\\r1.2\\r2.604\\r\\ra", "Male okenko jadra cislo 9 ( chybi 29.2 % )"},
        {test::keyScript(test::workedKeys("\r")), "Navrh ukoncen dne 5. 3.92 v 09:05 hodin"},
    };
    for (const Quoted& q : quoted) {
        SCOPED_TRACE(q.line);
        const std::string screen =
            squeezed(run(std::string("--now '1992-03-05 09:05:07' --keys '") + q.keys + "'"));
        EXPECT_NE(screen.find(q.line), std::string::npos) << screen;
        EXPECT_NE(readme.str().find(q.line), std::string::npos);
        EXPECT_NE(man.str().find(std::string(".B ") + q.line + "\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace trafoc
