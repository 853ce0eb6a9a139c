#include "tables/wire_table.h"

namespace trafoc {

const WireTable& wireTable() {
    static const WireTable table{};
    return table;
}
const WireRecord& wireRow(int number) { return wireTable()[static_cast<std::size_t>(number - 1)]; }
int selectWire(double) { return 0; }

}  // namespace trafoc
