// The MAS reader of calc --design: arbitrary bytes give the entries of a design or a one-line
// message that holds no control character. A design read that has a circuit model is written
// as a MAS document and as a SPICE model: neither holds a number that is not finite, and the
// MAS document reads back to the same entries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/message_text.h"
#include "documents/circuit_values.h"
#include "documents/design_file.h"
#include "documents/mas_document.h"
#include "documents/spice_model.h"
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
    const CircuitValues values = circuitValues(entries);
    const auto mas = masDocument(values, "fuzz");
    if (const auto* reason = std::get_if<std::string>(&mas)) {
        if (reason->empty()) std::abort();
        return 0;
    }
    const auto& written = std::get<nlohmann::ordered_json>(mas);
    fuzz::requireFiniteJson(written);
    const std::string document = written.dump(2);
    const auto circuit = spiceCircuit(values, SpiceTemperature::Working);
    if (const auto* c = std::get_if<SpiceCircuit>(&circuit)) {
        // The model's name and the type codes are texts of the input, which may hold any word.
        const std::string name = defaultSpiceName(values);
        std::vector<std::string> given = fuzz::typeCodes(entries.tables.tables);
        given.push_back(name);
        fuzz::requireFiniteText(spiceModelText(values, *c, name, "fuzz"), given);
    }
    const auto again = readDesignFile(document);
    if (!std::holds_alternative<DesignEntries>(again)) std::abort();
    if (!(std::get<DesignEntries>(again) == entries)) std::abort();
    return 0;
}
