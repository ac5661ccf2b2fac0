#pragma once

namespace vantage {

// Vertex attribute slots shared by the mesh shader and the GPU cache.
inline constexpr unsigned kAttribPosition = 0;
inline constexpr unsigned kAttribUv = 1;
// Per instance: four columns of the model matrix, colour, emissive.
inline constexpr unsigned kAttribInstance = 2;
inline constexpr int kInstanceVec4s = 6;
inline constexpr unsigned kAttribNormal = kAttribInstance + kInstanceVec4s;

}  // namespace vantage
