#include "commands/design_export.h"

#include "commands/design_file.h"

namespace trafoc {

void DesignExport::resultsShown(const DesignRequest& request, const DesignChoices& choices) {
    const DesignEntries entries{request, choices};
    const Evaluation e = evaluateDesign(request, choices);
    std::optional<std::string> failed;
    try {
        failed = writeDesignFile(path_, designDocument(entries, e));
    } catch (const std::exception& error) {
        failed = std::string("cannot write the design file: ") + error.what();
    }
    if (failed && !failure_) failure_ = std::move(failed);
}

std::string takeExportOption(std::vector<std::string_view>& args, std::string& error) {
    constexpr std::string_view kOption = "--export";
    std::string path;
    bool given = false;
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::optional<std::string_view> value;
        if (arg == kOption) {
            if (i + 1 >= args.size()) {
                error = "--export: missing file";
                return {};
            }
            value = args[++i];
        } else if (arg.starts_with("--export=")) {
            value = arg.substr(kOption.size() + 1);
        } else {
            rest.push_back(arg);
            continue;
        }
        if (given) {
            error = "--export: given twice";
            return {};
        }
        if (value->empty()) {
            error = "--export: missing file";
            return {};
        }
        given = true;
        path = std::string(*value);
    }
    args = std::move(rest);
    return path;
}

}  // namespace trafoc
