#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace cs {

class ClassInfo;
struct FieldInfo;

// A checked, ready-to-build description of an object tree, read from a scene or template file.
// Paths in `where` name the file and the JSON place, for errors found while building.
struct FieldSpec {
    const FieldInfo* field = nullptr;
    Value value;
    int context = 0;  // 0: paths are from the scene roots; otherwise from the template root with this id
    std::string where;
};

struct ComponentSpec {
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    std::vector<FieldSpec> fields;
    std::string where;
};

struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
    int context_id = 0;  // nonzero on the root of a template: its fields' paths start here
    std::string where;
    std::size_t objects = 1;  // in this tree, this object included
    int levels = 1;           // of objects from this one down, this one included
};

// What one scene or template may hold, templates counted in: a file whose templates multiply
// past this is refused before it fills the memory, and building stays within the stack.
inline constexpr std::size_t kMaxObjectsPerScene = 100000;
inline constexpr int kMaxObjectLevels = 64;

// A scene file: its root objects in order.
struct SceneSpec {
    std::string name;
    std::string file;
    std::vector<ObjectSpec> roots;
};

}  // namespace cs
