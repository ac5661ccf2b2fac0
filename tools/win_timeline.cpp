// Writes an input timeline that wins a level by aiming: it scopes in, then for
// each shot drags the view so that the reticle's centre lies on an enemy at the
// moment the fire button is clicked, the way a player lines up a shot. The
// drags are computed from the camera, the look controls and where the target
// will be (the game is deterministic for a seed), not tuned.
//
// It aims at the chest where one shot of the rifle kills there, else at the
// head, and takes first whoever it already wounded, then whoever is about to
// fail the level (bomb carriers, hostage takers, anyone walking off to a fail
// point or on the run), then those firing at the player, then the nearest turn.
//
//   vantage_win_timeline [--level 2] [--seed 1] [--rifle 0] --out FILE
//   vantage_win_timeline --level N --probe FRAME --out TIMELINE   (what the aim
//       state is for six frames from FRAME under an existing timeline)
//
//   vantage_win_timeline --level N --lose --out FILE   (a timeline that loses
//       the level by its own cause, checked for the end panel's cause line)
//
// Each look-ahead runs the game in a child process, so no run-wide state of
// one run leaks into the next. A plan that cannot be finished is left beside
// FILE as FILE.unfinished.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "app/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/ai/AIproperties.h"
#include "game/ai/CreateAIplayer.h"
#include "game/ai/Hostagefunctionality.h"
#include "game/ai/Shootfunctionality.h"
#include "game/level/Checkslidervalue.h"
#include "game/level/LevelReport.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Hitbox.h"
#include "game/weapons/raycastfire.h"

namespace {

using namespace vantage;
using namespace vantage::game;
using nlohmann::json;

constexpr int kZoomFrame = 10;
constexpr int kFirstDrag = 120;
constexpr int kDragFrames = 40;
constexpr int kAimToFire = 160;  // the view has eased onto its new aim by then
constexpr int kAfterShot = 20;
constexpr int kWaitStep = 30;  // how much later to look again for a chest in the open
constexpr int kMaxWaits = 20;
constexpr int kMaxShots = 40;
constexpr int kAimAttempts = 3;
constexpr float kSpotMargin = 0.04f;  // metres of chest around the aim point
// Where the drags are centred, and the largest piece of one, in screen units.
const Vec2 kDragCentre{0.475f, 0.45f};
const Vec2 kPieceSpan{0.4f, 0.6f};
constexpr int kPieceStride = kDragFrames + 4;
constexpr int kSettleFrames = kAimToFire - kDragFrames;  // after the last drag

struct Plan {
    int level = 2;
    uint64_t seed = 1;
    int rifle = 0;
    std::string out;
    int probe = 0;  // with a timeline in `out`: what is under the reticle from this frame on
};

const AIproperties* struck(const std::optional<RaycastHit>& hit) {
    if (!hit) return nullptr;
    const Hitbox* box = raycastfire::hitBody(*hit)->getComponent<Hitbox>();
    return box ? box->_Aiproperties.get() : nullptr;
}

// Runs `frames` frames of the level with `timeline` in a child process and
// returns what `look` reports from the last one; with `toEnd` it stops early,
// on the frame the level is won or lost.
template <typename Look>
json lookAhead(const Plan& plan, const json& timeline, int frames, Look look, bool toEnd = false) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("win_timeline_" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << timeline.dump();
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        app::AppOptions options;
        options.headless = true;
        options.level = plan.level;
        options.rifle = plan.rifle;
        options.seed = plan.seed;
        options.seedGiven = true;
        options.inputFile = file.string();
        options.dataDir = (std::filesystem::temp_directory_path() /
                           ("win_timeline_data_" + std::to_string(getpid())))
                              .string();
        std::filesystem::remove_all(options.dataDir);
        app::Session session(options);
        std::string error;
        json result;
        if (session.start(error)) {
            for (int i = 0; i < frames && !(toEnd && LevelReport::result() != "none"); ++i)
                session.frame(1.0f / 60.0f);
            result = look();
        } else {
            result["error"] = error;
        }
        const std::string text = result.dump();
        if (write(fds[1], text.data(), text.size()) < 0) _exit(1);
        close(fds[1]);
        std::filesystem::remove_all(options.dataDir);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    std::filesystem::remove(file);
    return json::parse(text, nullptr, false);
}

// Six decimals: a thousandth of a pixel on any screen.
double rounded(float v) {
    return std::round(double(v) * 1e6) / 1e6;
}

// The look angles (in the look controller's frame) that put the screen's
// centre on `target`.
std::pair<float, float> anglesTo(const Transform& eye, Vec3 target) {
    const Quat parent = eye.parent() ? eye.parent()->rotation() : Quat(1, 0, 0, 0);
    const Vec3 d = glm::normalize(glm::inverse(parent) * (target - eye.position()));
    return {glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::asin(d.y))};
}

// The zone that kills `enemy` with one shot of `damage`: the chest where it
// does, else the head; with neither, the chest (a second shot finishes it).
const char* killingZone(const AIproperties& enemy, int damage) {
    for (const char* zone : {"Hips/Torso", "Hips/Torso/Head"}) {
        const GameObject* part = enemy.gameObject().child(zone);
        const Hitbox* box = part ? part->getComponent<Hitbox>() : nullptr;
        if (box && damage * box->Multiplier >= enemy.Healthvalue) return zone;
    }
    return "Hips/Torso";
}

// Must be seen before it gets where it is going: a bomb carrier, a hostage
// taker, anyone on a one-way walk (to a fail point) or on the run.
bool urgent(const AIproperties& enemy) {
    if (enemy._Extracarryobjects == Extraobjecttype::Bomb) return true;
    if (const auto* role = enemy.gameObject().getComponent<Hostagefunctionality>())
        if (role->_Currentplayertype == Hostagetplayertype::Gangster) return true;
    if (enemy._CurrentPlayerStatus == AIplayerstatus::Run) return true;
    return enemy._CurrentPlayerStatus == AIplayerstatus::Walk && !enemy.IsPatrol;
}

// Fires at the player: a gunman in his cover cycle, or a guard that was hit.
bool threat(const AIproperties& enemy) {
    if (enemy._CurrentPlayerStatus == AIplayerstatus::Shootplayer) return true;
    const auto* gun = enemy.gameObject().getComponent<Shootfunctionality>();
    return gun && gun->enabled() && gun->_Currentplayertype != Shootplayertype::Shootplayer;
}

// Where on `enemy`'s `zone` the reticle can go: its middle, or else the point
// nearest to it that nothing covers from here.
json sightOn(const CameraControllesAssaults& look, const AIproperties& enemy, int index, int damage,
             const char* zoneWanted = nullptr) {
    const Transform& eye = look.transform();
    json j = {
        {"name", enemy.gameObject().name()},
        {"index", index},
        {"visible", false},
        {"health", enemy.Healthvalue},
        {"urgent", urgent(enemy)},
        {"threat", threat(enemy)},
        {"at", {rounded(enemy.transform().position().x), rounded(enemy.transform().position().z)}},
        {"status", int(enemy._CurrentPlayerStatus)}};
    const std::string zone = zoneWanted ? zoneWanted : killingZone(enemy, damage);
    GameObject* part = enemy.gameObject().child(zone);
    const std::string partName = part ? part->name() : "";
    j["zone"] = partName;
    std::vector<Vec3> spots;
    if (auto* box = part ? part->getComponent<BoxCollider>() : nullptr) {
        for (float a : {0.0f, 0.15f, -0.15f, 0.3f, -0.3f})
            for (float b : {0.0f, 0.2f, -0.2f, 0.35f, -0.35f})
                for (float c : {0.0f, 0.3f, -0.3f})
                    spots.push_back(box->center + box->size * Vec3(c, a, b));
        std::stable_sort(spots.begin(), spots.end(), [&](Vec3 p, Vec3 q) {
            return glm::length(p - box->center) < glm::length(q - box->center);
        });
    } else if (auto* ball = part ? part->getComponent<SphereCollider>() : nullptr) {
        spots.push_back(ball->center);
    } else if (auto* limb = part ? part->getComponent<CapsuleCollider>() : nullptr) {
        for (float a : {0.0f, 0.15f, -0.15f, 0.3f, -0.3f})
            spots.push_back(limb->center + Vec3(0, limb->height * a, 0));
    } else {
        return j;
    }
    // A spot with room around it: a walker moves on a little before the shot.
    const auto clear = [&](Vec3 target) {
        const Vec3 ray = glm::normalize(target - eye.position());
        const Vec3 side = glm::normalize(glm::cross(ray, Vec3(0, 1, 0)));
        const Vec3 up = glm::cross(side, ray);
        for (Vec3 offset : {Vec3(0.0f), side, -side, up, -up}) {
            const Vec3 to = target + offset * kSpotMargin;
            const Vec3 dir = glm::normalize(to - eye.position());
            const auto hit = PhysicsWorld::get().raycast(eye.position() + dir * 1.5f, dir,
                                                         raycastfire::kRange, ~layerBit(18));
            if (struck(hit) != &enemy || raycastfire::hitBody(*hit)->name() != partName)
                return false;
        }
        return true;
    };
    for (const Vec3 spot : spots) {
        const Vec3 target = part->transform().transformPoint(spot);
        if (!clear(target)) continue;
        const auto [yaw, pitch] = anglesTo(eye, target);
        j["yaw"] = yaw;
        j["pitch"] = pitch;
        j["visible"] = std::abs(yaw) <= 90;
        break;
    }
    return j;
}

// The aim state `frames` frames into the level.
json aimState() {
    json j;
    const CameraControllesAssaults* look = CameraControllesAssaults::myScript.get();
    const UIcontrol* level = UIcontrol::Obj.get();
    if (!look || !level) return j;
    j["rotationX"] = look->rotationX;
    j["rotationY"] = look->rotationY;
    j["field"] = CameraControllesAssaults::_targetFieldOfView;
    j["screenSize"] = look->screenSize;
    j["width"] = Input::get().screenWidth();
    j["height"] = Input::get().screenHeight();
    const int setting =
        std::clamp(Checkslidervalue::Sensitivityvalue, 0, int(look->Sensitivityvalues.size()) - 1);
    j["sensitivity"] = look->Sensitivityvalues[size_t(setting)];
    j["time"] = Time::time();
    const playercontroller* player = playercontroller::Obj.get();
    const int damage = player ? player->Assignweapondamagevalue : 0;
    j["hitpoints"] = player ? player->hitpoints : 0.0f;
    j["cause"] = level->Levelcausetext ? level->Levelcausetext->text : "";
    j["enemies"] = json::array();
    for (size_t i = 0; i < level->AllAIagents.size(); ++i) {
        const auto& agent = level->AllAIagents[i];
        const AIproperties* ai = agent ? agent->getComponent<AIproperties>() : nullptr;
        if (ai && ai->_Typeofplayer == AIplayertype::AIPlayer && !ai->Isdead &&
            agent->activeInHierarchy())
            j["enemies"].push_back(sightOn(*look, *ai, int(i), damage));
    }
    // The centre ray, for checking a finished plan.
    const Transform& eye = look->transform();
    const auto hit = PhysicsWorld::get().raycast(eye.position() + eye.forward() * 1.5f,
                                                 eye.forward(), raycastfire::kRange, ~layerBit(18));
    const AIproperties* under = struck(hit);
    j["underReticle"] =
        under ? under->gameObject().name() + "/" + raycastfire::hitBody(*hit)->name() : "";
    j["kills"] = UIcontrol::Noofenemieskilled;
    j["target"] = UIcontrol::Leveltarget;
    j["failed"] = level->IsLevelfail || level->Isresumepageopened ||
                  (level->Causetextobj && level->Causetextobj->activeSelf());
    return j;
}

json clickAt(int frame, const char* path) {
    return {{"frame", frame}, {"type", "click"}, {"path", path}};
}

// Level 1 opens with the tutorial: every step done with the control it
// teaches, each after the tutorial's own waits. The frame it ends on.
int tutorialPrelude(json& events) {
    // A quick flick: the look step wants more than 10 px of movement in one
    // step, in the smallest window too.
    events.push_back({{"frame", 20},
                      {"type", "drag"},
                      {"finger", 0},
                      {"from", {0.45, 0.45}},
                      {"to", {0.57, 0.45}},
                      {"frames", 2}});
    const std::pair<int, const char*> steps[] = {
        {60, "Joystick"},                 // the fire step comes 3 s after
        {270, "Fire"},    {300, "Zoom"},  // zoom out is offered 2 s after
        {450, "Zoom"},    {480, "Jump"}, {520, "Crouch"}, {560, "Crouch"},
    };
    for (const auto& [frame, control] : steps)
        events.push_back(clickAt(frame, (std::string("Canvas/Allcontrols/") + control).c_str()));
    return 600;
}

// Picks the enemy to shoot at `at`: one already wounded first (it must not
// get away), then the urgent ones, then those firing at the player, then the
// smallest turn from the view.
const json* choose(const json& at, int lastTarget) {
    const float x = at["rotationX"], y = at["rotationY"];
    const json* best = nullptr;
    std::tuple<int, int, int, float> bestKey{};
    for (const json& e : at["enemies"]) {
        if (!e["visible"].get<bool>()) continue;
        const float turn = std::hypot(e["yaw"].get<float>() - x, -e["pitch"].get<float>() - y);
        const std::tuple<int, int, int, float> key{e["index"].get<int>() == lastTarget ? 0 : 1,
                                                   e["urgent"].get<bool>() ? 0 : 1,
                                                   e["threat"].get<bool>() ? 0 : 1, turn};
        if (!best || key < bestKey) best = &e, bestKey = key;
    }
    return best;
}

// Adds the drags that put the reticle on `target` (an entry of the aim state
// `at`, taken at frame `fire`) and the click of the fire button at `fire`; the
// drags start at `drag` or later. False when there is no time for them.
bool aimAndFire(const Plan& p, json& timeline, const json& at, const json& target, int drag,
                int fire) {
    // The look controller turns by pixels / screen size * field / 40 / 1.5 * sensitivity
    // for one finger; the breathing sway at the moment of the shot is added on top.
    const float x = at["rotationX"], y = at["rotationY"];
    const float t = at["time"];
    const float wantX = target["yaw"].get<float>() - std::cos(t) / 100;
    const float wantY = std::sin(t) / 100 - target["pitch"].get<float>();
    const float perPixel = 1.0f / at["screenSize"].get<float>() * at["field"].get<float>() / 40 /
                           1.5f * at["sensitivity"].get<float>();
    Vec2 moved((wantX - x) / perPixel / at["width"].get<float>(),
               (wantY - y) / perPixel / at["height"].get<float>());
    const std::string name =
        target["name"].get<std::string>() + "/" + target["zone"].get<std::string>();
    const size_t first = timeline["events"].size();
    // The field of view during the drag may not be the one at the shot (the
    // scope comes off for a reload): see where the view ends and rescale.
    for (int attempt = 0;; ++attempt) {
        json& events = timeline["events"];
        events.erase(events.begin() + std::ptrdiff_t(first), events.end());
        // A narrow scope needs long drags; they are cut into pieces that each
        // start and end in the free middle of the screen, clear of the
        // joystick, the mini-map and the buttons (a finger over a control
        // stops turning the view). The turn is linear in the pixels moved.
        const int pieces = int(std::ceil(
            std::max({std::abs(moved.x) / kPieceSpan.x, std::abs(moved.y) / kPieceSpan.y, 1e-6f})));
        const Vec2 piece = moved / float(pieces);
        const int lastStart = fire - kSettleFrames - kDragFrames;
        const int dragAt = std::max(drag, lastStart - (pieces - 1) * kPieceStride);
        if (dragAt + (pieces - 1) * kPieceStride > lastStart) {
            std::fprintf(stderr, "no time for the %d drags to %s before frame %d\n", pieces,
                         name.c_str(), fire);
            return false;
        }
        for (int i = 0; i < pieces; ++i) {
            const Vec2 from = kDragCentre - piece * 0.5f, to = kDragCentre + piece * 0.5f;
            events.push_back({{"frame", dragAt + i * kPieceStride},
                              {"type", "drag"},
                              {"finger", 0},
                              {"from", {rounded(from.x), rounded(from.y)}},
                              {"to", {rounded(to.x), rounded(to.y)}},
                              {"frames", kDragFrames}});
        }
        events.push_back(clickAt(fire, "Canvas/Allcontrols/Fire"));
        if (attempt == kAimAttempts) break;
        const json aimed = lookAhead(p, timeline, fire, aimState);
        if (aimed.value("underReticle", "") == name) break;
        const float gotX = aimed["rotationX"], gotY = aimed["rotationY"];
        if (std::abs(gotX - x) > 1e-3f) moved.x *= (wantX - x) / (gotX - x);
        if (std::abs(gotY - y) > 1e-3f) moved.y *= (wantY - y) / (gotY - y);
    }
    return true;
}

// What was planned so far, for a look at where it goes wrong.
int leaveUnfinished(const Plan& p, const json& timeline) {
    std::ofstream(p.out + ".unfinished") << timeline.dump(1) << "\n";
    return 1;
}

int plan(const Plan& p) {
    json timeline = {{"coords", "normalized"}, {"events", json::array()}};
    const int start = p.level == 1 ? tutorialPrelude(timeline["events"]) : 0;
    timeline["events"].push_back(clickAt(start + kZoomFrame, "Canvas/Allcontrols/Zoom"));
    const json first = lookAhead(p, timeline, start + kFirstDrag, aimState);
    if (!first.contains("target")) {
        std::fprintf(stderr, "the level did not start: %s\n", first.dump().c_str());
        return 1;
    }
    const int kills = first["target"].get<int>();
    std::vector<std::string> planned;
    std::vector<int> fires;
    int drag = start + kFirstDrag;
    int lastTarget = -1;
    const auto unfinished = [&] { return leaveUnfinished(p, timeline); };
    for (int shot = 0; shot < kMaxShots; ++shot) {
        // Where everyone is when the fire button goes down, with the view as
        // the previous drags left it; later, if no target is in the open then.
        // Time for up to three drag pieces before the view settles.
        int fire = drag + kAimToFire + 2 * kPieceStride;
        json at;
        const json* best = nullptr;
        for (int wait = 0; wait < kMaxWaits && !best; ++wait, fire += kWaitStep) {
            at = lookAhead(p, timeline, fire, aimState);
            if (at.value("failed", false)) {
                std::fprintf(stderr, "shot %d: the level is lost by frame %d: %s\n", shot + 1, fire,
                             at.dump().c_str());
                return unfinished();
            }
            if (at.value("kills", 0) >= kills) break;
            best = choose(at, lastTarget);
            if (best) break;
        }
        if (at.value("kills", 0) >= kills) break;
        if (!best) {
            std::fprintf(stderr, "shot %d: no enemy in view after frame %d: %s\n", shot + 1,
                         drag + kAimToFire, at["enemies"].dump().c_str());
            return unfinished();
        }
        if (!aimAndFire(p, timeline, at, *best, drag, fire)) return unfinished();
        const std::string name =
            (*best)["name"].get<std::string>() + "/" + (*best)["zone"].get<std::string>();
        planned.push_back(name);
        fires.push_back(fire);
        std::printf("shot %zu at frame %d: %s (health %d)\n", fires.size(), fire,
                    planned.back().c_str(), (*best)["health"].get<int>());
        std::fflush(stdout);
        lastTarget = (*best)["index"].get<int>();
        drag = fire + kAfterShot;
    }
    if (fires.empty()) {
        std::fprintf(stderr, "no shot planned\n");
        return 1;
    }
    // Check the plan: it wins. A shot that could not be lined up is a miss the
    // plan already followed up.
    bool ok = true;
    const json end = lookAhead(p, timeline, fires.back() + 10, aimState);
    std::printf("kills %d of %d in %zu shots, last at frame %d\n", end.value("kills", -1), kills,
                fires.size(), fires.back());
    ok &= end.value("kills", -1) == kills;
    std::ofstream(p.out) << timeline.dump(1) << "\n";
    std::printf("wrote %s%s\n", p.out.c_str(), ok ? "" : ", which does not win");
    return ok ? 0 : 1;
}

// ------------------------------------------------------------------ losing

// How a mission is lost: by waiting (a bomb, an escape, a hostage taker, the
// gunmen or the clock end it), by shooting an innocent dead, or by wounding
// an enemy who then runs for a fail point or fires back unfinished. Where
// gunmen would shoot the player down before that, they are killed first.
enum class Way { Kill, Wound };
// What the end panel's cause line then says.
enum class Loss { Innocent, Own, Hostage, Killed, Time };

struct Step {
    Way way;
    const char* who;  // the spawner of the character the shot is for
};

struct LoseCase {
    int level;
    Loss loss;
    std::vector<Step> steps;  // then wait for the end
};

// Each mission lost by what it is built around.
const LoseCase kLoseCases[] = {
    {1, Loss::Time, {}},
    {2, Loss::Own, {{Way::Wound, "Guard"}}},
    {3, Loss::Own, {{Way::Wound, "Bomber"}}},
    {4, Loss::Own, {{Way::Wound, "Guard1"}}},
    {5, Loss::Hostage, {}},
    {6, Loss::Own, {}},
    {7, Loss::Killed, {}},
    {8, Loss::Own, {{Way::Kill, "Gunman1"}, {Way::Kill, "Gunman2"}, {Way::Wound, "Spotter"}}},
    {9, Loss::Innocent, {{Way::Kill, "Walker1"}}},
    {10, Loss::Own, {}},
    {11, Loss::Innocent, {{Way::Kill, "SouthHostage"}}},
    {12, Loss::Own, {{Way::Wound, "Spotter1"}}},
    {13, Loss::Own, {{Way::Kill, "Gunman1"}, {Way::Kill, "Gunman2"}, {Way::Wound, "Foreman"}}},
    {14, Loss::Own, {}},
    {15, Loss::Own, {}},
};

// Longer than any level's clock and its resume page.
constexpr int kLoseFrames = 60 * 300;

// Zones that wound without killing: one hit of the first rifle leaves the
// character standing.
constexpr const char* kLimbs[] = {"Hips/Torso/UpperArmR", "Hips/Torso/UpperArmL", "Hips/UpperLegL",
                                  "Hips/UpperLegR"};

// The aim state with the character that the level's spawner `who` made as
// the only target, on the first of `zones` in sight.
json aimStateOn(const std::string& who, const std::vector<const char*>& zones) {
    json j = aimState();
    const CameraControllesAssaults* look = CameraControllesAssaults::myScript.get();
    const UIcontrol* level = UIcontrol::Obj.get();
    if (!look || !level) return j;
    const GameObject* made = nullptr;
    for (Component* c : level->gameObject().world().components()) {
        const auto* spawner = dynamic_cast<const CreateAIplayer*>(c);
        if (spawner && spawner->gameObject().name() == who &&
            spawner->gameObject().activeInHierarchy())
            made = spawner->spawned();
    }
    const playercontroller* player = playercontroller::Obj.get();
    const int damage = player ? player->Assignweapondamagevalue : 0;
    j["enemies"] = json::array();
    j["alive"] = false;
    for (size_t i = 0; i < level->AllAIagents.size(); ++i) {
        const auto& agent = level->AllAIagents[i];
        const AIproperties* ai = agent ? agent->getComponent<AIproperties>() : nullptr;
        if (ai && agent.get() == made) j["alive"] = !ai->Isdead;
        if (!ai || ai->Isdead || agent.get() != made || !agent->activeInHierarchy()) continue;
        for (const char* zone : zones) {
            json e = sightOn(*look, *ai, int(i), damage, zone);
            if (!e["visible"].get<bool>()) continue;
            j["enemies"].push_back(std::move(e));
            break;
        }
    }
    return j;
}

// How the attempt ended, with the level's own cause line for comparison.
json endState() {
    json j = LevelReport::collect("");
    const UIcontrol* level = UIcontrol::Obj.get();
    const int i = UIcontrol::Levelselected - 1;
    if (level && i >= 0 && i < int(level->AllLevelCausetexts.size()))
        j["own"] = level->AllLevelCausetexts[size_t(i)];
    j["time"] = Time::time();
    return j;
}

std::string expectedCause(Loss loss, const json& end) {
    switch (loss) {
        case Loss::Innocent:
            return "YOU'VE KILLED AN INNOCENT!";
        case Loss::Own:
            return end.value("own", "");
        case Loss::Hostage:
            return "THE HOSTAGE WAS EXECUTED!";
        case Loss::Killed:
            return UIcontrol::kKilledCause;
        case Loss::Time:
            return UIcontrol::kTimeCause;
    }
    return "";
}

int planLoss(const Plan& p) {
    const auto c = std::find_if(std::begin(kLoseCases), std::end(kLoseCases),
                                [&](const LoseCase& k) { return k.level == p.level; });
    if (c == std::end(kLoseCases)) {
        std::fprintf(stderr, "no way to lose level %d\n", p.level);
        return 64;
    }
    json timeline = {{"coords", "normalized"}, {"events", json::array()}};
    const int start = p.level == 1 ? tutorialPrelude(timeline["events"]) : 0;
    if (!c->steps.empty())
        timeline["events"].push_back(clickAt(start + kZoomFrame, "Canvas/Allcontrols/Zoom"));
    int drag = start + kFirstDrag;
    for (const Step& step : c->steps) {
        // A kill where one shot of the rifle kills; a wound in a limb.
        std::vector<const char*> zones = {nullptr};
        if (step.way == Way::Wound) zones.assign(std::begin(kLimbs), std::end(kLimbs));
        const auto look = [&] { return aimStateOn(step.who, zones); };
        // A gunman may be down behind his cover when the shot comes: again.
        for (int shot = 0;; ++shot) {
            int fire = drag + kAimToFire + 2 * kPieceStride;
            json at;
            for (int wait = 0; wait < kMaxWaits; ++wait, fire += kWaitStep) {
                at = lookAhead(p, timeline, fire, look);
                if (at.value("failed", false) || !at["enemies"].empty()) break;
            }
            if (at.value("failed", false) || at["enemies"].empty()) {
                std::fprintf(stderr, "%s is not in sight by frame %d: %s\n", step.who, fire,
                             at.dump().c_str());
                return leaveUnfinished(p, timeline);
            }
            if (!aimAndFire(p, timeline, at, at["enemies"][0], drag, fire))
                return leaveUnfinished(p, timeline);
            std::printf("shot at frame %d: %s/%s\n", fire, step.who,
                        at["enemies"][0]["zone"].get<std::string>().c_str());
            drag = fire + kAfterShot;
            const json after = lookAhead(p, timeline, drag, look);
            if (step.way == Way::Wound || !after.value("alive", true)) break;
            if (shot == kAimAttempts) {
                std::fprintf(stderr, "%s still stands after %d shots\n", step.who, shot + 1);
                return leaveUnfinished(p, timeline);
            }
        }
    }
    const json end = lookAhead(p, timeline, kLoseFrames, endState, true);
    const std::string want = expectedCause(c->loss, end);
    const bool ok = end.value("result", "") == "fail" && end.value("cause", "") == want &&
                    end.value("coins", -1) == 0 && end.value("missionsUnlocked", 0) == 1;
    std::printf("level %d: %s \"%s\" after %.1f s (want \"%s\")\n", p.level,
                end.value("result", "?").c_str(), end.value("cause", "").c_str(),
                end.value("time", 0.0), want.c_str());
    if (!ok) return leaveUnfinished(p, timeline);
    std::ofstream(p.out) << timeline.dump(1) << "\n";
    std::printf("wrote %s\n", p.out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Plan p;
    bool lose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--lose") {
            lose = true;
            continue;
        }
        if (i + 1 >= argc) break;
        const std::string value = argv[++i];
        if (flag == "--level")
            p.level = std::stoi(value);
        else if (flag == "--seed")
            p.seed = std::stoull(value);
        else if (flag == "--rifle")
            p.rifle = std::stoi(value);
        else if (flag == "--probe")
            p.probe = std::stoi(value);
        else if (flag == "--out")
            p.out = value;
    }
    if (p.out.empty()) {
        std::fprintf(
            stderr,
            "usage: vantage_win_timeline [--level N] [--seed S] [--rifle K] [--lose] --out FILE\n");
        return 64;
    }
    if (p.probe > 0) {
        std::ifstream in(p.out);
        const json timeline = json::parse(in, nullptr, false);
        for (int f = p.probe; f < p.probe + 6; ++f) {
            const json at = lookAhead(p, timeline, f, aimState);
            std::printf("frame %d: %s\n", f, at.dump().c_str());
        }
        return 0;
    }
    return lose ? planLoss(p) : plan(p);
}
