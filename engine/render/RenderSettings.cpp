/*
 * Registers the scene's look as component fields and hands it out as a plain copy, so callers hold
 * no pointer into the world.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace vantage {

VANTAGE_REGISTER(RenderSettings, [](auto& t) {
    t.field("ambientColor", &RenderSettings::ambientColor);
    t.field("fog", &RenderSettings::fog);
    t.field("fogColor", &RenderSettings::fogColor);
    t.field("fogStart", &RenderSettings::fogStart);
    t.field("fogEnd", &RenderSettings::fogEnd);
    t.field("skyTopColor", &RenderSettings::skyTopColor);
    t.field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    t.field("skyGroundColor", &RenderSettings::skyGroundColor);
})

RenderLook RenderSettings::look() const {
    // Filled by position: the order must match RenderLook's members, as two swapped colours would
    // still compile.
    return {ambientColor, fog,         fogColor,        fogStart,
            fogEnd,       skyTopColor, skyHorizonColor, skyGroundColor};
}

RenderLook RenderSettings::current() {
    // With several active settings the earliest in the world's order wins; nothing is blended.
    for (Component* c : Engine::current().world().components())
        if (auto* s = dynamic_cast<RenderSettings*>(c); s && s->isActiveAndEnabled())
            return s->look();
    return {};
}

}  // namespace vantage
