/*
 * Keeps one table, built on the first call and shared by all callers; coreRow maps number 1 to
 * index 0.
 */
#include "tables/core_table.h"

namespace trafoc {

const CoreTable& loadCoreTable() {
    static const CoreTable table{};
    return table;
}
const CoreRecord& coreRow(int number) { return loadCoreTable()[static_cast<std::size_t>(number - 1)]; }

}  // namespace trafoc
