#pragma once
// Ref<T>: a weak, generation-checked handle to an object or component. It reads empty once its
// target has been destroyed, or once a pool has re-issued its target's handles (ReissueHandles).
// Keep Refs across frames, never raw pointers.
//
// Get() and the bool test are the way to ask whether the target is there; operator-> and
// operator* are for a caller that knows it is, and a dead target there is a contract breach.
//
// T may also be an interface that some components implement (a polymorphic class that is not an
// Object): the handle then tracks the component behind it and casts on every Get.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/cached_cast.h"
#include "engine/core/object.h"

namespace engine {

class HandleRemap;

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
            return CachedCast<T>(object);
    }
    T* operator->() const {
        T* target = Get();
        ENGINE_ASSERT_OR(target, "dereferenced a dead Ref (test it or use Get())", nullptr);
        return target;
    }
    T& operator*() const {
        T* target = Get();
        // A reference has no empty value to return early with: a Release build logs and goes on.
        ENGINE_ASSERT_OR(target, "dereferenced a dead Ref (test it or use Get())", *target);
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _slot == o._slot && _generation == o._generation; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

private:
    friend class HandleRemap;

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

// The handles a ReissueHandles call replaced: a component of the re-issued objects moves its own
// Refs into them over with `remap(ref)` (Component::OnHandlesReissued); other Refs stay as they are.
class HandleRemap {
public:
    template <class T>
    void operator()(Ref<T>& ref) const {
        // A handful of entries per pooled object: a scan beats any index.
        for (const Entry& e : _entries)
            if (e.slot == ref._slot && e.old == ref._generation) {
                ref._generation = e.now;
                return;
            }
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) const {
        for (Ref<T>& ref : refs) (*this)(ref);
    }

    void Add(uint32_t slot, uint32_t oldGeneration, uint32_t newGeneration) {
        _entries.push_back({slot, oldGeneration, newGeneration});
    }
    void Clear() { _entries.clear(); }
    bool Empty() const { return _entries.empty(); }

private:
    struct Entry {
        uint32_t slot;
        uint32_t old;
        uint32_t now;
    };
    std::vector<Entry> _entries;
};

}  // namespace engine
