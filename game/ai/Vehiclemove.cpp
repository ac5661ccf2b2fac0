/*
 * Drives a vehicle along a stored direction and plays its engine and horn. Unless the vehicle is
 * idle, start sets up the sounds, takes Dir from the current facing and joins the list in
 * Vehicleshandler. fixedUpdate moves along Dir and does not look at the rotation, so whatever
 * turns the vehicle must also renew Dir. That happens in onTriggerEnter, after
 * Vehicleshandler::Swaptrack has moved the vehicle.
 */
#include "game/ai/Vehiclemove.h"

#include <charconv>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/access/Captions.h"
#include "game/ai/Vehicleshandler.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {

VANTAGE_REGISTER(Vehiclemove, [](auto& t) {
    t.field("Speedofvehicle", &Vehiclemove::Speedofvehicle);
    t.field("Allaudiosources", &Vehiclemove::Allaudiosources);
    t.field("Vehiclesound", &Vehiclemove::Vehiclesound);
    t.field("Hornsounds", &Vehiclemove::Hornsounds);
    t.field("IsIdle", &Vehiclemove::IsIdle);
    t.field("Nighmodeset", &Vehiclemove::Nighmodeset);
    t.op("MakeHornsound", &Vehiclemove::MakeHornsound);
})

namespace {

constexpr std::string_view kResetTag = "Resettrigger";

template <typename T>
const T* pick(const std::vector<T>& list) {
    // Null tells the caller to leave the source's present clip in place; it also keeps an empty
    // range from reaching Random.
    if (list.empty()) return nullptr;
    return &list[size_t(Random::range(0, int(list.size())))];
}

// The track number at the end of a reset trigger's name, or -1.
int trackNumber(const std::string& name) {
    if (name.size() <= kResetTag.size()) return -1;
    int k = -1;
    const char* first = name.data() + kResetTag.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, k);
    // The whole rest of the name must be a number: "Resettrigger12" gives 12, while
    // "Resettrigger12b" stops at the b and gives -1.
    if (error != std::errc() || end != last) return -1;
    return k;
}

}  // namespace

// Slot 0 is the engine and slot 1 the horn; a list that is too short gives null, and that sound is
// left out.
AudioSource* Vehiclemove::source(size_t slot) const {
    return slot < Allaudiosources.size() ? Allaudiosources[slot].get() : nullptr;
}

float Vehiclemove::hornDelay() {
    // 3 to 9 whole seconds, as the upper bound is left out.
    return float(Random::range(3, 10));
}

void Vehiclemove::start() {
    if (IsIdle) return;
    if (AudioSource* engine = source(0)) {
        if (const auto* clip = pick(Vehiclesound)) engine->clip = *clip;
        engine->spatialBlend = 1.0f;
        engine->play();
    }
    invoke(&Vehiclemove::MakeHornsound, hornDelay());
    Initpos = transform().position();
    Initrot = transform().eulerAngles();
    Dir = transform().forward();
    if (Vehicleshandler* traffic = Vehicleshandler::Obj.get())
        traffic->_Allvehicles.emplace_back(this);
    if (Nighmodeset) Nighmodeset->setActive(UIcontrol::Levelselected % 2 == 0);
}

void Vehiclemove::MakeHornsound() {
    if (AudioSource* horn = source(1)) {
        horn->spatialBlend = 1.0f;
        if (const auto* clip = pick(Hornsounds)) horn->clip = *clip;
        horn->play();
        Captions::Hear(Captions::Horn, transform().position());
    }
    // Placed outside the test, so the chain goes on even when there is no horn source at this
    // moment.
    invoke(&Vehiclemove::MakeHornsound, hornDelay());
}

void Vehiclemove::fixedUpdate() {
    // A fixed distance per step, whatever the step's length.
    transform().setPosition(transform().position() + Dir * Speedofvehicle * kStepFactor);
}

void Vehiclemove::onTriggerEnter(Collider& other) {
    const GameObject& volume = other.gameObject();
    Log::info(volume.name());
    if (!volume.compareTag(kResetTag)) return;
    const int k = trackNumber(volume.name());
    // Trigger names count tracks from 1 and Swaptrack's list from 0, so "Resettrigger1" becomes
    // index 0. Zero, negative and unreadable numbers all end here.
    if (k < 1) {
        Log::error("Vehiclemove: reset trigger '", volume.name(), "' names no track number");
        return;
    }
    Vehicleshandler* traffic = Vehicleshandler::Obj.get();
    if (!traffic) return;
    traffic->Swaptrack(*this, k - 1);
    // The new track may face another way; without this the vehicle would keep driving in its old
    // direction.
    Dir = transform().forward();
}

}  // namespace vantage::game
