// The screens of a scripted run in colour (--dump-format ansi) and as PNG images
// (--dump-format png, --dump-dir), through the built program.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

using test::readFile;
using test::runBinary;
using test::RunResult;
using test::TempDir;

// The worked design up to its results screen (a graphics screen).
const std::string kResultsKeys = test::keyScript(test::workedKeys("\r"));

struct PngSize {
    unsigned width = 0;
    unsigned height = 0;
};

// The size from a PNG file's header; nothing valid when the file is not a PNG.
PngSize pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {};
    auto word = [&bytes](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DumpFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY is not set";
    }
    TempDir dir_;
};

TEST_F(DumpFormatTest, AnsiIsTheTextDumpWithColours) {
    const RunResult text = runBinary({"--keys", kResultsKeys, "--now", "1992-03-05 09:05:07"});
    const RunResult ansi = runBinary(
        {"--keys", kResultsKeys, "--now", "1992-03-05 09:05:07", "--dump-format", "ansi"});
    ASSERT_EQ(ansi.status, 0) << ansi.err;
    EXPECT_EQ(ansi.err, "");
    // The same lines once the colour sequences are taken out.
    std::string stripped;
    for (std::size_t i = 0; i < ansi.out.size(); ++i) {
        if (ansi.out[i] == '\x1b') {
            i = ansi.out.find('m', i);
            ASSERT_NE(i, std::string::npos);
            continue;
        }
        stripped += ansi.out[i];
    }
    EXPECT_EQ(stripped, text.out);
    EXPECT_NE(ansi.out, text.out);
    // The results table's line characters are white (bright 97).
    EXPECT_NE(ansi.out.find("\x1b[0;97;40m\xe2\x94"), std::string::npos);
    // 30 lines, each reset at its end.
    EXPECT_EQ(test::splitLines(ansi.out).size(), 30u);
}

TEST_F(DumpFormatTest, PngWritesTheFinalScreenIntoTheDumpFolder) {
    const RunResult run =
        runBinary({"--keys", kResultsKeys, "--dump-format", "png", "--dump-dir", dir_.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"screen.png"});
    const PngSize size = pngSize(readFile(dir_.file("screen.png")));
    EXPECT_EQ(size.width, 640u);
    EXPECT_EQ(size.height, 480u);

    // Without --dump-dir the current directory; the title is a text screen of 640 x 400.
    TempDir here;
    ASSERT_EQ(runBinary({"--keys", "", "--dump-format", "png"}, {}, here.path()).status, 0);
    const PngSize title = pngSize(readFile(here.file("screen.png")));
    EXPECT_EQ(title.width, 640u);
    EXPECT_EQ(title.height, 400u);
}

TEST_F(DumpFormatTest, PngWithDumpEachNumbersTheScreens) {
    const RunResult run = runBinary({"--keys", "\\ra1\\r", "--dump", "each", "--dump-format", "png",
                                     "--dump-dir", dir_.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // As many images as the text dump has screens, numbered from 1.
    const RunResult text = runBinary({"--keys", "\\ra1\\r", "--dump", "each"});
    std::size_t screens = 0;
    for (const auto& line : test::splitLines(text.out))
        if (line.starts_with("--- screen ")) ++screens;
    const auto names = filesIn(dir_.path());
    ASSERT_EQ(names.size(), screens);
    ASSERT_GE(names.size(), 3u);
    ASSERT_LT(names.size(), 10u);
    EXPECT_EQ(names.front(), "screen-001.png");
    EXPECT_EQ(names.back(), "screen-00" + std::to_string(screens) + ".png");
    for (const auto& name : names) EXPECT_EQ(pngSize(readFile(dir_.file(name))).width, 640u);
}

TEST_F(DumpFormatTest, AFolderThatCannotBeWrittenIsOneLineAndStatus1) {
    test::writeFile(dir_.file("plain"), "a file, not a folder");
    for (const std::string& folder : {dir_.file("missing"), dir_.file("plain")}) {
        const RunResult run =
            runBinary({"--keys", "", "--dump-format", "png", "--dump-dir", folder});
        EXPECT_EQ(run.status, 1) << folder;
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(test::splitLines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.err.starts_with("trafoc: ")) << run.err;
        EXPECT_NE(run.err.find("screen.png"), std::string::npos) << run.err;
    }
    // Nothing was left behind, under the final name or any other.
    EXPECT_EQ(filesIn(dir_.path()), std::vector<std::string>{"plain"});
}

}  // namespace
}  // namespace trafoc
