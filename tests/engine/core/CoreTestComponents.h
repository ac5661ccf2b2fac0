/*
 * A component whose engine hooks each append a line made of its label and the hook's name to one
 * journal shared by all instances, so a test can compare a whole sequence of calls as a list of
 * strings. The journal keeps its lines until someone clears it, and counter serves the tests that
 * need a number instead.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Prefab.h"

namespace vantage::test {

// Shared journal of hook calls, "name:hook".
std::vector<std::string>& journal();

class Recorder : public Component {
    VANTAGE_COMPONENT(Recorder)
public:
    // Two recorders left on this default cannot be told apart in the journal.
    std::string label = "r";
    int counter = 0;
    float speed = 1.0f;
    Ref<GameObject> target;
    Ref<Recorder> peer;
    std::vector<int> numbers;
    std::shared_ptr<Prefab> spawns;  // what it would spawn later

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    void Fire() { note("Fire"); }
    void Unlisted() { note("Unlisted"); }  // left out of the registry

    void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

}  // namespace vantage::test
