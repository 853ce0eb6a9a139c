/*
 * Writes each design shown to the same path and remembers the first failure for the end of the
 * run.
 */
#include "commands/design_export.h"

#include "documents/command_values.h"
#include "documents/design_file.h"
#include "platform/file_output.h"

namespace trafoc {

std::optional<std::string> writeDesignFile(const std::string& path,
                                           const nlohmann::ordered_json& document) {
    const std::string reason = writeWholeFile(path, designFileText(document));
    if (reason.empty()) return std::nullopt;
    return "cannot write the design file " + quotedText(path) + ": " + reason;
}

void DesignExport::resultsShown(const DesignRequest& request, const DesignChoices& choices,
                                const Evaluation& e) {
    const DesignEntries entries{request, choices, tables_};
    std::optional<std::string> failed;
    // Building the document may throw as well as writing it; caught here, neither ends the
    // dialogue.
    try {
        failed = writeDesignFile(path_, designDocument(entries, e));
    } catch (const std::exception& error) {
        failed = std::string("cannot write the design file: ") + error.what();
    }
    // The first failure stays, even when a later design is written, so runDialogueOn still reports
    // it.
    if (failed && !failure_) failure_ = std::move(failed);
}

}  // namespace trafoc
