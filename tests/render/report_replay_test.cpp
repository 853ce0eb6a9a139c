// Every seed of the report fuzzer (and every input it ever found a fault with) through the same
// checks as in the fuzzer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/report_run.h"

namespace trafoc::test {
namespace {

TEST(ReportFuzzReplay, EverySeedAndFindingRendersSoundly) {
    std::vector<std::filesystem::path> inputs;
    for (const char* folder : {"report_corpus", "report_regressions"}) {
        const std::filesystem::path dir = std::filesystem::path(TRAFOC_FUZZ_DIR) / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            inputs.push_back(entry.path());
        }
    }
    ASSERT_GE(inputs.size(), 4u);
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const auto finding =
            renderChecked({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        EXPECT_FALSE(finding.has_value()) << path << ": " << finding.value_or("");
    }
}

}  // namespace
}  // namespace trafoc::test
