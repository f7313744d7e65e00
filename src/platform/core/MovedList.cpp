#include "platform/core/MovedList.h"

#include "platform/core/SceneObject.h"

namespace cs {

void MovedList::push(SceneObject& object) {
    // Still listed where no reader has been yet: once is enough.
    if (object.moved_epoch_ == epoch_ && object.moved_index_ >= passed_) return;
    object.moved_epoch_ = epoch_;
    object.moved_index_ = objects_.size();
    objects_.push_back(object.weak_from_this());
}

void MovedList::clear() {
    cleared_size_ = objects_.size();
    objects_.clear();
    passed_ = 0;
    ++epoch_;
}

}  // namespace cs
