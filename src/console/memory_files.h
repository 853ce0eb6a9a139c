#pragma once
// Files kept in memory instead of on a disk, for the browser page, which has no file system:
// those the page hands to a command (an own core or wire table the user chose), read by the name
// the command line gives them, and those the command writes (the winding window of --picture),
// kept for the page to show or download. The browser build's file reading and writing use them.

#include <functional>
#include <map>
#include <string>

namespace trafoc {

using MemoryFiles = std::map<std::string, std::string, std::less<>>;

// The files the next commands may read, replacing those before; the written ones are dropped.
void setMemoryFiles(MemoryFiles files);

// The files given by setMemoryFiles, and those written since.
const MemoryFiles& givenMemoryFiles();
MemoryFiles& writtenMemoryFiles();

}  // namespace trafoc
