#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Error.h"

namespace cs {

// A checked handle to a scene object or a component. It turns empty when its target is
// destroyed or its scene unloads; using an empty handle throws PlatformError, which stops the
// current step only (a Box2D-style id with a generation, done with the standard weak pointer).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.weak()) {}

    // True while the target lives.
    explicit operator bool() const { return !target_.expired(); }
    bool empty() const { return target_.expired(); }

    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }
    // The target, or nullptr when it is gone; for code that tests before it uses.
    T* get() const { return target_.lock().get(); }
    std::shared_ptr<T> lock() const { return target_.lock(); }
    const std::weak_ptr<T>& weak() const { return target_; }

    void reset() { target_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* checked() const {
        T* p = target_.lock().get();
        if (!p) throw PlatformError(std::string("empty reference to ") + short_name());
        return p;
    }
    static const char* short_name();

    std::weak_ptr<T> target_;
};

class SceneObject;
const char* ref_type_name(const std::type_info& type);

template <class T>
const char* Ref<T>::short_name() {
    return ref_type_name(typeid(T));
}

}  // namespace cs
