/*
 * Turns a winding's sheet count and thickness back into a material by exact comparison with the
 * build-up's constants, so a thickness that was rounded or recomputed yields None.
 */
#include "design/interleave_material.h"

#include "design/winding_buildup.h"

namespace trafoc {

InterleaveMaterial interleaveMaterialOf(const Winding& winding) {
    if (winding.interleaveCount == 0) return InterleaveMaterial::None;
    if (winding.interleaveThickness == kPaperK30Thickness) return InterleaveMaterial::PaperK30;
    if (winding.interleaveThickness == kPaperS1Thickness) return InterleaveMaterial::PaperS1;
    if (winding.interleaveThickness == kPressboardThickness) return InterleaveMaterial::Pressboard;
    return InterleaveMaterial::None;
}

}  // namespace trafoc
