#pragma once
// The keys of the worked design (tests/support/worked_design.h) typed into the dialogue: title;
// accept 220 V; one secondary of 12 V, 1 A; core 10; 1.2 T; 3.2 A/mm2; RETURN after the wires;
// interleaving; reserve accepted. They end on the winding prescription. No layer of ours is
// needed: every test that runs the dialogue, in-process or as a program, takes them from here.

#include <string>
#include <string_view>

namespace trafoc::test {

inline constexpr std::string_view kWorkedToPrescription = "\ra1\r12\r1\r10\r1.2\r3.2\r\raa";

// The worked design's keys to the prescription, then `after` ("\r": on to the results, "\r\r":
// on to the menu, "\r\r2\r": the report printed from the menu).
inline std::string workedKeys(std::string_view after = {}) {
    return std::string(kWorkedToPrescription) + std::string(after);
}

}  // namespace trafoc::test
