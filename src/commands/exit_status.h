#pragma once
// The exit statuses of the subcommands that design without the dialogue.

namespace trafoc {

inline constexpr int kStatusFits = 0;          // a design that fits (a search that found one)
inline constexpr int kStatusUsage = 2;         // a wrong command line or design file
inline constexpr int kStatusRefused = 3;       // refused by a rule (no design met the constraints)
inline constexpr int kStatusOutputFailed = 1;  // the output could not be written

}  // namespace trafoc
