// calc, sweep and search writing pictures, run as the built program (TRAFOC_BINARY), with
// trafoc-render beside it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/picture_check.h"
#include "support/run_binary.h"

namespace trafoc::test {
namespace {

// Runs the built program and its helper as child processes and checks exit status, standard
// output, standard error and the files left behind. Most tests start from this one worked calc
// command and append options, or first change a copy of it. Positions in it matter: index 4 is the
// core, index 6 the flux, and the last four entries are the flux and current density options,
// which some tests cut off. Failures are expected to follow a pattern: 2 for wrong use, 3 for a
// refused design, 1 for a picture that cannot be made or written.
const std::vector<std::string> kWorked = {
    "calc", "--secondary", "12:1", "--core", "10", "--flux", "1.2", "--current-density", "3.2"};

// Takes args by value, so the shared base command stays as it is; the extra options go at the end.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// GoogleTest builds a new fixture object for each test, so dir_ is not shared between tests. A
// skip raised in SetUp also keeps the test body from running.
class PictureCommands : public testing::Test {
  protected:
    void SetUp() override {
        if (binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    }
    TempDir dir_;
};

TEST_F(PictureCommands, CalcWritesTheWindowInEachFormat) {
    // Without -o the SVG goes to standard output; with -o, as in the loop below, standard output
    // must stay empty.
    const RunResult svg = runBinary(with(kWorked, {"--format", "svg"}));
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_TRUE(readSvg(svg.out).wellFormed);

    // Only the leading bytes are compared, as many as magic holds, which is enough to tell the
    // formats apart.
    const struct {
        const char* format;
        const char* file;
        std::string magic;
    } cases[] = {{"svg", "w.svg", "<?xml"}, {"pdf", "w.pdf", "%PDF-"}, {"png", "w.png", "\x89PNG"}};
    for (const auto& c : cases) {
        const RunResult run =
            runBinary(with(kWorked, {"--format", c.format, "-o", dir_.file(c.file)}));
        EXPECT_EQ(run.status, 0) << c.format << ": " << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readFile(dir_.file(c.file)).substr(0, c.magic.size()), c.magic) << c.format;
    }
    const Image png = readPng(dir_.file("w.png"));
    EXPECT_GT(png.width, 500);
    // Nothing else is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              3);
}

TEST_F(PictureCommands, PdfHoldsTheLabelsAsText) {
    // The shell's command -v returns non-zero when the tool is not found, and the test is then
    // skipped instead of failing.
    if (std::system("command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext (Debian poppler-utils) missing";
    const RunResult run = runBinary(with(kWorked, {"--format", "pdf", "-o", dir_.file("w.pdf")}));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string command =
        "pdftotext '" + dir_.file("w.pdf") + "' '" + dir_.file("w.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = readFile(dir_.file("w.txt"));
    // Parts are searched for anywhere in the extracted text, so the order of the labels is free,
    // but each part must come out as one unbroken run.
    for (const char* part : {"Winding window of core 10 (12 005)", "primary: 2294 turns",
                             "reserve 16.9 %", "usable 8.1 mm"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

TEST_F(PictureCommands, FormerFileStaysWhenNoPictureIsMade) {
    // Two kinds of failure are covered: a design refused for its flux, in a vector and a pixel
    // format, and an option value that is not accepted.
    const struct {
        const char* file;
        std::vector<std::string> more;
    } cases[] = {
        {"refused.svg", {"--flux", "1.7", "--format", "svg"}},
        {"refused.png", {"--flux", "1.7", "--format", "png"}},
        {"usage.pdf", {"--flux", "1.2", "--format", "pdf", "--interleave", "maybe"}},
    };
    for (const auto& c : cases) {
        writeFile(dir_.file(c.file), "former");
        std::vector<std::string> args = kWorked;
        // Nine entries become five, so that the case's own --flux is the only one on the command
        // line.
        args.resize(args.size() - 4);  // without --flux and --current-density
        args = with(args, c.more);
        args = with(args, {"-o", dir_.file(c.file)});
        const RunResult run = runBinary(args);
        EXPECT_NE(run.status, 0) << c.file;
        // The old content must survive whole: opening the output file for writing before the
        // picture is known to exist would already have emptied it.
        EXPECT_EQ(readFile(dir_.file(c.file)), "former") << c.file << ": " << run.err;
    }
}

TEST_F(PictureCommands, PictureBesideTheTextLeavesTheTextAsItWas) {
    const RunResult plain = runBinary(kWorked);
    // The upper-case ending checks that the format is recognised from the name whatever its case.
    // Standard output must equal the plain run's exactly.
    const RunResult beside = runBinary(with(kWorked, {"--picture", dir_.file("window.SVG")}));
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(beside.out, plain.out);
    EXPECT_TRUE(readSvg(readFile(dir_.file("window.SVG"))).wellFormed);
}

TEST_F(PictureCommands, RefusedDesignStillGivesItsJsonBesideNoPicture) {
    std::vector<std::string> args = kWorked;
    args[6] = "1.7";  // --flux beyond the table's range: refused before the window check
    // A refused design still reports on both channels: the JSON with its status goes to standard
    // output and the note on the absent picture to standard error, so a reader of the JSON is not
    // disturbed.
    const RunResult run =
        runBinary(with(args, {"--format", "json", "--picture", dir_.file("w.svg")}));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("\"status\": \"flux-density\""), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("--picture: no winding window to draw"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("w.svg")));
}

TEST_F(PictureCommands, TooSmallWindowIsDrawnAndStillRefused) {
    std::vector<std::string> args = kWorked;
    // Core 9 in place of 10 makes the window too small. Unlike the flux refusal, this one comes
    // with a window that can be drawn, so the file is written although the exit status is still 3.
    args[4] = "9";
    const RunResult run = runBinary(with(args, {"--format", "svg", "-o", dir_.file("w.svg")}));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("window-too-small"), std::string::npos) << run.err;
    // What does not fit is marked with the role "overflow"; at least one such shape must be in the
    // picture.
    EXPECT_FALSE(readSvg(readFile(dir_.file("w.svg"))).withRole("overflow").empty());
}

TEST_F(PictureCommands, WrongUseIsOneLineAndWritesNothing) {
    // The status tells the kinds of failure apart: 2 where the options do not fit together, 3
    // where the options are fine but the design is refused, 1 where the output folder does not
    // exist.
    const struct {
        std::vector<std::string> more;
        int status;
        const char* message;
    } cases[] = {
        {{"--format", "pdf"}, 2, "--format pdf: needs -o FILE"},
        {{"--format", "gif", "-o", "x.gif"},
         2,
         "--format: expected text, json, svg, pdf, png, spice, mas or sheet"},
        {{"-o", "x.csv"}, 2, "-o 'x.csv': its ending asks for csv, which this command does not"},
        {{"--picture", "x.jpg"}, 2, "--picture: the name must end in .svg, .pdf or .png"},
        {{"--format", "svg", "--picture", "x.svg"}, 2, "--picture: beside --format text or json"},
        {{"--flux", "1.7", "--format", "png", "-o", "x.png"}, 3, "no winding window to draw"},
        {{"--format", "svg", "-o", "no/such/folder/x.svg"}, 1, "x.svg"},
        {{"--format", "png", "-o", "no/such/folder/x.png"},
         1,
         "trafoc-render: no/such/folder/x.png"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = kWorked;
        // The case that brings its own --flux needs the base's last four entries removed, or the
        // option would be given twice.
        if (c.more[0] == "--flux") args.resize(args.size() - 4);
        // The program runs inside the temporary folder, so relative names such as x.gif would land
        // there, where the emptiness check after the loop finds them.
        const RunResult run = runBinary(with(args, c.more), {}, dir_.path());
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        // One newline in standard error means exactly one line of message, with no usage text
        // after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(PictureCommands, MissingHelperIsOneLineNamingIt) {
    // trafoc alone in a folder: no trafoc-render beside it, none in ../libexec/trafoc/.
    const std::string lonely = dir_.file("bin");
    std::filesystem::create_directory(lonely);
    // The copy keeps the name trafoc, which the command below calls, and goes into a new folder of
    // its own so that the helper is not its neighbour.
    std::filesystem::copy_file(binaryPath(), lonely + "/trafoc");
    const std::string out = dir_.file("w.png");
    const std::string command = "'" + lonely +
                                "/trafoc' calc --secondary 12:1 --core 10 --flux 1.2 "
                                "--format png -o '" +
                                out + "' 2>'" + dir_.file("err") + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself; WEXITSTATUS takes the code out
    // of it.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = readFile(dir_.file("err"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("trafoc-render"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PictureCommands, HelperRefusesAWrongDrawingInOneLineAndWritesNothing) {
    // The helper is looked up beside the program under test. The commands below change folder
    // before starting it, so this path has to be absolute.
    const std::string helper =
        (std::filesystem::path(binaryPath()).parent_path() / "trafoc-render").string();
    writeFile(dir_.file("bad.txt"),
              "trafoc-drawing 1\nsize 10 10\nrect 0 0 1 1 mauve - 1 -\nend\n");
    writeFile(dir_.file("good.txt"), "trafoc-drawing 1\nsize 10 10\nrect 0 0 5 5 red - 1 -\nend\n");
    // Within every limit of a shape, but hours of work to stroke: refused before any.
    std::string far = "trafoc-drawing 1\nsize 8000 8000\n";
    // Each line alone is acceptable; it is the sum over a thousand of them that passes the limit
    // of 16 sheets.
    for (int i = 0; i < 1000; ++i)
        far += "line -1000000 -1000000 1000000 1000000 red 1000 dashed -\n";
    writeFile(dir_.file("far.txt"), far + "end\n");
    // A drawing that is refused ends with 1, options that do not fit with 2. The output column
    // names the file that must not exist afterwards.
    const struct {
        std::string args;
        int status;
        const char* message;
        const char* output;
    } cases[] = {
        {"--picture bad.txt -o out.png", 1, "bad.txt: line 3: fill: no such colour", "out.png"},
        {"--picture far.txt -o far.png", 1,
         "far.txt: too much to draw: ink for 214.6 sheets (at most 16)", "far.png"},
        {"--picture good.txt -o out.txt --format text", 2, "a picture is made as pdf or png",
         "out.txt"},
        {"--picture good.txt -o out.pdf --paper a4", 2, "--paper is for printer streams",
         "out.pdf"},
    };
    for (const auto& c : cases) {
        // Because of the cd, the bare names in args and the redirected err all refer to the
        // temporary folder.
        const std::string command =
            "cd '" + dir_.path() + "' && '" + helper + "' " + c.args + " 2>err";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
        const std::string err = readFile(dir_.file("err"));
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(dir_.file(c.output))) << c.args;
    }
    // At 192 dpi a drawing of 10 by 10 becomes 20 by 20 pixels, and the red square of side 5
    // covers the first 10 pixels each way.
    const std::string good =
        "cd '" + dir_.path() + "' && '" + helper + "' --picture good.txt -o good.png --dpi 192";
    ASSERT_EQ(std::system(good.c_str()), 0);
    const Image image = readPng(dir_.file("good.png"));
    EXPECT_EQ(image.width, 20);  // twice the drawing at 192 dpi
    // The first pixel lies inside the square and shows the red ink, with no outline as the stroke
    // is "-". The last one, in the opposite corner, lies outside it and is white.
    EXPECT_EQ(image.pixels[0], 0xd62828u);
    EXPECT_EQ(image.pixels.back(), 0xffffffu);
}

TEST_F(PictureCommands, SweepAndSearchDrawTheirPlots) {
    // The range reaches up to 1.7, the flux calc refuses, yet the sweep ends with 0: refused
    // points are part of its result, not a failure of the run.
    const RunResult sweep =
        runBinary({"sweep", "--secondary", "12:1", "--core", "10", "--vary", "flux", "0.5:1.7:0.05",
                   "--current-density", "3.2", "--format", "png", "-o", dir_.file("s.png")});
    EXPECT_EQ(sweep.status, 0) << sweep.err;
    EXPECT_GT(readPng(dir_.file("s.png")).width, 0);

    const RunResult svg =
        runBinary({"sweep", "--secondary", "12:1", "--core", "10", "--vary", "flux", "0.5:1.7:0.05",
                   "--current-density", "3.2", "--format", "svg"});
    const SvgDocument plot = readSvg(svg.out);
    ASSERT_TRUE(plot.wellFormed);
    // One shaded range in each of the five plots; the class B limit dashed in the working
    // temperature's.
    EXPECT_EQ(plot.withRole("recommended").size(), 5u);
    EXPECT_EQ(plot.withRole("limit").size(), 1u);
    // The same range holds designs refused for different reasons, so the plot must mark refused
    // points as well as the good ones.
    EXPECT_FALSE(plot.withRole("refused").empty());
    // The reasons are joined first, so it does not matter which element carries which one, or in
    // what order they are drawn.
    std::string reasons;
    for (const SvgElement* e : plot.withRole("reason")) reasons += e->text + "\n";
    EXPECT_NE(reasons.find("window-too-small"), std::string::npos) << reasons;
    EXPECT_NE(reasons.find("flux-density"), std::string::npos) << reasons;

    // --top 5 sets the number of "design" elements expected below; changing one means changing the
    // other.
    const RunResult search =
        runBinary({"search", "--secondary", "12:1", "--cores", "10-14", "--flux", "1:1.4:0.1",
                   "--by", "loss", "--top", "5", "--format", "svg"});
    EXPECT_EQ(search.status, 0) << search.err;
    const SvgDocument scatter = readSvg(search.out);
    ASSERT_TRUE(scatter.wellFormed);
    EXPECT_EQ(scatter.withRole("design").size(), 5u);
    EXPECT_EQ(scatter.withRole("best").size(), 1u);
    EXPECT_EQ(scatter.withRole("key-axis").size(), 1u);

    // Unlike calc and sweep, search does not offer png. The request is wrong use and ends with 2
    // and a list of the formats it does take.
    const RunResult png =
        runBinary({"search", "--secondary", "12:1", "--format", "png", "-o", "x"});
    EXPECT_EQ(png.status, 2);
    EXPECT_NE(png.err.find("expected text, json, csv or svg"), std::string::npos) << png.err;
}

}  // namespace
}  // namespace trafoc::test
