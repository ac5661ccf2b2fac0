#pragma once
#include <memory>

namespace vantage {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
struct Prefab;
}  // namespace vantage

namespace vantage::game {

class ObjectPool;

// Pieces both rifle controllers share: model visibility, one-off sounds and
// casing ejection.
namespace RifleParts {

// Shows or hides a model part's renderers; a group without renderers goes as a whole.
void setVisible(GameObject& part, bool visible);
// Plays `clip` once on `source` at full volume from `offset` seconds.
void playFrom(AudioSource* source, const std::shared_ptr<AudioClip>& clip, float offset);
// Takes a casing from the pool and throws it from `at` (or `fallback`).
void ejectCasing(ObjectPool& pool, const std::shared_ptr<Prefab>& shell, GameObject* at,
                 const Transform& fallback);
// The primary fire input ("Fire1": the mouse button or a touch) went down this frame.
bool primaryPressedThisFrame();

}  // namespace RifleParts
}  // namespace vantage::game
