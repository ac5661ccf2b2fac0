/*
 * Loads a sprite by name from a JSON description or, when there is none, from a bare PNG whose
 * whole area becomes the sprite. The description helpers report bad input by throwing LoadError,
 * which load turns into a returned result. Static initialisation registers load with Assets as the
 * loader for the Sprite type.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/JsonFile.h"
#include "engine/ui/Picture.h"

namespace vantage {
namespace {

void readNumbers(const Json& doc, const char* key, float* out, size_t count,
                 const std::string& path) {
    // A missing key leaves the output as it was, so the caller's starting values act as defaults.
    if (!doc.contains(key)) return;
    const Json& v = doc[key];
    // Starts the place named in an error: a bad third border number is reported at /border/2.
    const std::string at = std::string("/") + key;
    if (!v.is_array() || v.size() != count)
        throw LoadError(path, at, "expected " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
        const auto f = jsonFloat(v[i]);
        if (!f) throw LoadError(path, at + "/" + std::to_string(i), "expected a number");
        out[i] = *f;
    }
}

std::shared_ptr<Sprite> fromDescription(const std::string& name, const std::string& path) {
    const Json doc = readJsonFile(path).value();
    if (!doc.is_object()) throw LoadError(path, "", "not a JSON object");
    auto s = std::make_shared<Sprite>();
    s->name = name;
    if (doc.contains("texture")) {
        if (!doc["texture"].is_string()) throw LoadError(path, "/texture", "expected a file name");
        s->texture = Assets::path("sprites/" + doc["texture"].get<std::string>());
        int w = 0, h = 0;
        if (!Picture::readPngSize(s->texture, w, h))
            throw LoadError(path, "/texture", "'" + s->texture + "' is not a readable PNG image");
        s->rect = {0, 0, float(w), float(h)};
    }
    if (doc.contains("shape") && doc["shape"].is_string()) s->shape = doc["shape"];
    // With a texture, size and rect start as the full image set above.
    float size[2] = {s->rect.width, s->rect.height};
    float rect[4] = {s->rect.x, s->rect.y, s->rect.width, s->rect.height};
    float border[4] = {0, 0, 0, 0};
    readNumbers(doc, "size", size, 2, path);
    readNumbers(doc, "rect", rect, 4, path);
    readNumbers(doc, "border", border, 4, path);
    s->border = Vec4(border[0], border[1], border[2], border[3]);
    if (doc.contains("cornerRadius")) {
        const auto r = jsonFloat(doc["cornerRadius"]);
        if (!r) throw LoadError(path, "/cornerRadius", "expected a number");
        s->cornerRadius = *r;
    }
    // rect wins over size: a size of 64 by 32 alone gives {0, 0, 64, 32}, and with neither key a
    // textured sprite covers its whole image.
    s->rect = doc.contains("rect") ? Rect{rect[0], rect[1], rect[2], rect[3]}
                                   : Rect{0, 0, size[0], size[1]};
    return s;
}

}  // namespace

LoadResult<std::shared_ptr<Sprite>> Sprite::load(const std::string& name) {
    const std::string json = Assets::path("sprites/" + name + ".json");
    // A description hides a PNG of the same name, and a bad one is an error rather than a reason
    // to try the PNG.
    if (std::filesystem::exists(json))
        return catchLoadError([&] { return fromDescription(name, json); });
    const std::string png = Assets::path("sprites/" + name + ".png");
    int w = 0, h = 0;
    if (!std::filesystem::exists(png)) return std::shared_ptr<Sprite>();
    if (!Picture::readPngSize(png, w, h)) return LoadError(png, "", "not a readable PNG image");
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texture = png;
    s->rect = {0, 0, float(w), float(h)};
    return s;
}

namespace {
// The variable exists so that its initialiser runs the registration; nothing reads it.
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<Sprite>(&Sprite::load);
    return true;
}();
}  // namespace

}  // namespace vantage
