// Downloaded pictures: any bytes must decode within the caps or be refused.
#include <cstdint>
#include <string_view>

#include "engine/ui/PictureDecoder.h"

// Decodes the bytes and traps if an accepted picture exceeds the side cap or its buffer is not
// four bytes per pixel: 2 by 3 pixels must give exactly 24 bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto decoded = vantage::PictureDecoder::decode(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!decoded) return 0;
    const auto& picture = *decoded;
    if (picture->width > vantage::PictureDecoder::kMaxSide ||
        picture->height > vantage::PictureDecoder::kMaxSide ||
        picture->rgba.size() != size_t(picture->width) * size_t(picture->height) * 4)
        __builtin_trap();
    return 0;
}
