#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/ui/UiDrawList.h"

namespace vantage {

struct Picture;
struct Sprite;

// Turns the interface's per-canvas draw lists into overlay images: sprites
// (files or our generated shapes), filled and sliced images, raw pictures and
// render targets, and text through the bundled fonts. Needs no GL.
class UiPainter {
public:
    void paint(const std::vector<UiDrawList>& lists, Overlay& out);
    void paint(const UiDrawList& list, Overlay& out);
    // Gives the render targets painted since the last call the size they are
    // shown at; called once their cameras have drawn the frame, so a new size
    // takes from their next drawing.
    void resizeTargets();

private:
    struct SpriteLook {
        std::shared_ptr<Texture> texture;
        Rect uv{0, 0, 1, 1};
        Vec4 border{0.0f};
        float borderScale = 1;  // per canvas unit
        bool alwaysSliced = false;
    };
    SpriteLook look(const Sprite& sprite);
    std::shared_ptr<Texture> file(const std::string& path);
    std::shared_ptr<Texture> picture(const std::shared_ptr<const Picture>& picture);
    void image(const UiDrawList& list, const UiDrawList::Item& item, Overlay& out);
    void rawImage(const UiDrawList::Item& item, Overlay& out);
    void text(const UiDrawList::Item& item, Overlay& out);

    std::map<std::string, std::shared_ptr<Texture>> files_;
    struct PictureEntry {
        std::weak_ptr<const Picture> source;
        uint64_t version = 0;
        std::shared_ptr<Texture> texture;
    };
    std::map<const Picture*, PictureEntry> pictures_;
    // Render targets shown this frame, at the largest size each is shown.
    struct TargetEntry {
        std::shared_ptr<Texture> target;
        int shownWidth = 0, shownHeight = 0;
    };
    std::vector<TargetEntry> targets_;  // cleared each frame, its room kept
    void fitTarget(const std::shared_ptr<Texture>& target, const OverlayImage& shown);
};

}  // namespace vantage
