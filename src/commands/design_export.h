#pragma once
// --export FILE of the dialogue: each design the results screen shows is written to FILE as a
// design file, atomically. A failure is kept, to be told once the terminal is given back.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/flow.h"
#include "documents/table_file.h"

namespace trafoc {

// Writes the document of a design into `path` as a whole file, atomically. A message when it
// cannot.
std::optional<std::string> writeDesignFile(const std::string& path,
                                           const nlohmann::ordered_json& document);

class DesignExport : public DesignObserver {
  public:
    // `tables`: the tables the run designs with, recorded in every file (own ones by their text).
    explicit DesignExport(std::string path, TableSource tables = {})
        : path_(std::move(path)), tables_(std::move(tables)) {}

    // Writes the design file of the design shown; never throws for a failed write.
    void resultsShown(const DesignRequest& request, const DesignChoices& choices,
                      const Evaluation& evaluation) override;

    // The first write that failed, as one line; nothing when every write succeeded.
    const std::optional<std::string>& failure() const { return failure_; }

  private:
    std::string path_;
    TableSource tables_;
    std::optional<std::string> failure_;
};

}  // namespace trafoc
