#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace vantage::test {

// The object at `path` anywhere in the current world, inactive ones too. A
// missing one fails the test, naming the path.
inline GameObject* find(const std::string& path) {
    GameObject* g = Engine::current().world().find(path, true);
    EXPECT_NE(g, nullptr) << path;
    return g;
}

// The object at `path` below `root`; no root finds nothing.
inline GameObject* find(const GameObject* root, const std::string& path) {
    GameObject* g = root ? root->child(path) : nullptr;
    EXPECT_NE(g, nullptr) << path;
    return g;
}

// There and active with every parent, so on screen.
inline bool shown(const GameObject* g) {
    return g && g->activeInHierarchy();
}
inline bool shown(const std::string& path) {
    return shown(find(path));
}
inline bool shown(const GameObject* root, const std::string& path) {
    return shown(find(root, path));
}

}  // namespace vantage::test
