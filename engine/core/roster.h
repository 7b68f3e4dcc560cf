#pragma once
// A roster: the components of one kind that are in play now, kept by the components
// themselves (they join when shown and leave when hidden or destroyed), so a system
// that needs them all each frame reads a list instead of walking every scene.
//
// The roster spans every engine of the process; a reader keeps to the scenes it
// draws. A member class `T` declares `friend class Roster<T>;` and an
// `int rosterSlot_ = -1;` (its place in the list, -1 while not in it).

#include <cstdint>
#include <vector>

namespace hh {

template <class T>
class Roster {
public:
    // In the order they joined, except that leaving moves the last member into the
    // leaver's place (ordered rosters keep their order instead: see below).
    static const std::vector<T*>& Members() { return List(); }
    // Counts joins and leaves, so a reader can tell the roster did not change.
    static uint64_t Changes() { return changes_; }

    static void Join(T& c) {
        if (c.rosterSlot_ >= 0) return;
        std::vector<T*>& v = List();
        c.rosterSlot_ = static_cast<int>(v.size());
        v.push_back(&c);
        ++changes_;
    }
    // `keepOrder`: the members after the leaver move up one place, so the roster
    // stays in joining order (for the few members of which the first one counts).
    static void Leave(T& c, bool keepOrder = false) {
        if (c.rosterSlot_ < 0) return;
        std::vector<T*>& v = List();
        const size_t slot = static_cast<size_t>(c.rosterSlot_);
        if (keepOrder) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(slot));
            for (size_t i = slot; i < v.size(); ++i) v[i]->rosterSlot_ = static_cast<int>(i);
        } else {
            v[slot] = v.back();
            v[slot]->rosterSlot_ = static_cast<int>(slot);
            v.pop_back();
        }
        c.rosterSlot_ = -1;
        ++changes_;
    }

private:
    // Never destroyed: a component destroyed while the program exits may still leave.
    static std::vector<T*>& List() {
        static auto* list = new std::vector<T*>();
        return *list;
    }
    static inline uint64_t changes_ = 0;
};

}  // namespace hh
