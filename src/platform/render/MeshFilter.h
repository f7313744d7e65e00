#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

namespace cs {

// Holds the mesh its object's MeshRenderer draws, instead of the renderer's primitive shape.
// A scene gives it a primitive ("box", "plane", "grid") by name; code fills or rebuilds it freely.
class MeshFilter : public Component {
public:
    // The primitive the mesh starts as; empty: an empty mesh.
    std::string primitive;

    // Made on first use (as `primitive`); the holder owns it for its lifetime.
    Mesh& mesh() {
        if (!mesh_) mesh_ = std::make_shared<Mesh>(primitive.empty() ? Mesh{} : Mesh::primitive(primitive));
        return *mesh_;
    }
    const Mesh* mesh_or_null() const { return mesh_.get(); }
    // A handle that turns empty when this holder goes.
    Ref<Mesh> mesh_ref() {
        mesh();
        return Ref<Mesh>(mesh_);
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace cs
