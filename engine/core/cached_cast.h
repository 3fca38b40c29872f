#pragma once
// CachedCast<T>(component): what dynamic_cast<T*>(component) gives, with the answer remembered per class:
// whether the component's class is a T at all, and if it is, where the T sits in it. The paths that ask every
// component of many objects for a class or an interface (GetComponent, the pointer's ray through a canvas, the
// held collider's handlers every drag frame) then pay a few pointer compares, where dynamic_cast walks the class tree comparing
// type names (a cross-cast to an interface costs hundreds of instructions, yes or no). Within one most-derived
// class the T part is always the same distance from the Component part, so the distance found by the first
// dynamic_cast holds for every object of that class. Only for a short list of classes: the answers are searched
// in turn.

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace engine {

template <class T>
T* CachedCast(Component* component) {
    struct Answer {
        const std::type_info* type;
        bool isT;
        std::ptrdiff_t offset;  // from the Component part to the T part
    };
    // One list a thread: a run keeps to one thread, but tests may run engines on others.
    thread_local std::vector<Answer> answers;
    if (!component) return nullptr;
    const std::type_info* type = &typeid(*component);
    char* const base = reinterpret_cast<char*>(component);
    for (const Answer& answer : answers)
        if (answer.type == type) return answer.isT ? reinterpret_cast<T*>(base + answer.offset) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    answers.push_back({type, cast != nullptr, cast ? reinterpret_cast<char*>(cast) - base : 0});
    return cast;
}

}  // namespace engine
