/*
 * Keeps a short list of recent cues and paints it into a fixed set of caption boxes. Hear finds
 * the instance through Obj, turns the sound's position into a side and a text, and adds a line.
 * Each update ages the lines, drops the expired ones, refreshes the clock's line and redraws; when
 * captions are not wanted it empties the list instead.
 */
#include "game/access/Captions.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/controls/Controlsettings.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"

namespace vantage::game {

Ref<Captions> Captions::Obj;

VANTAGE_REGISTER(Captions, [](auto& t) {
    t.field("Lines", &Captions::Lines);
    t.field("Duration", &Captions::Duration);
    t.field("Hornnearby", &Captions::Hornnearby);
})

namespace {

// The player's ears: the look camera, else the body.
const Transform* listener() {
    const playercontroller* p = playercontroller::Obj.get();
    if (!p) return nullptr;
    if (const GameObject* cam = p->mycamera.get()) return &cam->transform();
    return &p->transform();
}

}  // namespace

void Captions::awake() {
    Obj = this;
    show();
}

void Captions::onDestroy() {
    // Another instance may have taken Obj since, and its entry must stay.
    if (Obj.get() == this) Obj = {};
}

Captions::Side Captions::sideOf(Vec3 from) {
    const Transform* ear = listener();
    if (!ear) return Nowhere;
    Vec3 to = from - ear->position(), ahead = ear->forward(), right = ear->right();
    // Height is dropped, so a shot from a roof is judged by its flat direction alone.
    to.y = ahead.y = right.y = 0;
    // A sound at the player's own spot, or a look straight up or down, leaves no flat direction to
    // normalise.
    if (glm::length(to) < 1e-3f || glm::length(ahead) < 1e-3f) return Nowhere;
    // Zero is straight ahead and positive is to the right. A sound 2 m right and 1 m ahead gives
    // about 63 degrees, so Right.
    const float angle =
        std::atan2(glm::dot(to, glm::normalize(right)), glm::dot(to, glm::normalize(ahead))) *
        57.29578f;
    if (std::abs(angle) <= 45) return Ahead;
    if (std::abs(angle) >= 135) return Behind;
    return angle > 0 ? Right : Left;
}

std::string Captions::textOf(Cue cue, Side side) {
    // Short, so that they fit their line at every text size.
    static const char* const what[] = {"SHOT", "ALERT", "HORN", ""};
    // These tables are indexed by the enums, so their order must match Cue and Side. A Shot from
    // the Left reads "◀ SHOT: LEFT".
    static const char* const arrow[] = {"▲ ", "▶ ", "▼ ", "◀ ", ""};
    static const char* const where[] = {": AHEAD", ": RIGHT", ": BEHIND", ": LEFT", ""};
    return std::string(arrow[side]) + what[cue] + where[side];
}

void Captions::Hear(Cue cue, Vec3 from) {
    Captions* c = Obj.get();
    if (!c || !c->listening()) return;
    if (cue == Horn) {
        const Transform* ear = listener();
        // Without a listener a horn is dropped, because its distance is unknown; other cues still
        // show, without a side.
        if (!ear || glm::length(from - ear->position()) > c->Hornnearby) return;
    }
    const Side side = sideOf(from);
    c->add(cue, side, textOf(cue, side));
}

bool Captions::listening() const {
    if (!Controlsettings::on(Controlsettings::Captions) || !gameObject().activeInHierarchy())
        return false;
    // The final kill's replay and the end panels are not play.
    if (playercontroller::Finalbulletnow) return false;
    const UIcontrol* level = UIcontrol::Obj.get();
    return !level || (!level->IsLevelfail && !level->IsLevelcomplete);
}

void Captions::add(Cue cue, Side side, std::string text) {
    // The same sound again from the same side keeps its one line.
    auto same = std::find_if(heard_.begin(), heard_.end(),
                             [&](const Heard& h) { return h.cue == cue && h.side == side; });
    // Erased and added again, the line becomes the newest and gets its full time back.
    if (same != heard_.end()) heard_.erase(same);
    heard_.push_back({cue, side, std::move(text), Duration});
    // With three boxes, a fourth line pushes out the oldest.
    while (heard_.size() > Lines.size() && !heard_.empty())
        heard_.erase(heard_.begin());
    show();
}

void Captions::followClock() {
    const UIcontrol* level = UIcontrol::Obj.get();
    // Both limits are exclusive: the line comes on below 10 and goes at 0, and also while the
    // resume page is open.
    const bool running = level && !level->Isresumepageopened && level->LevelTimervalue > 0 &&
                         level->LevelTimervalue < 10 && level->Timertext;
    auto clock = std::find_if(heard_.begin(), heard_.end(),
                              [](const Heard& h) { return h.cue == Lastseconds; });
    if (!running) {
        if (clock != heard_.end()) heard_.erase(clock);
        return;
    }
    // Reads as the clock does.
    std::string text = "TIME LEFT " + level->Timertext->text;
    if (clock != heard_.end()) {
        // Changed in place, the line keeps its position; add would move it to the bottom on every
        // frame. Renewing the time each frame stops it from expiring while the clock runs.
        clock->text = std::move(text);
        clock->left = Duration;
    } else {
        add(Lastseconds, Nowhere, std::move(text));
    }
}

void Captions::update() {
    if (!listening()) {
        // Emptied rather than hidden, so old lines don't come back when listening resumes.
        heard_.clear();
        show();
        return;
    }
    for (Heard& h : heard_)
        h.left -= Time::deltaTime();
    std::erase_if(heard_, [](const Heard& h) { return h.left <= 0; });
    followClock();
    show();
}

void Captions::show() {
    // The newest line is the lowest; unused lines above it stay hidden.
    const size_t first = Lines.size() - std::min(Lines.size(), heard_.size());
    // With four boxes and two lines, first is 2: boxes 0 and 1 are hidden and box 2 shows the
    // older line.
    for (size_t i = 0; i < Lines.size(); ++i) {
        GameObject* line = Lines[i].get();
        if (!line) continue;
        const bool used = i >= first;
        line->setActive(used);
        if (!used) continue;
        if (Text* t = line->getComponentInChildren<Text>(true)) t->text = heard_[i - first].text;
    }
}

std::vector<std::string> Captions::shown() const {
    std::vector<std::string> out;
    for (const auto& line : Lines)
        if (line && line->activeSelf())
            if (const Text* t = line->getComponentInChildren<Text>(true)) out.push_back(t->text);
    return out;
}

}  // namespace vantage::game
