#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <typeindex>

#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace cs {

Component::~Component() {
#ifndef NDEBUG
    // The physics entries, the draw list and the animation stage keep raw pointers to what is
    // enabled: freeing one without on_disable leaves them pointing at freed memory.
    if (enable_called_) {
        std::fprintf(stderr, "%s freed while enabled: its on_disable never ran\n",
                     info_ ? info_->name.c_str() : "a component");
        std::abort();
    }
#endif
}

World& Component::engine() const { return object_->engine(); }

const std::string& Component::class_name() const { return info_->name; }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && object_->live_) object_->component_enabled_changed(*this);
}

bool Component::active_and_enabled() const {
    // An object marked for destruction stops counting at once, though it stays in the tree until
    // the end-of-frame destroys.
    return enabled_ && object_ && object_->active_in_hierarchy() && !object_->destroy_pending();
}

void Component::invoke(std::string_view operation, float delay) { engine().invoke(*this, operation, delay, 0.0f); }

// A first delay of 2 and a period of 0.5 fall due 2, 2.5 and 3 game seconds from now; a period of
// zero or less runs once.
void Component::invoke_repeating(std::string_view operation, float first_delay, float period) {
    engine().invoke(*this, operation, first_delay, period);
}

void Component::cancel_invokes() { engine().cancel_invokes(*this); }

void Component::start_routine(Routine routine) { engine().start_routine(*this, std::move(routine)); }

// Registered classes go by their registered names; anything else by its demangled C++ name.
const char* ref_type_name(const std::type_info& type) {
    if (type == typeid(SceneObject)) return "SceneObject";
    if (const ClassInfo* info = Registry::instance().find(std::type_index(type))) return info->name.c_str();
    // Map entries never move or get erased, so the returned pointer stays valid.
    static std::map<std::type_index, std::string> demangled;
    auto it = demangled.find(type);
    if (it == demangled.end()) {
        int status = 0;
        char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        it = demangled.emplace(type, status == 0 && name ? name : type.name()).first;
        std::free(name);
    }
    return it->second.c_str();
}

}  // namespace cs
