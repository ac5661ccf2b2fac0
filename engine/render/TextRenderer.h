#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace vantage {

// Text as textures through SDL_ttf with the bundled DejaVu fonts. Each
// distinct run (text, weight, size, wrap width) is drawn once and kept while
// it is used; white glyphs on transparent, tinted when drawn.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    static TextRenderer& shared();

    // Null for empty text or when the font cannot be used (logged once).
    // `wrapWidth` > 0 breaks lines to fit that many pixels.
    std::shared_ptr<Texture> render(const std::string& text, bool bold, int pixelSize,
                                    int wrapWidth = 0);
    // Width and height in pixels of the text on one line.
    Vec2 measure(const std::string& text, bool bold, int pixelSize);
    int lineHeight(bool bold, int pixelSize);
    // Drops runs not used for a while; call once per frame.
    void endFrame();
    size_t cachedRuns() const { return runs_.size(); }

private:
    TTF_Font* font(bool bold, int pixelSize);
    // RGBA pixels of one run; empty when it cannot be drawn.
    std::vector<uint8_t> draw(const std::string& text, bool bold, int pixelSize, int wrapWidth,
                              int& width, int& height);

    using RunKey = std::tuple<std::string, bool, int, int>;
    struct Run {
        std::shared_ptr<Texture> texture;
        uint64_t lastUsed = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;  // pixels it is set to
        bool opened = false;
    };
    Face regular_, bold_;
    std::map<RunKey, Run> runs_;
    uint64_t frame_ = 0;
    bool ready_ = false;
    bool warned_ = false;
};

}  // namespace vantage
