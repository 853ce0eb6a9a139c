// Every screen (characters, colours, cursor, line pixels) and every printer byte of the fuzzer's
// seeds and former findings, and the README's example runs through the program, compared with
// the records kept in tests/golden/data. TRAFOC_UPDATE_GOLDEN=1 writes the records anew instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/rig.h"
#include "support/run_binary.h"
#include "support/worked_keys.h"

namespace trafoc::test {
namespace {

namespace fs = std::filesystem;

// Plays stored input through the dialogue and the built program and compares what comes out with
// text records on disk. A fuzz file's bytes become the keys of a RecordingKeyboard; each time
// runDialogue asks for a key, the keyboard first records the screen if it changed, until the
// dialogue returns or EndOfKeys is thrown. The README examples run the binary instead. Both ways
// end in checkGolden(), which compares or, under updating(), overwrites. The records hold the
// exact output of screenRecord() and hexBytes(), so a change to either format calls for new
// records.
const fs::path kGoldenDir = fs::path(TRAFOC_SOURCE_DIR) / "tests/golden/data";

// An unset variable or a value other than exactly 1, such as 0 or true, means compare.
bool updating() {
    const char* update = std::getenv("TRAFOC_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

std::string slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Compares `actual` with the record `name`, or writes it when updating.
void checkGolden(const std::string& name, const std::string& actual) {
    const fs::path path = kGoldenDir / name;
    // An updating run compares nothing, so these calls then pass whatever the output is.
    if (updating()) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(fs::exists(path)) << "no record " << path;
    const std::string expected = slurp(path);
    if (expected == actual) return;
    // Name the first line that differs, so that a changed screen is easy to find.
    std::size_t line = 1, at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        if (expected[at++] == '\n') ++line;
    ADD_FAILURE() << name << " differs from its record at line " << line;
}

// One screen as a record: its mode, cursor and a digest of the line pixels, then per row the
// characters (bytes outside 32..126 and the backslash as \xHH), the foregrounds (0-9, a-v) and
// the backgrounds.
std::string screenRecord(const ScreenModel& model) {
    std::uint64_t digest = 1469598103934665603ULL;
    std::size_t lit = 0;
    for (std::uint8_t p : model.pixels()) {
        // The multiplication wraps at 64 bits, which is defined for unsigned types. Each step
        // builds on the last, so the order of the pixels counts and not just their values; the two
        // constants are part of what the records hold.
        digest = (digest ^ p) * 1099511628211ULL;
        lit += p != 0;
    }
    std::string out = std::string(model.mode() == ScreenMode::Text ? "text" : "graphics") +
                      " cursor " + std::to_string(model.cursorRow) + "," +
                      std::to_string(model.cursorColumn) +
                      (model.cursorVisible ? " shown" : " hidden") + " pixels " +
                      std::to_string(lit) + " " + std::to_string(digest) + "\n";
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    static constexpr char kHex[] = "0123456789abcdef";
    for (int r = 1; r <= model.rows(); ++r) {
        std::string chars, fg, bg;
        for (const Cell& cell : model.rowCells(r)) {
            const auto ch = static_cast<unsigned char>(cell.ch);
            // The backslash is escaped too, so a \x41 printed on the screen cannot be confused
            // with an escaped byte. Byte C4 becomes \xc4, four characters, so a c| line can be
            // longer than its f| and b| lines.
            if (ch >= 32 && ch <= 126 && ch != '\\') {
                chars += static_cast<char>(ch);
            } else {
                chars += "\\x";
                chars += kHex[ch >> 4];
                chars += kHex[ch & 15];
            }
            fg += cell.foreground < 32 ? kDigits[cell.foreground] : '?';
            bg += cell.background < 32 ? kDigits[cell.background] : '?';
        }
        out += "c|" + chars + "\nf|" + fg + "\nb|" + bg + "\n";
    }
    return out;
}

// Takes the input's bytes as keys as the keystroke fuzzer does, and records every screen the
// dialogue waits on (when it differs from the one recorded last).
class RecordingKeyboard : public Keyboard {
  public:
    explicit RecordingKeyboard(std::string bytes) : bytes_(std::move(bytes)) {}
    // Console takes its keyboard when it is built, so the keyboard learns of the console
    // afterwards. This has to happen before the dialogue runs, as nextKey() reads through
    // console_.
    void watch(const Console& console) { console_ = &console; }

    int nextKey() override {
        // Recording before taking a key means that the screen left by the last key is kept as
        // well, before EndOfKeys is thrown.
        std::string screen = screenRecord(console_->model());
        if (screen != last_) {
            record += "--- screen " + std::to_string(++screens_) + " ---\n" + screen;
            last_ = std::move(screen);
        }
        if (next_ >= bytes_.size()) throw EndOfKeys();
        const auto byte = static_cast<std::uint8_t>(bytes_[next_++]);
        if (byte == 0) return kKeyNone;
        if (byte == 0x7f) return kKeyLeft;
        if (byte == 'i' || byte == 'I') return kKeyNone;
        return byte;
    }

    std::string record;

  private:
    std::string bytes_;
    const Console* console_ = nullptr;
    std::string last_;
    std::size_t next_ = 0;
    int screens_ = 0;
};

std::string hexBytes(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
        // A newline replaces the space after bytes 32, 64 and so on; an empty input gives a single
        // newline.
        out += (i % 32 == 31) ? '\n' : ' ';
    }
    return out + "\n";
}

struct Input {
    std::string name;
    fs::path path;
};

std::vector<Input> fuzzInputs() {
    std::vector<Input> inputs;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(TRAFOC_SOURCE_DIR) / "fuzz" / folder;
        // directory_iterator throws if a folder is missing, so both have to exist. The folder's
        // name in front keeps files of the same name apart.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                inputs.push_back(
                    {std::string(folder) + "-" + entry.path().filename().string(), entry.path()});
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const Input& a, const Input& b) { return a.name < b.name; });
    return inputs;
}

void PrintTo(const Input& input, std::ostream* os) { *os << input.name; }

// Every input of the fuzzer's seeds and former findings, each a test of its own so that they run
// side by side.
class GoldenFuzzReplay : public ::testing::TestWithParam<Input> {};

TEST_P(GoldenFuzzReplay, EveryScreenAndPrinterByteOfTheFuzzInput) {
    const Input& input = GetParam();
    const std::string bytes = slurp(input.path);
    auto display = std::make_unique<FakeDisplay>();
    auto clock = std::make_unique<FakeClock>();
    auto printer = std::make_unique<MemorySink>();
    // An input that begins with F meets a full disk when printing; the F is still handed to the
    // dialogue as its first key.
    if (!bytes.empty() && bytes[0] == 'F') printer->writeFault = PrinterFault::DiskFull;
    auto keyboard = std::make_unique<RecordingKeyboard>(bytes);
    auto console = std::make_unique<Console>(*display, *keyboard);
    keyboard->watch(*console);
    Dialogue dialogue{*console, *clock, *printer};
    std::string ending = "ended\n";
    try {
        runDialogue(dialogue);
    } catch (const EndOfKeys&) {
        ending = "keys ran out\n";
    }
    checkGolden(input.name + ".screens", keyboard->record + "--- " + ending);
    checkGolden(input.name + ".printer", hexBytes(printer->bytes));
}

INSTANTIATE_TEST_SUITE_P(FuzzInputs, GoldenFuzzReplay, ::testing::ValuesIn(fuzzInputs()),
                         [](const auto& test) {
                             // GoogleTest takes letters, digits and underscores in a test name and
                             // wants each name once. Files whose names differ just in punctuation
                             // would collide here, though their records, named from input.name,
                             // would not.
                             std::string name = test.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

struct BinaryExample {
    std::string name;
    std::vector<std::string> args;
};

TEST(GoldenReplay, TheReadmeExamplesThroughTheProgram) {
    if (binaryPath().empty()) GTEST_SKIP() << "TRAFOC_BINARY not set";
    const std::vector<BinaryExample> examples = {
        {"readme-title", {"--keys", ""}},
        {"readme-whole-design",
         {"--now", "1992-03-05 09:05:07", "--keys", test::keyScript(test::workedKeys("\r\r2\r5"))}},
        {"readme-every-screen",
         {"--now", "1992-03-05 09:05:07", "--dump", "each", "--keys", "\\ra1\\r12\\r1\\r"}},
        {"readme-results-each",
         {"--now", "1992-03-05 09:05:07", "--dump", "each", "--keys",
          test::keyScript(test::workedKeys("\r\r2\r"))}},
    };
    for (const BinaryExample& example : examples) {
        SCOPED_TRACE(example.name);
        // A fresh folder per example, so a report from the one before cannot pass for this one's.
        TempDir dir;
        std::vector<std::string> args = example.args;
        args.push_back("--printer");
        args.push_back(dir.file("report.prn"));
        const RunResult run = runBinary(args);
        EXPECT_EQ(run.status, 0) << run.err;
        checkGolden(example.name + ".out", run.out);
        // Tells a run that wrote no file from one that wrote an empty one, which hexBytes() gives
        // as a lone newline.
        checkGolden(example.name + ".printer", fs::exists(dir.file("report.prn"))
                                                   ? hexBytes(readFile(dir.file("report.prn")))
                                                   : std::string("no report\n"));
    }
}

}  // namespace
}  // namespace trafoc::test
