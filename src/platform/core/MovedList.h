#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace cs {

class SceneObject;

// Dirty Flag, pushed: scene objects whose world pose changed (or that just joined the running
// world) since the list was last cleared, so that physics and the renderer update what moved
// instead of walking the scene. An object is listed once until a reader has passed it; readers
// keep their own cursor. The engine clears the list at the end of every frame, after its readers
// had their turn; a reader that had read the whole list before the clear goes on from the new
// one, and a reader that missed some of it is told so and must look at everything it keeps.
class MovedList {
public:
    struct Cursor {
        std::uint64_t epoch = 0;
        std::size_t next = 0;
    };

    MovedList() { objects_.reserve(256); }

    void push(SceneObject& object);

    // Calls `visit(SceneObject&)` for every object listed since `cursor` (destroyed ones are
    // skipped) and moves the cursor past them. False, visiting nothing, when the cursor is from
    // before the last clear.
    template <class Visit>
    bool drain(Cursor& cursor, Visit&& visit) {
        if (cursor.epoch != epoch_) {
            // A new cursor (epoch 0) has read nothing.
            const bool read_all = cursor.epoch != 0 && cursor.epoch + 1 == epoch_ && cursor.next == cleared_size_;
            cursor.epoch = epoch_;
            if (!read_all) {
                cursor.next = objects_.size();
                passed_ = std::max(passed_, cursor.next);
                return false;
            }
            cursor.next = 0;
        }
        // Objects visited may move others (a body written back): those are visited too.
        while (cursor.next < objects_.size()) {
            const std::size_t i = cursor.next++;
            passed_ = std::max(passed_, cursor.next);
            if (auto o = objects_[i].lock()) visit(*o);
        }
        return true;
    }

    void clear();
    std::uint64_t epoch() const { return epoch_; }
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<std::weak_ptr<SceneObject>> objects_;
    std::uint64_t epoch_ = 1;
    std::size_t passed_ = 0;        // the furthest any reader has read
    std::size_t cleared_size_ = 0;  // how long the list was when last cleared
};

}  // namespace cs
