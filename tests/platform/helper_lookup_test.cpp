/*
 * Checks how a helper program is found on disk and how words are quoted for the shell. The lookup
 * tests lay out bin and libexec/trafoc side by side in a temporary folder and ask for names from
 * bin; one test searches the real build tree instead. The quoting test sends awkward words through
 * a real shell and compares what comes out.
 */
#include "platform/helper_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace trafoc::test {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders as needed and sets the mode explicitly, so the result does not depend
// on the umask.
void makeProgram(const fs::path& path, bool executable = true) {
    fs::create_directories(path.parent_path());
    writeFile(path.string(), "#!/bin/sh\n");
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

TEST(HelperLookup, BesideTheProgramFirstThenTheInstalledHelperFolder) {
    TempDir dir;
    const fs::path root = dir.path();
    const fs::path bin = root / "bin";
    const fs::path libexec = root / "libexec" / "trafoc";
    fs::create_directories(bin);

    EXPECT_EQ(findHelperBeside(bin, "trafoc-render"), std::nullopt);

    makeProgram(libexec / "trafoc-render");
    EXPECT_EQ(findHelperBeside(bin, "trafoc-render"), libexec / "trafoc-render");

    // The copy in libexec stays in place, so this shows which of the two wins.
    makeProgram(bin / "trafoc-render");
    EXPECT_EQ(findHelperBeside(bin, "trafoc-render"), bin / "trafoc-render");
}

TEST(HelperLookup, OnlyAnExecutableFileCounts) {
    TempDir dir;
    const fs::path bin = fs::path(dir.path()) / "bin";
    makeProgram(bin / "not-executable", false);
    fs::create_directories(bin / "a-folder");
    ::chmod((bin / "a-folder").c_str(), 0755);
    // This program exists and is executable, so the name with ../ below is refused for its form,
    // not for a missing file.
    makeProgram(fs::path(dir.path()) / "libexec" / "trafoc" / "real");
    EXPECT_EQ(findHelperBeside(bin, "not-executable"), std::nullopt);
    EXPECT_EQ(findHelperBeside(bin, "a-folder"), std::nullopt);
    // A name is one file name, never a path that leads elsewhere.
    EXPECT_EQ(findHelperBeside(bin, "../libexec/trafoc/real"), std::nullopt);
    EXPECT_EQ(findHelperBeside(bin, ""), std::nullopt);
}

TEST(HelperLookup, RunningProgramFindsTheBuiltHelper) {
    // The test program runs from the build tree's tests folder, one below trafoc-render.
    const auto here = fs::read_symlink("/proc/self/exe").parent_path();
    const auto found = findHelperBeside(here.parent_path(), kRenderHelperName);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filename(), "trafoc-render");
    EXPECT_EQ(findHelper("no-such-helper-of-trafoc"), std::nullopt);
}

TEST(ShellQuote, EveryWordReachesTheCommandUnchanged) {
    const std::vector<std::string> words = {
        "plain", "two words", "it's",        "'",          "''",  "$HOME `id`", "a\"b\\c",
        "*?[x]", "-n",        "line\nbreak", "; rm -rf x", "|lp", "",           "tab\there",
    };
    // printf repeats its format for each word and turns the backslash and n into a line break
    // itself. The brackets make an empty word visible as [].
    std::vector<std::string> command = {"printf", "[%s]\\n"};
    command.insert(command.end(), words.begin(), words.end());
    FILE* pipe = ::popen(shellCommandLine(command).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    EXPECT_EQ(::pclose(pipe), 0);
    std::string expected;
    for (const std::string& word : words) expected += "[" + word + "]\n";
    EXPECT_EQ(out, expected);
    // A quote inside the word closes the quoted part, follows escaped, and opens a new one.
    EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
}

}  // namespace
}  // namespace trafoc::test
