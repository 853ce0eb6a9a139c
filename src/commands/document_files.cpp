#include "commands/document_files.h"

#include <array>
#include <istream>

#include "platform/file_input.h"

namespace trafoc {

Read<DesignEntries> loadDesignFile(const std::string& path, std::istream* input,
                                   const TableSource& given) {
    std::string text;
    if (path == "-" && input) {
        // At most one byte beyond the largest design file, as from a descriptor.
        std::array<char, 64 * 1024> block;
        while (text.size() <= kLargestDesignFile && input->read(block.data(), block.size()))
            text.append(block.data(), block.size());
        text.append(block.data(), static_cast<std::size_t>(input->gcount()));
        if (input->bad()) return std::string("cannot read the design file from standard input");
    } else {
        // At most one byte beyond the largest design file, so that a file, a pipe or a device
        // of any length costs no more memory than a design file may hold.
        FileReader file(path);
        if (!file.readAtMost(kLargestDesignFile, text))
            return "cannot read the design file " +
                   (path == "-" ? std::string("from standard input") : quotedText(path)) + ": " +
                   file.error();
    }
    return readDesignFile(text, given);
}

std::optional<std::string> loadTableFile(const std::string& path, std::string& text) {
    FileReader file(path, Dash::IsAFile);
    if (!file.readAtMost(kLargestTableFile, text))
        return "cannot read " + quotedText(path) + ": " + file.error();
    if (text.size() > kLargestTableFile) return quotedText(path) + ": larger than 1 MiB";
    return std::nullopt;
}

}  // namespace trafoc
