#include "engine/ui/Sprite.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/Picture.h"

namespace vantage {
namespace {

using Json = nlohmann::json;

bool readNumbers(const Json& doc, const char* key, float* out, size_t count, std::string& error) {
    if (!doc.contains(key)) return true;
    const Json& v = doc[key];
    if (!v.is_array() || v.size() != count) {
        error = std::string("/") + key + ": expected " + std::to_string(count) + " numbers";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) {
            error = std::string("/") + key + "/" + std::to_string(i) + ": expected a number";
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

std::shared_ptr<Sprite> fromDescription(const std::string& name, const std::string& path) {
    std::ifstream in(path);
    const Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::error(path, ": /: not a JSON object");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    std::string error;
    if (doc.contains("texture")) {
        if (!doc["texture"].is_string()) {
            Log::error(path, ": /texture: expected a file name");
            return nullptr;
        }
        s->texture = Assets::path("sprites/" + doc["texture"].get<std::string>());
        int w = 0, h = 0;
        if (!Picture::readPngSize(s->texture, w, h)) {
            Log::error(path, ": /texture: '", s->texture, "' is not a readable PNG image");
            return nullptr;
        }
        s->rect = {0, 0, float(w), float(h)};
    }
    if (doc.contains("shape") && doc["shape"].is_string()) s->shape = doc["shape"];
    float size[2] = {s->rect.width, s->rect.height};
    float rect[4] = {s->rect.x, s->rect.y, s->rect.width, s->rect.height};
    float border[4] = {0, 0, 0, 0};
    const bool ok = readNumbers(doc, "size", size, 2, error) &&
                    readNumbers(doc, "rect", rect, 4, error) &&
                    readNumbers(doc, "border", border, 4, error);
    if (!ok) {
        Log::error(path, ": ", error);
        return nullptr;
    }
    s->border = Vec4(border[0], border[1], border[2], border[3]);
    if (doc.contains("cornerRadius") && doc["cornerRadius"].is_number())
        s->cornerRadius = doc["cornerRadius"].get<float>();
    s->rect = doc.contains("rect") ? Rect{rect[0], rect[1], rect[2], rect[3]}
                                   : Rect{0, 0, size[0], size[1]};
    return s;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::load(const std::string& name) {
    const std::string json = Assets::path("sprites/" + name + ".json");
    if (std::filesystem::exists(json)) return fromDescription(name, json);
    const std::string png = Assets::path("sprites/" + name + ".png");
    int w = 0, h = 0;
    if (!std::filesystem::exists(png)) return nullptr;
    if (!Picture::readPngSize(png, w, h)) {
        Log::error(png, ": not a readable PNG image");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texture = png;
    s->rect = {0, 0, float(w), float(h)};
    return s;
}

namespace {
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<Sprite>(&Sprite::load);
    return true;
}();
}  // namespace

}  // namespace vantage
