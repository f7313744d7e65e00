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
    Template(std::string name, std::shared_ptr<const ObjectSpec> spec) : name_(std::move(name)), spec_(std::move(spec)) {}

    explicit operator bool() const { return spec_ != nullptr; }
    const std::string& name() const { return name_; }
    const ObjectSpec& spec() const;

private:
    std::string name_;
    std::shared_ptr<const ObjectSpec> spec_;
};

}  // namespace cs
