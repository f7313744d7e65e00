#include "platform/render/MeshFilter.h"

#include "platform/core/Registry.h"
#include "platform/core/Value.h"

namespace cs {

CS_REGISTER(MeshFilter) {
    cls.field("primitive", &MeshFilter::primitive);
    // A misspelt primitive would leave a target without vertices: refuse it when the file loads.
    FieldInfo& primitive = cls.info().fields.back();
    primitive.check = [](const Value& v) -> std::optional<std::string> {
        if (!v.is_string()) return expect_kind(v, false, "a string");
        if (v.as_string().empty() || Mesh::is_primitive(v.as_string())) return std::nullopt;
        return "unknown primitive \"" + v.as_string() + "\" (expected \"box\", \"plane\" or \"grid\")";
    };
}

}  // namespace cs
