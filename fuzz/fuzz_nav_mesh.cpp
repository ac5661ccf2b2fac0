// A shipped navigation mesh from disk: any bytes must end in a usable mesh or
// a reason, and a mesh that loads must answer path queries safely.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        vantage::Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    vantage::Engine engine;
    vantage::NavMesh& nav = vantage::NavMesh::get();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The key the file claims, so the checks past it are reached.
    uint64_t key = 0;
    if (size >= 16) std::memcpy(&key, data + 8, sizeof(key));
    if (!nav.loadData(bytes, key, vantage::NavMeshSettings{}).empty()) return 0;
    std::vector<vantage::Vec3> corners;
    for (float x = -40; x <= 40; x += 20)
        for (float z = -40; z <= 40; z += 20) {
            (void)nav.nearestPoint({x, 0, z});
            (void)nav.findPath({x, 0, z}, {-z, 0, x}, corners);
        }
    return 0;
}
