#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace vantage {

// A solid box standing square to the world's axes, as its corners give it.
struct AxisBox {
    Vec3 lo{0.0f}, hi{0.0f};
};

// What is left of one face of a box once the boxes against or through it are
// taken off: rectangles on the plane `axis` = `plane`, facing `sign` along the
// axis, spanning `lo`..`hi` on the two other axes (axis + 1, axis + 2 mod 3).
struct FacePiece {
    int axis = 0;
    float sign = 1;
    float plane = 0;
    Vec2 lo{0.0f}, hi{0.0f};
};

// The face pieces of `box` that can be seen past `others` (which may hold the
// box itself; a box equal to it is skipped). A part of a face counts as hidden
// where another box holds the space just outside it. Only cuts that pay are
// made: a face piece costs the rasteriser about as much as some square metres
// of surface, so a small cut into a large face is left drawn. Neighbouring
// pieces overlap a little, so no crack opens between them; none reaches past
// its face.
void visiblePieces(const AxisBox& box, const std::vector<const AxisBox*>& others,
                   std::vector<FacePiece>& out);

// The world-space box of a unit cube under `model`, when every axis of the
// model stays on a world axis (turns by right angles, any scale).
bool axisBoxOf(const Mat4& model, AxisBox& out);

// The model that draws `piece` with the unit quad (1 x 1, facing -Z).
Mat4 quadModel(const FacePiece& piece);

}  // namespace vantage
