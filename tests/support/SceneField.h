#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace vantage::test {

// The first value of field `name` anywhere in a shipped scene (a component's
// authored table, say); null when the scene has none.
inline nlohmann::json shippedSceneField(const std::string& scene, const std::string& name) {
    std::ifstream in(std::string(VANTAGE_ASSET_DIR) + "/scenes/" + scene + ".json");
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    nlohmann::json found;
    const auto find = [&](const nlohmann::json& j, auto& self) -> void {
        if (!found.is_null()) return;
        if (j.is_object()) {
            if (j.contains(name)) {
                found = j[name];
                return;
            }
            for (const auto& [key, value] : j.items())
                self(value, self);
        } else if (j.is_array()) {
            for (const auto& value : j)
                self(value, self);
        }
    };
    find(doc, find);
    return found;
}

}  // namespace vantage::test
