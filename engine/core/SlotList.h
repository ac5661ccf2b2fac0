#pragma once
#include <vector>

namespace vantage {

// A member's place in a SlotList (-1 while out of it).
struct ListSlot {
    int at = -1;
};

// A system's list of members (T has `ListSlot& listSlot()`) that join and
// leave in O(1): a leaver leaves a hole, closed in order when the list is
// next walked, so a thousand characters coming and going cost no scans.
template <typename T>
class SlotList {
public:
    void add(T& item) {
        ListSlot& s = item.listSlot();
        if (s.at >= 0) return;
        s.at = int(items_.size());
        items_.push_back(&item);
    }
    void remove(T& item) {
        ListSlot& s = item.listSlot();
        if (s.at < 0 || size_t(s.at) >= items_.size() || items_[size_t(s.at)] != &item) return;
        items_[size_t(s.at)] = nullptr;
        s.at = -1;
        holes_ = true;
    }
    // Visits, in order, the members there when the walk began that are
    // still there when their turn comes (a visit may switch others off).
    template <typename Visit>
    void forEach(Visit&& visit) {
        close();
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* t = items_[i]) visit(*t);
        close();
    }
    // Every member, holes left out.
    std::vector<T*> members() const {
        std::vector<T*> out;
        for (T* t : items_)
            if (t) out.push_back(t);
        return out;
    }

private:
    void close() {
        if (!holes_) return;
        holes_ = false;
        size_t to = 0;
        for (T* t : items_)
            if (t) {
                t->listSlot().at = int(to);
                items_[to++] = t;
            }
        items_.resize(to);
    }

    std::vector<T*> items_;
    bool holes_ = false;
};

}  // namespace vantage
