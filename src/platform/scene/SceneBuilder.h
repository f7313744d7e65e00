#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/scene/ObjectSpec.h"

namespace cs {

class Assets;
class Engine;

// Turns object specs into objects that are not yet part of the running world: every object and
// component first, then every field, so that references may point anywhere in what is built.
// Throws AssetError naming the file and JSON place; nothing half-built escapes.
class SceneBuilder : public RefResolver {
public:
    SceneBuilder(Engine& engine, Assets& assets) : engine_(engine), assets_(assets) {}

    // A whole scene file: its root objects in order.
    std::vector<std::shared_ptr<SceneObject>> build(const SceneSpec& scene);
    // One root, for clones: a builder kept between clones keeps its lists' capacity.
    std::shared_ptr<SceneObject> build(const ObjectSpec& root);

    std::shared_ptr<SceneObject> object_at(const std::string& path) override;
    Template template_named(const std::string& name) override;
    Assets& assets() override { return assets_; }

private:
    struct PendingField {
        Component* component;
        const FieldSpec* field;
        SceneObject* context_root;  // nullptr: paths from the scene roots
    };

    void build_roots(std::span<const ObjectSpec* const> roots);
    void clear();
    std::shared_ptr<SceneObject> make(const ObjectSpec& spec, SceneObject* parent);

    Engine& engine_;
    Assets& assets_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<PendingField> pending_;
    std::vector<std::pair<int, SceneObject*>> contexts_;
    SceneObject* context_root_ = nullptr;
};

}  // namespace cs
