#pragma once
// Design files and table files read from the paths the command line names, and a design file
// from standard input ("-"): the bytes, at most as many as such a file may hold, handed to the
// documents' readers.

#include <iosfwd>
#include <optional>
#include <string>

#include "documents/design_file.h"
#include "documents/table_file.h"

namespace trafoc {

// The entries of the design file at `path`, or of standard input for "-": `input` where the
// caller hands its own (the browser page), else the program's standard input.
Read<DesignEntries> loadDesignFile(const std::string& path, std::istream* input,
                                   const TableSource& given = {});

// Reads the whole text of a table file (at most kLargestTableFile bytes) into `text`; the
// message that it cannot be read, or nothing.
std::optional<std::string> loadTableFile(const std::string& path, std::string& text);

}  // namespace trafoc
