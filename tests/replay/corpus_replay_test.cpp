// Replays the keystroke fuzzer's seeds and every input it found a fault with: each must run
// through the whole dialogue with no finding.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

void replay(const std::vector<fs::path>& inputs) {
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream file(input, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        auto finding = runKeystrokes(bytes);
        EXPECT_FALSE(finding.has_value()) << finding->what << "\n" << finding->detail;
    }
}

TEST(CorpusReplay, SeedsRunSound) { replay(inputsIn("corpus")); }

TEST(CorpusReplay, EveryFormerFindingRunsSound) { replay(inputsIn("regressions")); }

}  // namespace
}  // namespace trafoc::test
