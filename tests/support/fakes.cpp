/*
 * Scripted keyboard and in-memory printer that let tests feed keys, set faults and count calls.
 */
#include "support/fakes.h"

namespace trafoc::test {

int ScriptKeyboard::nextKey() {
    if (keys_.empty()) throw EndOfKeys();
    int key = keys_.front();
    keys_.pop_front();
    ++taken;
    return key;
}

void ScriptKeyboard::type(std::string_view text) {
    // The cast keeps a byte above 127 a positive key: 0xE1 gives 225, not -31.
    for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
}

PrinterFault MemorySink::open() {
    ++opens;
    return openFault;
}

PrinterFault MemorySink::write(std::span<const unsigned char> data) {
    // A set fault takes none of the block into bytes.
    if (writeFault != PrinterFault::None) return writeFault;
    bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
    return PrinterFault::None;
}

PrinterFault MemorySink::close() {
    ++closes;
    return closeFault;
}

std::unique_ptr<ConsoleRig> makeConsoleRig() { return std::make_unique<ConsoleRig>(); }

}  // namespace trafoc::test
