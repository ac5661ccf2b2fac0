/*
 * Registers two light fields by name and finds the sun by scanning the current world's components
 * in order on each call.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace vantage {

VANTAGE_REGISTER(Light, [](auto& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
})

Light* Light::sun() {
    for (Component* c : Engine::current().world().components())
        if (auto* l = dynamic_cast<Light*>(c); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace vantage
