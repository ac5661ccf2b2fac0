/*
 * Turns a live Detour mesh into a byte string and back: `of` copies the tiles out of the mesh,
 * `write` lays them behind a header, and `read` parses and vets such bytes. Every check reports
 * failure as a text reason and the first failure ends the read. The checks run from the outside in
 * (file header, mesh parameters, tile header, section sizes, then single indices), and later ones
 * index and copy without bounds tests because earlier ones passed, so their order matters. `write`
 * and `read` must list the same fields in the same order and width.
 */
#include "engine/nav/NavMeshData.h"

#include <cmath>
#include <cstring>

namespace vantage {
namespace {

constexpr char kMagic[4] = {'V', 'N', 'A', 'V'};
constexpr uint32_t kVersion = 1;
// Far beyond any level; keeps every size sum below overflow.
constexpr int kMaxCount = 1 << 20;
// Far beyond any level, yet squared distances between such points stay finite:
// Detour takes the nearest edge as the one closer than FLT_MAX.
constexpr float kMaxCoord = 1e6f;

// Rounds up to a multiple of four: 5 becomes 8, 8 stays 8.
size_t align4(size_t n) {
    return (n + 3) & ~size_t(3);
}

template <typename T>
void put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// Cursor over the bytes. `at` must never pass the end, or the unsigned subtraction in `get` would
// wrap and let reads through; code that moves `at` by hand has to check the remainder first.
struct Reader {
    std::string_view bytes;
    size_t at = 0;
    template <typename T>
    bool get(T& v) {
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

// A section of a tile copied out, so nothing is read through a misaligned pointer.
template <typename T>
std::vector<T> section(const unsigned char* p, size_t count) {
    std::vector<T> out(count);
    if (count) std::memcpy(out.data(), p, count * sizeof(T));
    return out;
}

// `n` counts floats, not points. The comparison is negated so that NaN, which compares false with
// everything, is rejected too.
bool inWorld(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= kMaxCoord)) return false;
    return true;
}

// Smallest number of bits that can number `n` items: 1 gives 0, 1024 gives 10, 1025 gives 11. `n`
// must be range-checked beforehand, since a huge value would shift past the width of int.
int bitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

std::string checkParams(const dtNavMeshParams& p) {
    if (!inWorld(p.orig, 3) || !std::isfinite(p.tileWidth) || !std::isfinite(p.tileHeight) ||
        p.tileWidth <= 0 || p.tileHeight <= 0)
        return "bad mesh origin or tile size";
    if (p.maxTiles < 1 || p.maxTiles > NavMeshFile::kMaxTiles || p.maxPolys < 1 ||
        p.maxPolys > 0xffff)
        return "bad tile or polygon limit";
    // Detour's 32-bit references keep at least 10 bits of salt.
    if (bitsFor(p.maxTiles) + bitsFor(p.maxPolys) > 22) return "tile and polygon limits too large";
    return {};
}

}  // namespace

std::string checkNavTile(const unsigned char* data, size_t size) {
    dtMeshHeader h;
    if (size < sizeof(h)) return "tile shorter than its header";
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "tile of another format or version";
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // A negative count would turn into a huge size once cast to size_t below.
    for (int c : counts)
        if (c < 0 || c > kMaxCount) return "tile count out of range";
    // Polygons store their vertex indices as 16-bit values.
    if (h.vertCount > 0xffff) return "too many tile vertices";
    if (h.offMeshConCount != 0) return "off-mesh links are not baked";
    // The polygon loop below uses one index for both arrays.
    if (h.detailMeshCount != h.polyCount) return "detail meshes do not match the polygons";
    if (h.layer < 0) return "negative tile layer";
    if (!inWorld(h.bmin, 3) || !inWorld(h.bmax, 3) || !std::isfinite(h.walkableHeight) ||
        !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) ||
        !std::isfinite(h.bvQuantFactor))
        return "tile bounds not finite or beyond the world";
    for (int i = 0; i < 3; ++i)
        if (h.bmin[i] > h.bmax[i]) return "tile bounds inverted";

    // The layout Detour's addTile assumes, section by section.
    const size_t header = align4(sizeof(dtMeshHeader));
    const size_t verts = align4(sizeof(float) * 3 * size_t(h.vertCount));
    const size_t polys = align4(sizeof(dtPoly) * size_t(h.polyCount));
    const size_t links = align4(sizeof(dtLink) * size_t(h.maxLinkCount));
    const size_t dmeshes = align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount));
    const size_t dverts = align4(sizeof(float) * 3 * size_t(h.detailVertCount));
    // Four bytes per triangle: three vertex indices and one byte of edge flags.
    const size_t dtris = align4(4 * size_t(h.detailTriCount));
    const size_t bv = align4(sizeof(dtBVNode) * size_t(h.bvNodeCount));
    // Once the sum equals the size exactly, every section lies inside `data`, so the pointer steps
    // below need no further checks.
    if (header + verts + polys + links + dmeshes + dverts + dtris + bv != size)
        return "tile size does not match its counts";

    const unsigned char* p = data + header;
    const auto v = section<float>(p, 3 * size_t(h.vertCount));
    if (!inWorld(v.data(), v.size())) return "tile vertex not finite or beyond the world";
    p += verts;
    const auto poly = section<dtPoly>(p, size_t(h.polyCount));
    // The links are stepped over unread, because Detour rebuilds that list when it adds a tile.
    p += polys + links;
    const auto dm = section<dtPolyDetail>(p, size_t(h.detailMeshCount));
    p += dmeshes;
    const auto dv = section<float>(p, 3 * size_t(h.detailVertCount));
    if (!inWorld(dv.data(), dv.size())) return "detail vertex not finite or beyond the world";
    p += dverts;
    const unsigned char* tris = p;
    p += dtris;
    const auto nodes = section<dtBVNode>(p, size_t(h.bvNodeCount));

    for (size_t i = 0; i < poly.size(); ++i) {
        const dtPoly& q = poly[i];
        if (q.getType() != DT_POLYTYPE_GROUND) return "polygon of unknown type";
        if (q.vertCount < 3 || q.vertCount > DT_VERTS_PER_POLYGON) return "bad polygon size";
        for (int k = 0; k < q.vertCount; ++k) {
            if (q.verts[k] >= h.vertCount) return "polygon vertex out of range";
            const unsigned short n = q.neis[k];
            // Neighbours are stored as index plus one, with 0 for none, hence > and not >=: with
            // 10 polygons, 10 means polygon 9 and 11 is out. Values with DT_EXT_LINK set name a
            // tile side instead of a polygon.
            if (!(n & DT_EXT_LINK) && n > h.polyCount) return "polygon neighbour out of range";
        }
        const dtPolyDetail& d = dm[i];
        // Summed in 64 bits because a base near the 32-bit limit would wrap around to a small,
        // valid-looking end.
        if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
            return "detail mesh out of range";
        // Detour's nearest point takes the closest boundary edge of the detail
        // triangles and reads through a null pointer when there is none.
        bool boundary = false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = tris + 4 * (size_t(d.triBase) + size_t(t));
            // Indices below the polygon's own vertex count mean its corners, and higher ones its
            // detail vertices: 4 corners and 2 detail vertices allow 0 to 5.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= q.vertCount + d.vertCount) return "detail triangle out of range";
            for (int e = 0; e < 3; ++e)
                boundary |= ((tri[3] >> (2 * e)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
        }
        if (!boundary) return "polygon without a boundary edge in its detail triangles";
    }
    for (const dtBVNode& n : nodes) {
        // A leaf holds a polygon index; a negative value is the number of nodes to skip when the
        // box is missed. With 20 nodes, -20 passes and -21 does not.
        if (n.i >= 0 ? n.i >= h.polyCount : n.i < -h.bvNodeCount)
            return "bounding-volume node out of range";
    }
    return {};
}

std::string NavMeshFile::write() const {
    std::string out(kMagic, sizeof(kMagic));
    put(out, kVersion);
    put(out, key);
    put(out, params.orig);
    put(out, params.tileWidth);
    put(out, params.tileHeight);
    put(out, int32_t(params.maxTiles));
    put(out, int32_t(params.maxPolys));
    put(out, uint32_t(tiles.size()));
    for (const auto& t : tiles) {
        // The stored size excludes the padding, so a 10-byte tile records 10 and is followed by
        // two zero bytes.
        put(out, uint32_t(t.size()));
        out.append(reinterpret_cast<const char*>(t.data()), t.size());
        out.append(align4(t.size()) - t.size(), '\0');
    }
    return out;
}

// Earlier contents are dropped first, and a failure can leave the key, parameters and some tiles
// filled in, so use the object only when the answer is empty. The key is read but not compared
// with anything here.
std::string NavMeshFile::read(std::string_view bytes) {
    *this = {};
    if (bytes.size() > kMaxBytes) return "larger than " + std::to_string(kMaxBytes) + " bytes";
    Reader r{bytes};
    char magic[4];
    uint32_t version = 0;
    if (!r.get(magic) || std::memcmp(magic, kMagic, 4) != 0) return "not a navigation mesh file";
    if (!r.get(version) || version != kVersion) return "navigation mesh file of another version";
    int32_t maxTiles = 0, maxPolys = 0;
    uint32_t count = 0;
    if (!r.get(key) || !r.get(params.orig) || !r.get(params.tileWidth) ||
        !r.get(params.tileHeight) || !r.get(maxTiles) || !r.get(maxPolys) || !r.get(count))
        return "header cut short";
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    if (std::string why = checkParams(params); !why.empty()) return why;
    if (count == 0 || count > uint32_t(params.maxTiles)) return "bad tile count";
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        // Tested before the copy, so a corrupt size cannot trigger a large allocation or a read
        // past the end.
        if (!r.get(size) || size > bytes.size() - r.at) return "tile cut short";
        auto tile = section<unsigned char>(
            reinterpret_cast<const unsigned char*>(bytes.data()) + r.at, size);
        r.at += size;
        if (std::string why = checkNavTile(tile.data(), tile.size()); !why.empty())
            return "tile " + std::to_string(i) + ": " + why;
        dtMeshHeader h;
        std::memcpy(&h, tile.data(), sizeof(h));
        // Checked here because the limit belongs to the mesh and `checkNavTile` sees one tile
        // alone. Reading the header above relies on that call having proved the tile long enough.
        if (h.polyCount > params.maxPolys)
            return "tile " + std::to_string(i) + ": more polygons than the mesh allows";
        const size_t pad = align4(size) - size;
        if (bytes.size() - r.at < pad) return "tile cut short";
        r.at += pad;
        tiles.push_back(std::move(tile));
    }
    if (r.at != bytes.size()) return "bytes after the last tile";
    return {};
}

NavMeshFile NavMeshFile::of(const dtNavMesh& mesh, uint64_t key) {
    NavMeshFile f;
    f.key = key;
    f.params = *mesh.getParams();
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        // Tile slots can be empty; those are skipped, so a tile's position in the list may differ
        // from its slot.
        if (!t || !t->header || !t->dataSize) continue;
        f.tiles.emplace_back(t->data, t->data + t->dataSize);
    }
    return f;
}

}  // namespace vantage
