/*
 * Loads the saved printer reports as raw bytes and runs a stream through the interpreter to
 * collect its pages for the render tests.
 */
#include "render/stream_fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace trafoc::test {
namespace {

std::string readData(const std::string& name) {
    const std::string path = std::string(TRAFOC_RENDER_TEST_DATA) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string workedReport() { return readData("worked_report.prn"); }
std::string sevenSecondariesReport() { return readData("seven_secondaries.prn"); }

std::vector<Page> pagesOf(std::string_view stream, int maxPages) {
    std::vector<Page> pages;
    // The callback is handed a reference, so push_back stores a copy of each page that outlives
    // the interpreter.
    Fx80Interpreter interpreter([&pages](const Page& page) { pages.push_back(page); }, maxPages);
    interpreter.feed(bytesOf(stream));
    interpreter.finish();
    return pages;
}

}  // namespace trafoc::test
