/*
 * Ends the dialogue once the menu stage is reached, since End stops the loop in runDialogue.
 */
#include "shell/menu.h"

namespace trafoc {

FlowStage mainMenu(Dialogue&) { return FlowStage::End; }

}  // namespace trafoc
