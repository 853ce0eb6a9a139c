#pragma once
// The scripted front-end's display: it writes screens as text (screenText: one line per row,
// trailing blanks removed, box characters in UTF-8) and never sleeps or sounds.

#include <ostream>
#include <string>

#include "console/devices.h"
#include "console/screen_model.h"

namespace trafoc {

class TextDisplay : public Display {
  public:
    // With `dumpEach`, every screen the dialogue waits on is written as it is shown, when it
    // differs from the one written last, after a line "--- screen N ---".
    TextDisplay(std::ostream& out, bool dumpEach) : out_(out), dumpEach_(dumpEach) {}

    void present(const ScreenModel& model) override;
    void beep() override {}

    // The screen at the moment the keys ran out. Without `dumpEach` it is written as it stands;
    // with it, it is the last numbered screen (written now unless it already was).
    void writeFinal(const ScreenModel& model);

    int screensWritten() const { return screens_; }

  private:
    void writeNumbered(const ScreenModel& model);

    std::ostream& out_;
    bool dumpEach_;
    int screens_ = 0;
    std::string last_;
};

}  // namespace trafoc
