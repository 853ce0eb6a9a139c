#pragma once
// The answers of `trafoc sweep`: each design along the range as a row of CSV, or the document
// "trafoc-sweep/1" as JSON written one design at a time, so that a sweep of any length holds
// one design at a time.

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "design/evaluation.h"
#include "documents/design_file.h"

namespace trafoc {

// One design of a sweep: the varied value and the design's evaluation.
struct SweepSample {
    std::optional<double> value;  // none: refused before the range's first value was known
    Evaluation evaluation;
};

// The CSV's header row, its first column the varied quantity.
void writeSweepCsvHeader(std::ostream& out, bool varyFlux);

// One design as a row: the figures of a design that fits, the missing share of a window too
// small, and the refusal's name.
void writeSweepCsvRow(std::ostream& out, const SweepSample& sample);

// The sweep's document {"format", "vary", "designs": [...]} written as one dump(2) of it
// would write it, one design at a time.
class JsonSweep {
  public:
    // `fixed` holds the request and the choices that stay; `varyFlux` tells which one varies.
    JsonSweep(std::ostream& out, const DesignEntries& fixed, bool varyFlux)
        : out_(out), fixed_(fixed), varyFlux_(varyFlux) {
        out_ << "{\n  \"format\": \"trafoc-sweep/1\",\n  \"vary\": \""
             << (varyFlux ? "fluxDensity" : "currentDensity")
             << "\",\n  \"core\": " << nlohmann::ordered_json(fixed.choices.coreNumber).dump()
             << ",\n  \"designs\": [";
    }
    void add(const SweepSample& p) {
        DesignEntries entries = fixed_;
        if (varyFlux_) {
            entries.choices.fluxDensity = *p.value;
        } else {
            entries.choices.currentDensity = p.value;
        }
        // Inside the list a design stands two levels deep: every line after its first is
        // indented by four more blanks.
        const std::string text = designDocument(entries, p.evaluation).dump(2);
        out_ << (any_ ? ",\n    " : "\n    ");
        std::size_t from = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             end = text.find('\n', from)) {
            out_.write(text.data() + from, static_cast<std::streamsize>(end + 1 - from));
            out_ << "    ";
            from = end + 1;
        }
        out_ << std::string_view(text).substr(from);
        any_ = true;
    }
    // The document ends with the list, or with what follows it (the core --core auto took).
    void finish(const nlohmann::ordered_json* after = nullptr, const char* name = nullptr) {
        out_ << (any_ ? "\n  ]" : "]");
        if (after != nullptr) out_ << ",\n  \"" << name << "\": " << indented(after->dump(2));
        out_ << "\n}\n";
    }

  private:
    // A value inside the document, one level deep: every line after its first indented by two.
    static std::string indented(const std::string& text) {
        std::string out;
        for (const char ch : text) {
            out += ch;
            if (ch == '\n') out += "  ";
        }
        return out;
    }

    std::ostream& out_;
    const DesignEntries& fixed_;
    bool varyFlux_;
    bool any_ = false;
};

}  // namespace trafoc
