#include "commands/design_export.h"

#include "commands/design_file.h"

namespace trafoc {

void DesignExport::resultsShown(const DesignRequest& request, const DesignChoices& choices,
                                const Evaluation& e) {
    const DesignEntries entries{request, choices};
    std::optional<std::string> failed;
    try {
        failed = writeDesignFile(path_, designDocument(entries, e));
    } catch (const std::exception& error) {
        failed = std::string("cannot write the design file: ") + error.what();
    }
    if (failed && !failure_) failure_ = std::move(failed);
}

}  // namespace trafoc
