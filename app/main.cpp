#include "engine/core/Engine.h"

int main() {
    vantage::Engine engine;
    engine.runFrames(1);
    return 0;
}
