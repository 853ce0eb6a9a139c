#pragma once
// The core and wire tables a design is made with: the built-in ones, or the rows of a core or a
// wire table the user keeps in a file. Rows are numbered from 1 in table order; the rules a
// table of a file is checked against when it is read (finite positive values, efficiency at
// most 1, unique type codes, cores by ascending rated power, wires by ascending bare diameter)
// are what the calculations rely on.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tables/core_table.h"
#include "tables/wire_table.h"

namespace trafoc {

class DesignTables {
  public:
    // The built-in tables.
    DesignTables();

    // Takes the rows of an own core table; the type codes they view are copied and kept with the
    // table (every copy of it shares them). Rows the same as the built-in ones, value for value,
    // are taken as the built-in table.
    void setCores(const std::vector<CoreRecord>& rows);
    // Takes the rows of an own wire table (the built-in rows: the built-in table).
    void setWires(std::vector<WireRecord> rows);

    std::span<const CoreRecord> cores() const { return cores_; }
    std::span<const WireRecord> wires() const { return wires_; }
    int coreCount() const { return static_cast<int>(cores_.size()); }
    int wireCount() const { return static_cast<int>(wires_.size()); }
    // Row access by number, 1 to the count.
    const CoreRecord& core(int number) const {
        return cores_[static_cast<std::size_t>(number - 1)];
    }
    const WireRecord& wire(int number) const {
        return wires_[static_cast<std::size_t>(number - 1)];
    }
    // Whether the rows are an own table's rather than the built-in ones.
    bool ownCores() const { return ownCores_ != nullptr; }
    bool ownWires() const { return ownWires_ != nullptr; }

    // The same rows (the same values; built in or not does not matter).
    bool operator==(const DesignTables& other) const;

  private:
    struct OwnCores {
        std::vector<std::string> typeCodes;
        std::vector<CoreRecord> rows;
    };
    std::shared_ptr<const OwnCores> ownCores_;
    std::shared_ptr<const std::vector<WireRecord>> ownWires_;
    std::span<const CoreRecord> cores_;
    std::span<const WireRecord> wires_;
};

// The built-in tables, one object for the whole run.
const DesignTables& builtInTables();

// The number (1 to the count) of the thinnest wire of `wires` whose bare diameter times the
// wire margin reaches the required diameter, or 0 when none does. The wires are in ascending
// bare diameter.
int selectWire(double requiredDiameter, std::span<const WireRecord> wires);

}  // namespace trafoc
