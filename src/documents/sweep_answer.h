#pragma once
// The answers of `trafoc sweep`, written as the sweep goes, one point at a time: the CSV table
// (a header, then a row a point) and the document "trafoc-sweep/1" as JSON, written as one
// dump(2) of it would write it.

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "design/evaluation.h"
#include "documents/design_file.h"

namespace trafoc {

// One point of a sweep: the varied quantity's value and the design there.
struct SweepSample {
    std::optional<double> value;  // none: refused before the range's first value was known
    Evaluation evaluation;
};

// The CSV table's header; `varyFlux` names the varied quantity.
void writeSweepCsvHeader(std::ostream& out, bool varyFlux);

// One row: the value, the figures of a design that fits (its working temperature at `ambient`
// empty in thermal runaway), the share a too-small window lacks, and the rule.
void writeSweepCsvRow(std::ostream& out, const SweepSample& p, double ambient);

// The document, begun on construction, a design added per point, ended by finish().
class JsonSweep {
  public:
    JsonSweep(std::ostream& out, const DesignEntries& fixed, bool varyFlux);
    void add(const SweepSample& p);
    // The document ends with the list, or with what follows it (the core --core auto took).
    void finish(const nlohmann::ordered_json* after = nullptr, const char* name = nullptr);

  private:
    std::ostream& out_;
    const DesignEntries& fixed_;
    bool varyFlux_;
    bool any_ = false;
};

}  // namespace trafoc
