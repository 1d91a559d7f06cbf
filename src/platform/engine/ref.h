#pragma once
// Ref<T>: a weak handle to a scene object, a component or an interface a component implements.
// It reads as empty once the object is destroyed; it never dangles.
#include <cstddef>
#include <type_traits>

#include "platform/engine/object.h"

namespace rw {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointer) : pointer_(pointer) {
        if (!pointer) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            id_ = pointer->Id();
        } else {
            // An interface: find the object that implements it.
            const Object* object = dynamic_cast<const Object*>(pointer);
            if (object) id_ = object->Id(); else pointer_ = nullptr;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return pointer_ && ObjectRegistry::Alive(id_) ? pointer_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    T* pointer_ = nullptr;
    ObjectId id_;
};

}  // namespace rw
