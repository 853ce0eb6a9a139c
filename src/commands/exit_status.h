#pragma once
// The exit statuses of trafoc, of every subcommand and of the helpers trafoc-window and
// trafoc-render; an ending signal N gives 128+N.

namespace trafoc {

// Done: the dialogue ended, a design fits, a search found one, a stream was rendered.
inline constexpr int kStatusFits = 0;
// --help or --version shown: the exit status of a command that did its work, as every program
// gives it.
inline constexpr int kStatusHelpShown = 0;
// The output could not be written (or the input of render-report read).
inline constexpr int kStatusOutputFailed = 1;
// A wrong command line or design file, a terminal, window or helper that cannot be used.
inline constexpr int kStatusUsage = 2;
// Refused by a rule (no design met the constraints).
inline constexpr int kStatusRefused = 3;
// render-report: more pages than --max-pages (those pages are written).
inline constexpr int kStatusTooManyPages = 3;

}  // namespace trafoc
