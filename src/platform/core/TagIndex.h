#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class SceneObject;

// The live objects of each tag, in the order they joined the running world, so that looking up
// a tag costs the objects that carry it, not a walk of the whole scene every frame. Objects keep
// it up to date as they join or leave the world or change tag. The default tag is not indexed.
class TagIndex {
public:
    static constexpr std::string_view untagged = "Untagged";

    void add(std::string_view tag, SceneObject& object) {
        if (tag == untagged) return;
        auto it = by_tag_.find(tag);
        if (it == by_tag_.end()) it = by_tag_.emplace(std::string(tag), std::vector<SceneObject*>{}).first;
        it->second.push_back(&object);
    }
    void remove(std::string_view tag, SceneObject& object) {
        if (const auto it = by_tag_.find(tag); it != by_tag_.end()) std::erase(it->second, &object);
    }
    // Null when no live object carries the tag.
    const std::vector<SceneObject*>* find(std::string_view tag) const {
        const auto it = by_tag_.find(tag);
        return it == by_tag_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, std::vector<SceneObject*>, std::less<>> by_tag_;
};

}  // namespace cs
