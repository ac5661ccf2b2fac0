/*
 * Plays one randomly picked clip through the referenced audio source when the casing hits
 * something.
 */
#include "game/weapons/shell.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace vantage::game {

VANTAGE_REGISTER(shell, [](auto& t) {
    t.field("myAudioSource", &shell::myAudioSource);
    t.field("shellsounds", &shell::shellsounds);
})

void shell::onCollisionEnter(const Collision&) {
    AudioSource* source = myAudioSource.get();
    // A bounce during playback leaves the running clip alone. The empty check must come before an
    // index is drawn.
    if (!source || source->isPlaying() || shellsounds.empty()) return;
    const auto& clip = shellsounds[size_t(Random::range(0, int(shellsounds.size())))];
    if (!clip) return;
    source->clip = clip;
    source->loop = false;
    source->play();
}

}  // namespace vantage::game
