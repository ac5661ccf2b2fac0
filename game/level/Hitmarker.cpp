/*
 * Flashes an image and plays a sound for each reported hit. Show picks the colour, size and
 * duration from the kind of hit and starts a countdown, which update then turns into opacity and
 * size until it hides the image. A new hit during a flash restarts it with the new kind, and
 * callers reach the current marker through Obj.
 */
#include "game/level/Hitmarker.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace vantage::game {

Ref<Hitmarker> Hitmarker::Obj;

VANTAGE_REGISTER(Hitmarker, [](auto& t) {
    t.field("Markerimage", &Hitmarker::Markerimage);
    t.field("Source", &Hitmarker::Source);
    t.field("Hitsound", &Hitmarker::Hitsound);
    t.field("Killsound", &Hitmarker::Killsound);
    t.field("Bodycolor", &Hitmarker::Bodycolor);
    t.field("Killcolor", &Hitmarker::Killcolor);
    t.field("Headshotcolor", &Hitmarker::Headshotcolor);
    t.field("Showtime", &Hitmarker::Showtime);
    t.field("Basesize", &Hitmarker::Basesize);
})

void Hitmarker::awake() {
    Obj = this;
    if (Image* image = Markerimage.get()) image->setEnabled(false);
}

// Another marker may have taken Obj over in its awake, so the reference is cleared just when it
// still points here.
void Hitmarker::onDestroy() {
    if (Obj.get() == this) Obj.reset();
}

void Hitmarker::Show(Hitkind kind) {
    // A shot that did nothing leaves a flash already on screen untouched.
    if (kind == Hitkind::None) return;
    last_ = kind;
    ++shown_;
    left_ = Showtime;
    // A kill or a headshot stays up a little longer and opens wider.
    scale_ = kind == Hitkind::Body ? 1.0f : kind == Hitkind::Kill ? 1.3f : 1.55f;
    // Keep this factor equal to the one in update, which rebuilds the full duration from it: 0.35
    // s becomes 0.56 s.
    if (kind != Hitkind::Body) left_ *= 1.6f;
    if (Image* image = Markerimage.get()) {
        image->color = kind == Hitkind::Body   ? Bodycolor
                       : kind == Hitkind::Kill ? Killcolor
                                               : Headshotcolor;
        image->setEnabled(true);
    }
    if (AudioSource* source = Source.get()) {
        const auto& clip = kind == Hitkind::Body ? Hitsound : Killsound;
        if (clip) source->playOneShot(clip);
    }
}

// Unscaled: the last kill freezes nothing, but a pause must not leave it hanging
// either way; it springs open and fades as it goes.
void Hitmarker::update() {
    if (left_ <= 0) return;
    left_ -= Time::unscaledDeltaTime();
    // The countdown has already moved on by here, so showing() ends on time even without an image.
    Image* image = Markerimage.get();
    if (!image) return;
    if (left_ <= 0) {
        image->setEnabled(false);
        return;
    }
    const float total = Showtime * (last_ == Hitkind::Body ? 1.0f : 1.6f);
    const float age = std::clamp(1.0f - left_ / total, 0.0f, 1.0f);
    // Full opacity holds for the first two thirds of the flash, then falls to zero; at age 0.75 it
    // is 0.75. This replaces the alpha that Show took from the colour.
    image->color.a = std::min(1.0f, 3.0f * (1.0f - age));
    if (auto* rect = image->gameObject().getComponent<RectTransform>()) {
        // Grows from 0.8 to 1.15 times the size within the first quarter, then holds. For a kill
        // at base size 110 that is about 114 to 164.
        const float size = Basesize * scale_ * (0.8f + 0.35f * std::min(1.0f, age * 4.0f));
        rect->sizeDelta = Vec2(size);
    }
}

}  // namespace vantage::game
