#include "tables/design_tables.h"

#include <algorithm>

namespace trafoc {

namespace {

// Row for row the same (the browser build's library has no std::ranges::equal).
template <typename A, typename B>
bool sameRows(const A& a, const B& b) {
    return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b));
}

}  // namespace

DesignTables::DesignTables() : cores_(loadCoreTable()), wires_(wireTable()) {}

void DesignTables::setCores(const std::vector<CoreRecord>& rows) {
    // Rows the same as the built-in ones are the built-in table.
    if (sameRows(rows, loadCoreTable())) {
        cores_ = loadCoreTable();
        ownCores_.reset();
        return;
    }
    auto own = std::make_shared<OwnCores>();
    own->typeCodes.reserve(rows.size());
    for (const CoreRecord& row : rows) own->typeCodes.emplace_back(row.typeCode);
    own->rows = rows;
    // The texts stay where they are for the table's life: the vector is never changed again.
    for (std::size_t i = 0; i < rows.size(); ++i) own->rows[i].typeCode = own->typeCodes[i];
    cores_ = own->rows;
    ownCores_ = std::move(own);
}

void DesignTables::setWires(std::vector<WireRecord> rows) {
    if (sameRows(rows, wireTable())) {
        wires_ = wireTable();
        ownWires_.reset();
        return;
    }
    auto own = std::make_shared<const std::vector<WireRecord>>(std::move(rows));
    wires_ = *own;
    ownWires_ = std::move(own);
}

bool DesignTables::operator==(const DesignTables& other) const {
    return sameRows(cores_, other.cores_) && sameRows(wires_, other.wires_);
}

const DesignTables& builtInTables() {
    static const DesignTables tables;
    return tables;
}

int selectWire(double requiredDiameter, std::span<const WireRecord> wires) {
    // The first (thinnest) wire that, raised by the margin, reaches the required diameter. A
    // required diameter that is not a number reaches no wire and is refused like a too thick one.
    // The rows that serve are the last ones, from the first that serves on: it is found by
    // halving the rows that may still hold it.
    const int count = static_cast<int>(wires.size());
    int low = 1;           // the first row that may serve
    int high = count + 1;  // a row past every row that does not
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (wires[static_cast<std::size_t>(middle - 1)].bareDiameter * wireMargin >=
            requiredDiameter) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low <= count ? low : 0;
}

}  // namespace trafoc
