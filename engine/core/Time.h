#pragma once
#include <cstdint>

namespace vantage {

// Game clock. Scaled time stands still at time scale 0 (pause); unscaled time
// always runs. During fixed steps `deltaTime` reads the fixed step.
class Time {
public:
    static double time();
    static float deltaTime();
    static float fixedDeltaTime();
    static double fixedTime();
    static float timeScale();
    static double unscaledTime();
    static float unscaledDeltaTime();
    static int64_t frameCount();
    static float maximumDeltaTime();
    static bool inFixedStep();

    static void setTimeScale(float scale);
    static void setFixedDeltaTime(float step);
    static void setMaximumDeltaTime(float cap);

    // The whole clock, so a recorded run can start again where it started.
    struct Clock {
        double time = 0, fixedTime = 0, unscaledTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        int64_t frameCount = 0;
    };
    static Clock clock();
    static void setClock(const Clock& clock);

    // Engine side.
    static void reset();
    static void beginFrame(float realDelta);
    static void beginFixedStep();
    static void endFixedStep();
};

}  // namespace vantage
