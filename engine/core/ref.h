#pragma once
// Ref<T>: a weak, generation-checked handle to an object or component. It reads empty once its
// target has been destroyed. Keep Refs across frames, never raw pointers.
// T may also be an interface that some components implement (a polymorphic class that is not an
// Object): the handle then tracks the component behind it and casts on every Get.

#include <cstdint>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, a raw pointer becomes a handle
        const Object* object = AsObject(target);
        if (object) {
            _slot = object->HandleSlotIndex();
            _generation = object->HandleGeneration();
        }
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it is destroyed.
    T* Get() const {
        Object* object = detail::Resolve(_slot, _generation);
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(object);
        else
            return dynamic_cast<T*>(object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _slot == o._slot && _generation == o._generation; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

private:
    static const Object* AsObject(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return target;
        else
            return dynamic_cast<const Object*>(target);
    }

    uint32_t _slot = UINT32_MAX;
    uint32_t _generation = 0;
};

// Ref<Base> to Ref<Derived>: empty when the target is gone or is not a Derived.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
