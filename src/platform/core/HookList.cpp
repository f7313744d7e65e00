#include "platform/core/HookList.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace cs {

bool HookList::before(const Component* a, const Component* b) {
    const SceneObject& oa = *a->object_;
    const SceneObject& ob = *b->object_;
    if (oa.persistent_ != ob.persistent_) return ob.persistent_;
    if (oa.join_order_ != ob.join_order_) return oa.join_order_ < ob.join_order_;
    return a->order_ < b->order_;
}

void HookList::add(Component& component) {
    if (running_ > 0) {
        added_.push_back(&component);
        return;
    }
    members_.insert(std::upper_bound(members_.begin(), members_.end(), &component, before), &component);
}

void HookList::remove(Component& component) {
    if (auto it = std::find(added_.begin(), added_.end(), &component); it != added_.end()) {
        added_.erase(it);
        return;
    }
    // Searched from the back: the newest members (bolts) come and go most.
    auto it = std::find(members_.rbegin(), members_.rend(), &component);
    if (it == members_.rend()) return;
    if (running_ > 0) {
        *it = nullptr;
        holes_ = true;
    } else {
        members_.erase(std::next(it).base());
    }
}

void HookList::reorder() {
    if (running_ > 0)
        unsorted_ = true;  // sorted when the run ends
    else
        std::sort(members_.begin(), members_.end(), before);
}

bool HookList::contains(const Component& component) const {
    return std::find(members_.begin(), members_.end(), &component) != members_.end() ||
           std::find(added_.begin(), added_.end(), &component) != added_.end();
}

void HookList::settle() {
    if (holes_) {
        std::erase(members_, nullptr);
        holes_ = false;
    }
    if (unsorted_) std::sort(members_.begin(), members_.end(), before);
    unsorted_ = false;
    // One at a time into place: a sort would allocate, and a frame adds a few (its bolts).
    for (Component* c : added_) members_.insert(std::upper_bound(members_.begin(), members_.end(), c, before), c);
    added_.clear();
}

}  // namespace cs
