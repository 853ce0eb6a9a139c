#pragma once
// The scripted front-end's PNG dump: the screens of a run as PNG files in a folder, named like
// the text dump numbers its screens: "screen-001.png", "screen-002.png", ... for every screen
// the dialogue waits on, or one "screen.png" with the screen at the moment the keys ran out.

#include <memory>
#include <optional>
#include <string>

#include "console/devices.h"
#include "console/screen_model.h"
#include "render/screen_render.h"

namespace trafoc {

// Writes the image as a PNG file at `path`, whole or not at all (platform/file_output.h).
// Returns nothing on success, else a one-line message that names the file and the reason.
std::optional<std::string> writePngFile(const ScreenImage& image, const std::string& path);

// The screen as the operator sees it (blinking characters shown) into a PNG file.
std::optional<std::string> writeScreenPng(const ScreenModel& model, const std::string& path);

// The file name of screen `number` (from 1) of a dump of every screen.
std::string numberedScreenFileName(int number);
inline constexpr const char* kFinalScreenFileName = "screen.png";

class ScreenPngDump : public Display {
  public:
    // With `dumpEach`, every screen the dialogue waits on is written as it is shown, when it
    // differs from the one written last.
    ScreenPngDump(std::string folder, bool dumpEach)
        : folder_(std::move(folder)), dumpEach_(dumpEach) {}

    void present(const ScreenModel& model) override;
    void beep() override {}

    // The screen at the moment the keys ran out: without `dumpEach` it is written as
    // screen.png; with it, it is the last numbered screen (written now unless it already was).
    void writeFinal(const ScreenModel& model);

    // The first failure (one line naming the file); once a write failed, nothing more is
    // written.
    const std::optional<std::string>& error() const { return error_; }
    int screensWritten() const { return screens_; }

  private:
    void writeNumbered(const ScreenModel& model);
    std::string pathOf(const std::string& name) const;

    std::string folder_;
    bool dumpEach_;
    int screens_ = 0;
    std::unique_ptr<ScreenModel> last_;  // the screen written last
    std::optional<std::string> error_;
};

}  // namespace trafoc
