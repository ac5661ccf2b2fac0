/*
 * Builds a tween's settings from a list of named, loosely typed values. hash starts from the
 * defaults and hands each pair to readOne, which picks the field by name and a reader to suit it.
 * A reader writes its field only when the value is of a kind it takes, so a bad entry is logged
 * and skipped while the rest still apply. applyAxes lays the resulting vector and axes over a
 * base.
 */
#include "engine/tween/TweenParams.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace vantage {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool readFloat(const TweenArg& a, float& out) {
    if (const double* d = a.number()) {
        out = float(*d);
        return true;
    }
    return false;
}

bool readOptional(const TweenArg& a, std::optional<float>& out) {
    float v = 0;
    if (!readFloat(a, v)) return false;
    out = v;
    return true;
}

bool readBool(const TweenArg& a, bool& out) {
    if (const bool* b = a.flag()) {
        out = *b;
        return true;
    }
    return false;
}

bool readEase(const TweenArg& a, Ease& out) {
    if (const Ease* e = a.ease()) {
        out = *e;
        return true;
    }
    // A name is accepted in place of the enum value; an unknown one fails like a value of the
    // wrong kind.
    const std::string* s = a.text();
    return s && easeFromName(*s, out);
}

bool readLoop(const TweenArg& a, LoopType& out) {
    if (const LoopType* l = a.loop()) {
        out = *l;
        return true;
    }
    const std::string* s = a.text();
    return s && loopTypeFromName(*s, out);
}

bool readText(const TweenArg& a, std::string& out) {
    if (const std::string* s = a.text()) {
        out = *s;
        return true;
    }
    return false;
}

bool readObject(const TweenArg& a, Ref<GameObject>& out) {
    if (const Ref<GameObject>* r = a.object()) {
        out = *r;
        return true;
    }
    return false;
}

bool readVector(const TweenArg& a, std::optional<Vec3>& out) {
    if (const Vec3* v = a.vector()) {
        out = *v;
        return true;
    }
    return false;
}

bool readOne(TweenParams& p, const std::string& key, const TweenArg& a, bool& known) {
    // Assumed true and cleared only at the end, so that a false result still tells the caller
    // whether the name or the value was at fault.
    known = true;
    if (key == "x") return readOptional(a, p.x);
    if (key == "y") return readOptional(a, p.y);
    if (key == "z") return readOptional(a, p.z);
    // Three names fill one field, so the last valid one in the list wins.
    if (key == "scale" || key == "position" || key == "amount") return readVector(a, p.vector);
    if (key == "time") return readFloat(a, p.time);
    if (key == "delay") return readFloat(a, p.delay);
    if (key == "islocal") return readBool(a, p.isLocal);
    if (key == "easetype") return readEase(a, p.easeType);
    if (key == "looptype") return readLoop(a, p.loopType);
    if (key == "from") return readFloat(a, p.from);
    if (key == "to") return readFloat(a, p.to);
    if (key == "ignoretimescale") return readBool(a, p.ignoreTimeScale);
    if (key == "onupdate") return readText(a, p.onUpdate);
    if (key == "onupdatetarget") return readObject(a, p.onUpdateTarget);
    if (key == "oncomplete") return readText(a, p.onComplete);
    if (key == "oncompletetarget") return readObject(a, p.onCompleteTarget);
    known = false;
    return false;
}

}  // namespace

TweenParams TweenParams::hash(std::initializer_list<std::pair<std::string_view, TweenArg>> args) {
    TweenParams p;
    for (const auto& [name, value] : args) {
        bool known = false;
        // Lowered here because readOne compares with lower-case names; "easeType" and "easetype"
        // are thus the same key.
        if (readOne(p, lower(name), value, known)) continue;
        if (known)
            Log::error("tween parameter '", name, "' has a value of the wrong kind; ignored");
        else
            Log::error("unknown tween parameter '", name, "'; ignored");
    }
    return p;
}

Vec3 TweenParams::applyAxes(Vec3 base) const {
    // The vector goes first so that single axes override it: base (1, 2, 3) with vector (5, 5, 5)
    // and y = 0 gives (5, 0, 5), and without the vector (1, 0, 3).
    if (vector) base = *vector;
    if (x) base.x = *x;
    if (y) base.y = *y;
    if (z) base.z = *z;
    return base;
}

}  // namespace vantage
