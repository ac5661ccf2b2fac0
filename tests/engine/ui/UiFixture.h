/*
 * Gives UI tests a canvas to build on, simulated fingers and a record of which object got which
 * event. A test places elements, presses with step or its wrappers, then reads events, which hands
 * over the shared log and empties it. Each of press, moveTo and release posts one input and runs
 * one frame. Elements come without a probe, so a test adds one to the objects it wants to hear
 * from.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace vantage::test {

// Notes every pointer event it gets, as "name:event".
class PointerProbe : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
    VANTAGE_COMPONENT(PointerProbe)
public:
    // Static, so entries of different probes stand in the order the events came.
    static std::vector<std::string>& log();
    void onPointerDown(PointerEventData& e) override { note("down", e); }
    void onPointerUp(PointerEventData& e) override { note("up", e); }
    void onPointerClick(PointerEventData& e) override { note("click", e); }
    void onBeginDrag(PointerEventData& e) override { note("beginDrag", e); }
    void onDrag(PointerEventData& e) override { note("drag", e); }
    void onEndDrag(PointerEventData& e) override { note("endDrag", e); }
    PointerEventData last;

private:
    // Keeps a copy in last, which stays readable after the call; a click on an object named A logs
    // "A:click".
    void note(const char* what, PointerEventData& e) {
        last = e;
        log().push_back(gameObject().name() + ":" + what);
    }
};

// A 1920 x 1080 screen with one canvas (scaler and ray caster) named "Canvas".
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        // The log outlives a test, so entries from the one before are dropped here.
        PointerProbe::log().clear();
        canvasObject = GameObject::create("Canvas");
        canvas = canvasObject->addComponent<Canvas>();
        canvasObject->addComponent<CanvasScaler>();
        canvasObject->addComponent<UiRaycaster>();
    }

    // An image at `position` (centre, from the canvas's bottom-left) of `size`.
    GameObject* element(const std::string& name, Vec2 position, Vec2 size,
                        GameObject* parent = nullptr) {
        GameObject* g = GameObject::create(name, &(parent ? parent : canvasObject)->transform());
        auto* r = g->addComponent<RectTransform>();
        // With a parent, position counts from the parent's middle, so (0, 0) is its centre.
        r->anchorMin = r->anchorMax = parent ? Vec2(0.5f) : Vec2(0.0f);
        r->anchoredPosition = position;
        r->sizeDelta = size;
        g->addComponent<Image>();
        return g;
    }

    // Events passed together are posted before the same frame; with none, 1/60 second just passes.
    void step(std::initializer_list<InputEvent> events = {}) {
        for (const auto& e : events)
            Input::get().post(e);
        engine.frame(1.0f / 60);
    }
    void press(Vec2 p, int64_t finger = 1) { step({InputEvent::fingerDown(finger, p)}); }
    void moveTo(Vec2 p, int64_t finger = 1) { step({InputEvent::fingerMove(finger, p)}); }
    void release(Vec2 p, int64_t finger = 1) { step({InputEvent::fingerUp(finger, p)}); }
    // Takes two frames, down in the first and up in the second.
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    // Reading clears, so a second call right away returns nothing.
    std::vector<std::string> events() {
        auto out = PointerProbe::log();
        PointerProbe::log().clear();
        return out;
    }
    std::vector<std::string> hitNames(Vec2 p) {
        std::vector<std::string> out;
        for (const auto& h : UiRaycaster::raycastAll(p))
            out.push_back(h.object->name());
        return out;
    }

    // A member, so it exists before the constructor's body creates objects.
    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace vantage::test
