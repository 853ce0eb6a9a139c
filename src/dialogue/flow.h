#pragma once
// The spine of the dialogue: the stages in the order the operator meets them, the one design
// they work on, and the loop that runs them.

#include <initializer_list>

#include "console/console.h"
#include "console/printer_stream.h"
#include "design/date_time_text.h"
#include "design/design_state.h"
#include "design/evaluation.h"
#include "design/winding_entry.h"
#include "dialogue/texts.h"
#include "tables/design_tables.h"

namespace trafoc {

enum class FlowStage {
    StartUp,
    TitleReturnPrompt,
    EnterSpecification,
    SelectCore,
    StartElectricalDesign,
    AskFluxDensity,
    ShowTurns,
    AskCurrentDensity,
    SizeConductors,
    AskInterleaving,
    CheckWindow,
    ShowWindingPrescription,
    EvaluatePerformance,
    ShowResults,
    MainMenu,
    PrintReport,
    End,
};

// Told of every design the results screen shows, with the entries that give it and the design
// as the dialogue holds it (for keeping the design outside the dialogue). The dialogue itself
// does no input or output with it.
class DesignObserver {
  public:
    virtual ~DesignObserver() = default;
    virtual void resultsShown(const DesignRequest& request, const DesignChoices& choices,
                              const Evaluation& evaluation) = 0;
};

// Everything one run of the program works on: the console, the clock, the printer target, the
// language of the screens and the report, and the single design.
struct Dialogue {
    Console& console;
    Clock& clock;
    ByteSink& printer;
    Language language = Language::Czech;
    DesignState design{};
    WindingSet windings{};
    // The operator's last answer to the interleave question (a winding of one layer has no
    // interleaves either way, so the windings cannot tell it).
    bool interleaved = true;
    DesignObserver* observer = nullptr;
    // The mains every design of the run is made for, the loss number of its core iron and the
    // core and wire tables it is made with; a new design starts from them again.
    double frequency = kMainsFrequency;
    double lossNumber = kLossNumber;
    const DesignTables* tables = &builtInTables();
};

// The text of a key in the dialogue's language.
inline std::string_view say(const Dialogue& dialogue, TextKey key) {
    return text(dialogue.language, key);
}

// The shared prompts in the dialogue's language.
void waitForReturn(Dialogue& dialogue);
void showReturnPromptAt(Dialogue& dialogue, int row, int column);
void adviseAndWait(Dialogue& dialogue, std::initializer_list<TextKey> advice);
bool readYesNo(Dialogue& dialogue);

// The entries that give the dialogue's current design: the request as entered (on the run's
// mains and iron) and the choices of core, flux density, current density and interleaving.
DesignRequest enteredRequest(const Dialogue& dialogue);
DesignChoices enteredChoices(const Dialogue& dialogue);

// The moment the design is stamped with: the clock read now, to the nearest second.
StampedTime readStamp(Clock& clock);

// Runs one stage operation and returns the stage that follows it.
FlowStage runStage(Dialogue& dialogue, FlowStage stage);

// Runs the stages from StartUp until End.
void runDialogue(Dialogue& dialogue);

}  // namespace trafoc
