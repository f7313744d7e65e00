#pragma once

#include <memory>
#include <string>

namespace cs {

struct ObjectSpec;

// A stored object tree that can be cloned into the scene (assets/templates/NAME.json).
// Cheap to copy; empty until a scene file or a resource lookup sets it.
class Template {
public:
    Template() = default;
    Template(std::string name, std::shared_ptr<const ObjectSpec> object);

    explicit operator bool() const { return named_ && named_->object; }
    const std::string& name() const;
    const ObjectSpec& spec() const;

private:
    // The name travels with the object it describes: a copy (a field set from a kept template,
    // as every bolt's impact is) costs a reference count, never a string.
    struct Named {
        std::string name;
        std::shared_ptr<const ObjectSpec> object;
    };
    std::shared_ptr<const Named> named_;
};

}  // namespace cs
