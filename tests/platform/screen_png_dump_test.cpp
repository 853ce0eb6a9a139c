// PNG files of screens (written whole or not at all) and the PNG dump of a scripted run.

#include "platform/screen_png_dump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/box_characters.h"
#include "console/console.h"
#include "render/palette.h"
#include "render/png_file.h"
#include "support/png_read.h"
#include "support/rig.h"
#include "support/worked_keys.h"

namespace trafoc {
namespace {

namespace fs = std::filesystem;
namespace c = colour;

// Renders console screens to pixels, writes them as PNG files into a folder of the test's own and
// reads them back to compare. The first group of tests calls the writers directly; the second
// hands screens to a dump object, which numbers them or keeps just the final one. Both groups
// share one fixture, which supplies the folder, its sorted listing and a rig with console,
// keyboard, clock and printer. The listing is checked after successes and failures alike, so a
// leftover file fails a test too.
const std::string kToResults = test::workedKeys("\r");

class ScratchFolder : public ::testing::Test {
  protected:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "screen-dumps-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of a
        // non-const string.
        folder = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() override { fs::remove_all(folder); }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        // A directory is iterated in no particular order; sorting lets the tests compare whole
        // lists and read numbered names in sequence.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
    std::unique_ptr<test::Rig> rig = test::makeRig();
};

using PngFile = ScratchFolder;

TEST_F(PngFile, RoundTripKeepsEveryPixel) {
    rig->type(kToResults);
    rig->runUntilKeysEnd();
    const ScreenImage image = renderScreen(rig->console.model());
    const std::string path = (folder / "screen.png").string();
    ASSERT_EQ(writePngFile(image, path), std::nullopt);
    const auto back = test::readPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(test::firstDifference(*back, image), "");
    EXPECT_EQ(names(), std::vector<std::string>{"screen.png"});
    // Made with the usual permissions of a new file.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask can be read only by setting it, so it is set to 0 for a moment and put back at
    // once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this expects 0644. A file left with the 0600 that mkstemp gives would
    // fail here.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(PngFile, ReplacesAnOlderFileWhole) {
    const std::string path = (folder / "screen.png").string();
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the PNG replaces it.
    std::ofstream(path) << "an older file";
    rig->console.setGraphicsScreen();
    rig->console.drawBox(10, 10, 100, 100, c::kWhite);
    const ScreenImage image = renderScreen(rig->console.model());
    ASSERT_EQ(writeScreenPng(rig->console.model(), path), std::nullopt);
    const auto back = test::readPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, image);
    EXPECT_EQ(names(), std::vector<std::string>{"screen.png"});
}

TEST_F(PngFile, FailuresAreOneLineAndLeaveNoFileBehind) {
    std::ofstream(folder / "plain-file") << "x";
    fs::create_directory(folder / "occupied");
    std::ofstream(folder / "occupied" / "inside") << "x";
    const struct {
        const char* what;
        fs::path path;
    } cases[] = {
        {"a folder that does not exist", folder / "missing" / "screen.png"},
        {"a folder that is a file", folder / "plain-file" / "screen.png"},
        {"a name taken by a folder", folder / "occupied"},
    };
    const ScreenImage image = renderScreen(rig->console.model());
    // Inside the loop c is the test case and hides the namespace alias for the colours.
    for (const auto& c : cases) {
        const auto error = writePngFile(image, c.path.string());
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(error->find('\n'), std::string::npos) << c.what;
        EXPECT_NE(error->find(c.path.string()), std::string::npos) << *error;
        // Checked after every case, so a leftover is reported with the case that made it. The list
        // covers the top level only, hence the separate look at "inside" below.
        EXPECT_EQ(names(), (std::vector<std::string>{"occupied", "plain-file"})) << c.what;
    }
    EXPECT_TRUE(fs::exists(folder / "occupied" / "inside"));

    std::string reason;
    // The reason starts empty, so text in it afterwards must come from the refused encoding.
    EXPECT_FALSE(encodePng(ScreenImage{}, reason).has_value());
    EXPECT_FALSE(reason.empty());
}

using PngDump = ScratchFolder;

TEST_F(PngDump, EachDistinctScreenOnceInOrder) {
    ScreenPngDump dump(folder.string(), true);
    // This console presents to the dump instead of the rig's own screen, while keys, clock and
    // printer still come from the rig.
    Console console(dump, rig->keyboard);
    Dialogue dialogue{console, rig->clock, rig->printer};
    rig->type("\ra1");  // the title, then the first question, then "a" and "1" typed
    // The script stops in mid-dialogue, so running out of keys is the expected way out; the
    // console keeps its last screen for writeFinal.
    EXPECT_THROW(runDialogue(dialogue), EndOfKeys);
    dump.writeFinal(console.model());
    EXPECT_EQ(dump.error(), std::nullopt);
    const std::vector<std::string> written = names();
    ASSERT_EQ(static_cast<int>(written.size()), dump.screensWritten());
    // Stops the test here if files are missing, because back() and the pairwise loop below need
    // entries.
    ASSERT_GE(written.size(), 3u);
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(written[i], numberedScreenFileName(static_cast<int>(i) + 1));
    // Numbers are padded to three digits, which keeps name order equal to number order up to 999.
    EXPECT_EQ(numberedScreenFileName(12), "screen-012.png");
    // The last file is the screen at the end.
    const auto last = test::readPng((folder / written.back()).string());
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, renderScreen(console.model()));
    // Consecutive files differ.
    for (std::size_t i = 1; i < written.size(); ++i)
        EXPECT_NE(test::readPng((folder / written[i - 1]).string()),
                  test::readPng((folder / written[i]).string()))
            << written[i];
}

TEST_F(PngDump, FinalScreenOnlyAndAFailedFolder) {
    ScreenPngDump dump(folder.string(), false);
    rig->console.printText("title");
    dump.present(rig->console.model());
    // With the flag false, present writes nothing; the one file comes from writeFinal and has no
    // number.
    EXPECT_TRUE(names().empty());
    dump.writeFinal(rig->console.model());
    EXPECT_EQ(names(), std::vector<std::string>{"screen.png"});

    ScreenPngDump broken((folder / "missing").string(), true);
    broken.present(rig->console.model());
    ASSERT_TRUE(broken.error().has_value());
    EXPECT_NE(broken.error()->find("screen-001.png"), std::string::npos) << *broken.error();
    // After the failure a final write must neither raise the count nor create the missing folder.
    broken.writeFinal(rig->console.model());
    EXPECT_EQ(broken.screensWritten(), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"screen.png"});
}

}  // namespace
}  // namespace trafoc
