// The design-file reader: arbitrary bytes give the entries of a design or a one-line message
// that holds no control character (an escape sequence in a field name stays text). A design
// read is evaluated and written again as text and as a design file; the output holds no number
// that is not finite, and the file written reads back to the same document.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "console/message_text.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trafoc;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = readDesignFile(text);
    if (const auto* message = std::get_if<std::string>(&read)) {
        fuzz::requirePlainMessage(*message);
        return 0;
    }
    const DesignEntries& entries = std::get<DesignEntries>(read);
    const Evaluation e = evaluateDesign(entries.request, entries.choices, entries.tables.tables);
    const auto written = designDocument(entries, e);
    fuzz::requireFiniteJson(written);
    const std::string document = written.dump(2);
    std::ostringstream summary;
    if (e.fits()) {
        writeDesignText(summary, entries, e);
    } else {
        summary << refusalMessage(entries, e);
    }
    fuzz::requireFiniteText(summary.str(), fuzz::typeCodes(entries.tables.tables));

    // What was written reads back to the same design.
    const auto again = readDesignFile(document);
    if (!std::holds_alternative<DesignEntries>(again)) std::abort();
    const DesignEntries& reread = std::get<DesignEntries>(again);
    const Evaluation e2 = evaluateDesign(reread.request, reread.choices, reread.tables.tables);
    if (designDocument(reread, e2).dump(2) != document) std::abort();
    return 0;
}
