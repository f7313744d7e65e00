#include "platform/render/MeshFilter.h"

#include "platform/core/Registry.h"

namespace cs {

CS_REGISTER(MeshFilter) { (void)cls; }

}  // namespace cs
