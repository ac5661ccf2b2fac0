// Bakes the navigation mesh of every level and writes it to assets/nav, named
// by the key of the geometry it was baked from; files no level uses any more
// are removed. Run it after changing level content (the generators in tools/).
//
//   vantage_navbake [--check] [--assets DIR]
//
// --check bakes nothing: it fails (status 1) when a level's geometry has no
// shipped mesh, a shipped mesh cannot be loaded, or a file is left over. The
// game itself never needs this to be current: a level without its mesh is
// baked at load, only slower.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/Session.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "game/level/Levelshandler.h"

namespace fs = std::filesystem;
using namespace vantage;

namespace {

struct LevelMesh {
    uint64_t key = 0;
    bool loaded = false;  // from the shipped file
    std::string data;     // baked, when asked to
};

bool runLevel(int level, bool bake, const fs::path& dataDir, LevelMesh& out, int& levels) {
    app::AppOptions o;
    o.headless = true;
    o.level = level;
    o.seed = 1;
    o.seedGiven = true;
    o.dataDir = dataDir.string();
    app::Session session(o);
    std::string error;
    if (!session.start(error)) {
        std::fprintf(stderr, "level %d: cannot start: %s\n", level, error.c_str());
        return false;
    }
    if (game::Levelshandler::Obj) levels = int(game::Levelshandler::Obj->Alllevels.size());
    NavMesh& nav = NavMesh::get();
    nav.ensureBuilt();
    out.loaded = nav.loadedFromFile();
    if (bake && !nav.bake(nav.settings())) {
        std::fprintf(stderr, "level %d: the bake failed (see the log)\n", level);
        return false;
    }
    out.key = nav.key();
    if (bake) out.data = nav.saveData();
    return out.key != 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--assets" && i + 1 < argc) {
            Assets::setRoot(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: vantage_navbake [--check] [--assets DIR]\n");
            return 64;
        }
    }
    Log::setStderrVerbose(false);
    const fs::path navDir = fs::path(Assets::root()) / "nav";
    const fs::path dataDir =
        fs::temp_directory_path() / ("vantage-navbake-" + std::to_string(getpid()));
    fs::create_directories(dataDir);
    std::map<std::string, int> used;  // file, first level using it
    int problems = 0;
    int levels = 1;
    for (int level = 1; level <= levels; ++level) {
        LevelMesh mesh;
        if (!runLevel(level, !check, dataDir, mesh, levels)) {
            ++problems;
            continue;
        }
        const std::string rel = NavMesh::bakedPath(mesh.key);
        const bool first = used.emplace(rel, level).second;
        if (check) {
            if (!mesh.loaded) {
                std::printf("level %d: no usable shipped mesh (%s)\n", level, rel.c_str());
                ++problems;
            }
            continue;
        }
        if (!first) {
            std::printf("level %d: the mesh of level %d\n", level, used[rel]);
            continue;
        }
        fs::create_directories(navDir);
        std::ofstream(fs::path(Assets::root()) / rel, std::ios::binary) << mesh.data;
        std::printf("level %d: wrote assets/%s (%zu bytes)\n", level, rel.c_str(),
                    mesh.data.size());
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(navDir, ec)) {
        const std::string rel = "nav/" + e.path().filename().string();
        if (used.count(rel)) continue;
        if (check) {
            std::printf("no level uses assets/%s\n", rel.c_str());
            ++problems;
        } else {
            fs::remove(e.path(), ec);
            std::printf("removed assets/%s\n", rel.c_str());
        }
    }
    fs::remove_all(dataDir, ec);
    if (check && !problems)
        std::printf("%d levels, %zu shipped meshes, all current\n", levels, used.size());
    if (check && problems)
        std::printf("%d problems: run vantage_navbake (release build) and commit assets/nav\n",
                    problems);
    return problems ? 1 : 0;
}
