#pragma once
// A design as a MAS document, the vendor-neutral JSON description of a magnetic component that
// other magnetics tools read: `inputs` (the design requirements and one operating point at the
// mains frequency and the ambient temperature), `magnetic` (the C-core and the coil) and
// `outputs` (core loss, winding losses, temperature, inductances), declaring the transformer
// conformance class "B". What MAS has no field for (the request and the choices as trafoc
// takes them, the core number, the tables in use) is kept in one section "trafoc" at the root,
// which is the entries of a design file: trafoc reads its own documents back from it.

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "documents/circuit_values.h"

namespace trafoc {

// The document of a design that has a circuit model (it fits, has a working temperature and a
// magnetising inductance), or the one line that says why there is none.
std::variant<nlohmann::ordered_json, std::string> masDocument(const CircuitValues& values,
                                                              std::string_view version);

// Whether a parsed JSON document is a MAS document rather than a design file: an object with
// "magnetic" or "masConformance" at its root.
bool isMasDocument(const nlohmann::json& document);

// The entries of a MAS document. One that trafoc wrote (it has the section "trafoc") gives its
// design again; one from elsewhere is read where it maps onto a core of the tables in use: the
// mains frequency, the voltages and currents from the operating point's excitations (primary
// first), the core by the name of its shape (a type code of the core table), the flux density
// from the primary's turns and voltage (B = U / (4.44 f N A)) and the current density from the
// primary's wire and current, interleaved; a one-line message naming what is missing
// otherwise.
Read<DesignEntries> readMasDocument(const nlohmann::json& document, const TableSource& given);

}  // namespace trafoc
