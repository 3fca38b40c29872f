#pragma once
// CachedCast<T>(p): what dynamic_cast<T*>(p) gives, with the answer remembered per class: whether p's class is a
// T at all, and if it is, where the T sits in it. The paths that ask many objects for a class or an interface
// (GetComponent over an object's components, a handle to an interface, the pointer's ray through a canvas, the
// held collider's handlers every drag frame) then pay a few pointer compares, where dynamic_cast walks the class
// tree comparing type names (a cross-cast to an interface costs hundreds of instructions, yes or no). Within one
// most-derived class the T part is always the same distance from the part p points at, so the distance found by
// the first dynamic_cast holds for every object of that class. Only for a short list of classes: the answers are
// searched in turn.

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

template <class T, class From>
T* CachedCast(From* component) {
    struct Answer {
        const std::type_info* type;
        bool isT;
        std::ptrdiff_t offset;  // from the part `component` points at to the T part
    };
    // One list a thread: a run keeps to one thread, but tests may run engines on others.
    thread_local std::vector<Answer> answers;
    if (!component) return nullptr;
    const std::type_info* type = &typeid(*component);
    char* const base = reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(component));
    for (const Answer& answer : answers)
        if (answer.type == type) return answer.isT ? reinterpret_cast<T*>(base + answer.offset) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    answers.push_back({type, cast != nullptr, cast ? reinterpret_cast<char*>(cast) - base : 0});
    return cast;
}

}  // namespace engine
