#pragma once
// The material of a winding's interleave sheets, named by the thickness the build-up gave them.
// The screens, the report and calc's text each name it in their language.

#include "design/design_state.h"

namespace trafoc {

enum class InterleaveMaterial { None, PaperK30, PaperS1, Pressboard };

// The material of the winding's sheets: None without sheets (or with a thickness the build-up
// never gives), else the one whose thickness matches exactly.
InterleaveMaterial interleaveMaterialOf(const Winding& winding);

}  // namespace trafoc
