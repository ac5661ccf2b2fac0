#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {
class AudioClip;
class AudioSource;
class Image;
class RectTransform;
}  // namespace vantage

namespace vantage::game {

// What a shot did to a body, as the marker on the crosshair tells it.
enum class Hitkind { None = 0, Body, Kill, Headshot };

// The hit marker on the crosshair: a short cross of four strokes that flashes
// on every body hit, white for a wound, red and larger for a kill, amber and
// largest for a headshot. Drawn over the scope too, so it reads scoped or not.
// A kill also plays the confirmation sound.
class Hitmarker : public Component {
    VANTAGE_COMPONENT(Hitmarker)
public:
    static Ref<Hitmarker> Obj;

    Ref<Image> Markerimage;
    Ref<AudioSource> Source;
    std::shared_ptr<AudioClip> Hitsound;
    std::shared_ptr<AudioClip> Killsound;
    Color Bodycolor{1, 1, 1, 0.95f};
    Color Killcolor{0.95f, 0.18f, 0.12f, 1};
    Color Headshotcolor{1.0f, 0.72f, 0.18f, 1};
    float Showtime = 0.35f;
    float Basesize = 110;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void Show(Hitkind kind);

    Hitkind lastKind() const { return last_; }
    bool showing() const { return left_ > 0; }
    int shownCount() const { return shown_; }

private:
    Hitkind last_ = Hitkind::None;
    float left_ = 0;
    float scale_ = 1;
    int shown_ = 0;
};

}  // namespace vantage::game
