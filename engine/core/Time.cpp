/*
 * Keeps the game's clocks in one file-wide state. beginFrame advances real and scaled time once a
 * frame, while beginFixedStep and endFixedStep bracket each fixed step. Between those two calls,
 * time and deltaTime read the fixed clock, so the same caller code works in both kinds of step.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace vantage {
namespace {
struct State {
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixed = false;
};
State gTime;
}  // namespace

double Time::time() {
    return gTime.inFixed ? gTime.fixedTime : gTime.time;
}
float Time::deltaTime() {
    return gTime.inFixed ? gTime.fixedDeltaTime : gTime.deltaTime;
}
float Time::fixedDeltaTime() {
    return gTime.fixedDeltaTime;
}
double Time::fixedTime() {
    return gTime.fixedTime;
}
float Time::timeScale() {
    return gTime.timeScale;
}
double Time::unscaledTime() {
    return gTime.unscaledTime;
}
float Time::unscaledDeltaTime() {
    return gTime.unscaledDeltaTime;
}
int64_t Time::frameCount() {
    return gTime.frameCount;
}
float Time::maximumDeltaTime() {
    return gTime.maximumDeltaTime;
}
bool Time::inFixedStep() {
    return gTime.inFixed;
}

void Time::setTimeScale(float scale) {
    // Negative scales become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    gTime.timeScale = std::max(0.0f, scale);
}
void Time::setFixedDeltaTime(float step) {
    gTime.fixedDeltaTime = std::max(1e-4f, step);
}
void Time::setMaximumDeltaTime(float cap) {
    gTime.maximumDeltaTime = std::max(1e-4f, cap);
}

Time::Clock Time::clock() {
    return {gTime.time,      gTime.fixedTime,         gTime.unscaledTime,
            gTime.deltaTime, gTime.unscaledDeltaTime, gTime.timeScale,
            gTime.frameCount};
}

// Restores the counters but keeps the current fixed step and frame cap, which Clock does not hold.
// Any fixed step in progress is ended.
void Time::setClock(const Clock& c) {
    gTime.time = c.time;
    gTime.fixedTime = c.fixedTime;
    gTime.unscaledTime = c.unscaledTime;
    gTime.deltaTime = c.deltaTime;
    gTime.unscaledDeltaTime = c.unscaledDeltaTime;
    gTime.timeScale = std::max(0.0f, c.timeScale);
    gTime.frameCount = c.frameCount;
    gTime.inFixed = false;
}

void Time::reset() {
    gTime = State{};
}

void Time::beginFrame(float realDelta) {
    // The cap limits unscaled time too: a 0.5 s frame with cap 0.333 and scale 0.5 adds 0.333
    // unscaled and 0.167 scaled.
    const float unscaled = std::clamp(realDelta, 0.0f, gTime.maximumDeltaTime);
    gTime.unscaledDeltaTime = unscaled;
    gTime.unscaledTime += unscaled;
    gTime.deltaTime = unscaled * gTime.timeScale;
    gTime.time += gTime.deltaTime;
    ++gTime.frameCount;
}

void Time::beginFixedStep() {
    // Advanced first, so code inside the step sees the time at its end.
    gTime.fixedTime += gTime.fixedDeltaTime;
    gTime.inFixed = true;
}

void Time::endFixedStep() {
    gTime.inFixed = false;
}

}  // namespace vantage
