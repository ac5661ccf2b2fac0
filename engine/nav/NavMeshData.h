#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <DetourNavMesh.h>

namespace vantage {

// A baked navigation mesh as shipped in assets/nav: Detour's tiled mesh (its
// parameters and each tile's own data) behind a small header carrying the key
// of the geometry it was baked from. The file is outside input: the reader
// checks every count and index Detour would trust before a tile reaches it.
struct NavMeshFile {
    static constexpr size_t kMaxBytes = size_t(8) << 20;
    static constexpr int kMaxTiles = 4096;

    uint64_t key = 0;
    dtNavMeshParams params{};
    std::vector<std::vector<unsigned char>> tiles;

    std::string write() const;
    // Empty on success, else why the bytes cannot be used.
    std::string read(std::string_view bytes);

    // Copies every tile of `mesh`.
    static NavMeshFile of(const dtNavMesh& mesh, uint64_t key);
};

// Empty when Detour may take the tile as it is.
std::string checkNavTile(const unsigned char* data, size_t size);

}  // namespace vantage
