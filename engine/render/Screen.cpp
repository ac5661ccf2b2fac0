/*
 * Holds the surface size in two file-local ints; a size with either side zero or negative is
 * ignored whole.
 */
#include "engine/render/Screen.h"

namespace vantage {
namespace {
int screenWidth = 1920;
int screenHeight = 1080;
}  // namespace

int Screen::width() {
    return screenWidth;
}

int Screen::height() {
    return screenHeight;
}

void Screen::setSize(int width, int height) {
    if (width > 0 && height > 0) {
        screenWidth = width;
        screenHeight = height;
    }
}

}  // namespace vantage
