// Replays the keystroke fuzzer's seeds and every input it found a fault with: each must run
// through the whole dialogue with no finding. The seeds with the device header must between
// them reach every printer fault and the date carries, and some of them run in English.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/keystroke_run.h"

namespace trafoc::test {
namespace {

namespace fs = std::filesystem;

// The inputs of one folder of the fuzzer's inputs, in name order. A missing or empty folder is
// a failure: the replay would otherwise pass without replaying anything.
std::vector<fs::path> inputsIn(const char* folder) {
    std::vector<fs::path> inputs;
    const fs::path dir = fs::path(TRAFOC_FUZZ_DIR) / folder;
    EXPECT_TRUE(fs::is_directory(dir)) << "no folder " << dir;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << "no inputs in " << dir;
    return inputs;
}

void replay(const std::vector<fs::path>& inputs, KeystrokeReach* reach = nullptr) {
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream file(input, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        auto finding = runKeystrokes(bytes, reach);
        EXPECT_FALSE(finding.has_value()) << finding->what << "\n" << finding->detail;
    }
}

// The seeds and every former finding, folder by folder.
class CorpusFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusFolder, EveryInputRunsSound) { replay(inputsIn(GetParam())); }

INSTANTIATE_TEST_SUITE_P(CorpusReplay, CorpusFolder, ::testing::Values("corpus", "regressions"),
                         [](const auto& test) { return std::string(test.param); });

TEST(CorpusReplay, DeviceSeedsRunSoundAndReachEveryFaultAndCarry) {
    KeystrokeReach reach;
    replay(inputsIn("device_corpus"), &reach);
    for (PrinterFault fault :
         {PrinterFault::None, PrinterFault::CannotOpen, PrinterFault::WriteFailed,
          PrinterFault::DiskFull, PrinterFault::Timeout, PrinterFault::CommandFailed})
        EXPECT_NE(std::find(reach.prints.begin(), reach.prints.end(), fault), reach.prints.end())
            << "no print ended with fault " << static_cast<int>(fault);
    // The last half second of a year, of a leap day's eve, of 28 February in a century that is
    // no leap year, of the year 9999; and a reading just below the half second.
    for (const char* line :
         {" 1. 1.00  v  00:00  hodin", "29. 2.00  v  00:00  hodin", " 1. 3.00  v  00:00  hodin",
          "30. 4.24  v  23:59  hodin", " 1. 1.01  v  00:00  hodin",
          // and a seed with the English header, in English words
          "20.12.26  at 20:31"})
        EXPECT_NE(std::find(reach.resultDates.begin(), reach.resultDates.end(), line),
                  reach.resultDates.end())
            << "no results screen dated \"" << line << "\"";
}

// A header cut short after any of its bytes runs as a whole one does: an English header as the
// Czech one, a device header with the missing bytes counted as 0.
struct ShortHeader {
    const char* name;
    std::uint8_t mark;
    std::vector<int> bytes;  // what follows the mark, cut after each
};

void PrintTo(const ShortHeader& c, std::ostream* os) { *os << c.name; }

class ShortHeaders : public ::testing::TestWithParam<ShortHeader> {};

TEST_P(ShortHeaders, RunSound) {
    std::vector<std::uint8_t> bytes{GetParam().mark};
    for (int b : GetParam().bytes) {
        bytes.push_back(static_cast<std::uint8_t>(b));
        SCOPED_TRACE(bytes.size());
        auto finding = runKeystrokes(bytes);
        EXPECT_FALSE(finding.has_value()) << finding->what << "\n" << finding->detail;
    }
}

INSTANTIATE_TEST_SUITE_P(CorpusReplay, ShortHeaders,
                         ::testing::Values(ShortHeader{"English",
                                                       kEnglishHeaderMark,
                                                       {1, 2, 255, 0, 30, 30, 5, 38, 90, 12, 13,
                                                        int{'y'}, int{'a'}, int{'n'}}},
                                           ShortHeader{"Device",
                                                       kDeviceHeaderMark,
                                                       {1, 2, 255, 0, 30, 30, 5, 38, 90, 12, 13}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace trafoc::test
