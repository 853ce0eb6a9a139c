// The keystroke fuzzer: arbitrary bytes as keys to the whole dialogue, in-process. Any finding
// (a crash, a sanitizer report, or an unsound state found by the checks after every key) stops
// the fuzzer with the input that caused it.

#include <cstdio>
#include <cstdlib>

#include "support/keystroke_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto finding = trafoc::test::runKeystrokes({data, size})) {
        std::fprintf(stderr, "keystroke_fuzz: %s\n%s\n", finding->what.c_str(),
                     finding->detail.c_str());
        std::abort();
    }
    return 0;
}
