// The report fuzzer: arbitrary bytes as a printer stream, through the FX-80 interpreter into the
// text and a PDF in memory. Any finding (a crash, a sanitizer report, a hang, memory beyond the
// limit, or an unsound page found by the checks) stops the fuzzer with the input that caused it.

#include <cstdio>
#include <cstdlib>

#include "render/report_run.h"

// The font is loaded once for the whole run, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    trafoc::test::renderChecked({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto finding = trafoc::test::renderChecked({data, size})) {
        std::fprintf(stderr, "report_fuzz: %s\n", finding->c_str());
        std::abort();
    }
    return 0;
}
