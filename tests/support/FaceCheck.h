#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/HiddenFaces.h"

namespace vantage::test {

struct FaceArea {
    double faces = 0, kept = 0;
};

// Cuts every box against the others and checks the pieces on a grid of
// points over every face (off the middles, where boxes side by side meet): a point with no box just
// outside it is in sight and must lie in a piece of its face; no piece reaches past its face.
// Returns the face area and the area kept of the boxes no larger than `sized` metres.
inline FaceArea checkVisiblePieces(const std::vector<AxisBox>& boxes, int samples,
                                   float sized = 1e9f) {
    FaceArea area;
    // Neighbours by a sweep along x.
    std::vector<size_t> order(boxes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return boxes[a].lo.x < boxes[b].lo.x; });
    int failures = 0;
    for (size_t k = 0; k < order.size() && failures < 10; ++k) {
        const AxisBox& box = boxes[order[k]];
        std::vector<const AxisBox*> near;
        for (size_t j = 0; j < order.size() && boxes[order[j]].lo.x <= box.hi.x + 0.01f; ++j) {
            const AxisBox& o = boxes[order[j]];
            if (o.hi.x >= box.lo.x - 0.01f && o.lo.y <= box.hi.y + 0.01f &&
                o.hi.y >= box.lo.y - 0.01f && o.lo.z <= box.hi.z + 0.01f &&
                o.hi.z >= box.lo.z - 0.01f)
                near.push_back(&o);
        }
        std::vector<FacePiece> pieces;
        visiblePieces(box, near, pieces);
        const bool counted = glm::all(glm::lessThanEqual(box.hi - box.lo, Vec3(sized)));
        for (const FacePiece& p : pieces) {
            const int u = (p.axis + 1) % 3, v = (p.axis + 2) % 3;
            if (counted) area.kept += double(p.hi.x - p.lo.x) * double(p.hi.y - p.lo.y);
            EXPECT_TRUE(p.lo.x >= box.lo[u] - 1e-4f && p.hi.x <= box.hi[u] + 1e-4f &&
                        p.lo.y >= box.lo[v] - 1e-4f && p.hi.y <= box.hi[v] + 1e-4f &&
                        p.plane == (p.sign > 0 ? box.hi[p.axis] : box.lo[p.axis]))
                << "a piece reaches past its face";
        }
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            if (counted)
                area.faces += 2.0 * double(box.hi[u] - box.lo[u]) * double(box.hi[v] - box.lo[v]);
            for (const float sign : {-1.0f, 1.0f})
                for (int i = 0; i < samples; ++i)
                    for (int j = 0; j < samples; ++j) {
                        Vec3 p(0.0f);
                        p[axis] = sign > 0 ? box.hi[axis] : box.lo[axis];
                        p[u] = box.lo[u] +
                               (box.hi[u] - box.lo[u]) * (float(i) + 0.37f) / float(samples);
                        p[v] = box.lo[v] +
                               (box.hi[v] - box.lo[v]) * (float(j) + 0.61f) / float(samples);
                        Vec3 out = p;
                        out[axis] += sign * 0.0015f;
                        bool seen = true;
                        for (const AxisBox* o : near)
                            if (o != &box && glm::all(glm::greaterThan(out, o->lo)) &&
                                glm::all(glm::lessThan(out, o->hi)))
                                seen = false;
                        if (!seen) continue;
                        bool kept = false;
                        for (const FacePiece& f : pieces)
                            kept = kept || (f.axis == axis && f.sign == sign && p[u] >= f.lo.x &&
                                            p[u] <= f.hi.x && p[v] >= f.lo.y && p[v] <= f.hi.y);
                        if (!kept && ++failures <= 10)
                            ADD_FAILURE() << "a face point in sight was cut away: box " << order[k]
                                          << " axis " << axis << " sign " << sign << " at (" << p.x
                                          << ", " << p.y << ", " << p.z << ")";
                    }
        }
    }
    return area;
}

}  // namespace vantage::test
