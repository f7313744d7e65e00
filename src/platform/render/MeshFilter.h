#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace cs {

// Holds the mesh its object's MeshRenderer draws, instead of the renderer's primitive shape.
class MeshFilter : public Component {
public:
    // Made on first use; the holder owns it for its lifetime.
    Mesh& mesh() {
        if (!mesh_) mesh_ = std::make_unique<Mesh>();
        return *mesh_;
    }
    const Mesh* mesh_or_null() const { return mesh_.get(); }

private:
    std::unique_ptr<Mesh> mesh_;
};

}  // namespace cs
