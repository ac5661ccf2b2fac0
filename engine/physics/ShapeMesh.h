#pragma once
// Triangle soups of simple shapes, for navigation baking.
#include <vector>

#include "engine/core/Math.h"

namespace vantage {

// Unit box (-0.5..0.5) through `m`.
void appendBox(const Mat4& m, std::vector<Vec3>& vertices, std::vector<int>& indices);
// Unit sphere (radius 1) through `m`, coarse.
void appendSphere(const Mat4& m, std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace vantage
