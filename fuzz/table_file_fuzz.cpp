// The table reader: arbitrary bytes as a core table and as a wire table give the rows or a
// one-line message that names the file. A table read keeps every rule the calculations rely on,
// is written again as CSV that reads back to the same rows, and designs a transformer with the
// built-in tables' other half without a number that is not finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "design/evaluation.h"
#include "documents/design_file.h"
#include "documents/design_text.h"
#include "documents/table_file.h"
#include "fuzz_checks.h"

namespace {

using namespace trafoc;

// Every value within the table's range (above 0, and never so large or small that a design's
// figures pass the range of a double).
bool positive(double x) {
    return std::isfinite(x) && x >= kLeastTableValue && x <= kMostTableValue;
}

void requireRules(const DesignTables& t, TableKind kind) {
    if (kind == TableKind::Cores) {
        const int count = t.coreCount();
        if (count < 1 || count > kMostTableRows) std::abort();
        std::set<std::string_view> codes;
        for (int r = 1; r <= count; ++r) {
            const CoreRecord& c = t.core(r);
            for (double x : {c.ironSection, c.familyConstant, c.magneticPathLength,
                             c.meanTurnLength, c.coreMass, c.efficiency, c.buildHeight,
                             c.layerLength, c.coolingSurface, c.ratedPower})
                if (!positive(x)) std::abort();
            if (c.efficiency > 1 || c.typeCode.empty()) std::abort();
            if (!codes.insert(c.typeCode).second) std::abort();
            if (r > 1 && c.ratedPower < t.core(r - 1).ratedPower) std::abort();
        }
        return;
    }
    const int count = t.wireCount();
    if (count < 1 || count > kMostTableRows) std::abort();
    for (int r = 1; r <= count; ++r) {
        const WireRecord& w = t.wire(r);
        if (!positive(w.bareDiameter) || !positive(w.overDiameter) || !positive(w.ohmPerMetre))
            std::abort();
        if (r > 1 && !(w.bareDiameter > t.wire(r - 1).bareDiameter)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (TableKind kind : {TableKind::Cores, TableKind::Wires}) {
        DesignTables tables;
        const auto refused = readTable(text, "t.csv", kind, tables);
        if (refused) {
            if (!refused->starts_with("t.csv") || refused->find('\n') != std::string::npos)
                std::abort();
            if (!(tables == builtInTables())) std::abort();  // nothing half read is kept
            continue;
        }
        requireRules(tables, kind);

        // Written again, the table reads back to the same rows.
        const std::string csv = tableCsv(tables, kind);
        DesignTables again;
        if (readTable(csv, "again.csv", kind, again) || !(again == tables)) std::abort();

        // A design on the table's first core (or on the worked design's core with own wires).
        DesignRequest request;
        request.secondaries[0] = {12, 1};
        const double core = kind == TableKind::Cores ? 1 : 10;
        const Evaluation e = evaluateDesign(request, {core, 1.2, std::nullopt, true}, tables);
        DesignEntries entries{request, {core, 1.2, std::nullopt, true}};
        entries.tables.tables = tables;
        std::ostringstream summary;
        if (e.fits()) {
            writeDesignText(summary, entries, e);
        } else {
            summary << refusalMessage(entries, e);
        }
        fuzz::requireFiniteText(summary.str(), fuzz::typeCodes(tables));
        fuzz::requireFiniteJson(designDocument(entries, e));
    }
    return 0;
}
