#pragma once

namespace vantage {

// How a navigation mesh is baked (metres and degrees).
struct NavMeshSettings {
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    float agentHeight = 1.8f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float regionMinSize = 8.0f;  // cells per side
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;  // cells
    float detailSampleMaxError = 1.0f;
    int tileSize = 128;  // cells per tile side; 0 bakes one tile
};

}  // namespace vantage
