/*
 * Draws screen models as PNG files, either singly or as the dump of a run. With dumpEach_ set,
 * present and writeFinal both go through writeNumbered, which skips a screen equal to the last one
 * written; otherwise only writeFinal writes. The first failure stays in error_ and stops later
 * writes.
 */
#include "platform/screen_png_dump.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_output.h"
#include "render/png_file.h"

namespace trafoc {

std::optional<std::string> writePngFile(const ScreenImage& image, const std::string& path) {
    std::string reason;
    const auto bytes = encodePng(image, reason);
    // An empty reason means success below, so encodePng must fill it whenever it returns no bytes.
    if (bytes) reason = writeWholeFile(path, *bytes);
    if (reason.empty()) return std::nullopt;
    return "cannot write " + path + ": " + reason;
}

std::optional<std::string> writeScreenPng(const ScreenModel& model, const std::string& path) {
    return writePngFile(renderScreen(model, BlinkPhase::Shown), path);
}

// Pads to at least three digits: 7 gives screen-007.png, 1000 gives screen-1000.png.
std::string numberedScreenFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "screen-%03d.png", number);
    return name;
}

namespace {

// Whether two models show the same pixels (the cursor is not drawn).
bool sameShownScreen(const ScreenModel& a, const ScreenModel& b) {
    if (a.mode() != b.mode()) return false;
    for (int r = 1; r <= a.rows(); ++r)
        if (a.rowCells(r) != b.rowCells(r)) return false;
    // Outside graphics mode, differing pixels do not count as a change.
    return a.mode() != ScreenMode::Graphics || std::ranges::equal(a.pixels(), b.pixels());
}

}  // namespace

std::string ScreenPngDump::pathOf(const std::string& name) const {
    // Also keeps back() from being called on an empty string.
    if (folder_.empty()) return name;
    return folder_.back() == '/' ? folder_ + name : folder_ + "/" + name;
}

void ScreenPngDump::present(const ScreenModel& model) {
    if (dumpEach_) writeNumbered(model);
}

void ScreenPngDump::writeFinal(const ScreenModel& model) {
    if (dumpEach_) {
        writeNumbered(model);
        return;
    }
    if (error_) return;
    error_ = writeScreenPng(model, pathOf(kFinalScreenFileName));
    if (!error_) ++screens_;
}

void ScreenPngDump::writeNumbered(const ScreenModel& model) {
    if (error_) return;
    // The same screen as the one written last (what the operator sees, cursor aside) is not
    // written again.
    if (last_ && sameShownScreen(model, *last_)) return;
    // screens_ advances only after a successful write, so skipped screens leave no gap in the
    // numbers.
    error_ = writeScreenPng(model, pathOf(numberedScreenFileName(screens_ + 1)));
    if (error_) return;
    ++screens_;
    if (!last_) last_ = std::make_unique<ScreenModel>();
    *last_ = model;
}

}  // namespace trafoc
