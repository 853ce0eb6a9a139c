/*
 * Holds two process-wide maps, each built on first use, and hands out references to them.
 */
#include "console/memory_files.h"

namespace trafoc {

namespace {

MemoryFiles& given() {
    static MemoryFiles files;
    return files;
}

}  // namespace

MemoryFiles& writtenMemoryFiles() {
    static MemoryFiles files;
    return files;
}

void setMemoryFiles(MemoryFiles files) {
    given() = std::move(files);
    // Ends every reference or iterator into entries written earlier; the map itself stays.
    writtenMemoryFiles().clear();
}

const MemoryFiles& givenMemoryFiles() { return given(); }

}  // namespace trafoc
