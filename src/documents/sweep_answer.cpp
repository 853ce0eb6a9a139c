/*
 * Writes the points of a sweep to a stream as they arrive, so that no list of designs has to be
 * held. The CSV functions keep no state: the header goes out once, then a row per sample.
 * JsonSweep leaves a document open on the stream: the constructor writes its head, add appends one
 * design, and finish closes it, once and last. It holds references to the stream and to the fixed
 * entries, so both must outlive it.
 */
#include "documents/sweep_answer.h"

#include <string_view>

#include "design/working_figures.h"
#include "documents/design_text.h"

namespace trafoc {

void writeSweepCsvHeader(std::ostream& out, bool varyFlux) {
    out << (varyFlux ? "fluxDensity" : "currentDensity")
        << ",transformerEfficiency,temperatureRise,workingTemperature,coreLoss,copperLoss,"
           "buildReserve,missingShare,status\n";
}

void writeSweepCsvRow(std::ostream& out, const SweepSample& p, double ambient) {
    const Evaluation& e = p.evaluation;
    const DesignState& d = e.design;
    if (p.value) out << exactNumber(*p.value);
    out << ',';
    if (e.fits()) {
        // A design in runaway has no working temperature: its cell stays empty.
        const WorkingTemperature t = workingTemperature(d, ambient);
        out << exactNumber(d.transformerEfficiency) << ',' << exactNumber(d.temperatureRise) << ','
            << (t.runaway ? std::string() : exactNumber(t.temperature)) << ','
            << exactNumber(d.coreLoss) << ',' << exactNumber(d.copperLoss) << ','
            << exactNumber(d.buildReserve) << ',';
    } else {
        // Six commas for the six figures left out, from transformerEfficiency to buildReserve, so
        // that missingShare stays in the eighth column and status in the ninth.
        out << ",,,,,,";
    }
    if (e.refusal == Refusal::WindowTooSmall) out << exactNumber(e.missingShare);
    out << ',' << refusalName(e.refusal) << '\n';
}

JsonSweep::JsonSweep(std::ostream& out, const DesignEntries& fixed, bool varyFlux)
    : out_(out), fixed_(fixed), varyFlux_(varyFlux) {
    out_ << "{\n  \"format\": \"trafoc-sweep/1\",\n  \"vary\": \""
         << (varyFlux ? "fluxDensity" : "currentDensity")
         << "\",\n  \"core\": " << nlohmann::ordered_json(fixed.choices.coreNumber).dump()
         << ",\n  \"designs\": [";
}

void JsonSweep::add(const SweepSample& p) {
    // A copy, so that each point starts from the fixed entries and changes only the varied one.
    // With the flux varied, the sample must have a value, as it is dereferenced.
    DesignEntries entries = fixed_;
    if (varyFlux_) {
        entries.choices.fluxDensity = *p.value;
    } else {
        entries.choices.currentDensity = p.value;
    }
    // Inside the list a design stands two levels deep: every line after its first is indented
    // by four more blanks.
    const std::string text = designDocument(entries, p.evaluation).dump(2);
    out_ << (any_ ? ",\n    " : "\n    ");
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        out_.write(text.data() + from, static_cast<std::streamsize>(end + 1 - from));
        out_ << "    ";
        from = end + 1;
    }
    // The last line has no line break after it, so the loop leaves it over.
    out_ << std::string_view(text).substr(from);
    any_ = true;
}

namespace {

// A value inside the document, one level deep: every line after its first indented by two.
std::string indented(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        out += ch;
        if (ch == '\n') out += "  ";
    }
    return out;
}

}  // namespace

void JsonSweep::finish(const nlohmann::ordered_json* after, const char* name) {
    // Without any design the list closes as "[]" on the same line, as dump(2) writes an empty
    // array.
    out_ << (any_ ? "\n  ]" : "]");
    // A name is needed whenever `after` is given.
    if (after != nullptr) out_ << ",\n  \"" << name << "\": " << indented(after->dump(2));
    out_ << "\n}\n";
}

}  // namespace trafoc
