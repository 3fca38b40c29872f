#pragma once
// CachedCast<T>(component): what dynamic_cast<T*>(component) gives, with whether the component's class is
// a T at all remembered per class. The paths that ask every component of many objects for an interface or
// two (the pointer's ray through a canvas, the held collider's handlers every drag frame) then pay a few
// pointer compares for the usual "no", where a failing dynamic_cast walks the class tree comparing type
// names as text. Only for a short list of classes: the answers are searched in turn.

#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace engine {

template <class T>
T* CachedCast(Component* component) {
    struct Answer {
        const std::type_info* type;
        bool isT;
    };
    // One list a thread: a run keeps to one thread, but tests may run engines on others.
    thread_local std::vector<Answer> answers;
    if (!component) return nullptr;
    const std::type_info* type = &typeid(*component);
    for (const Answer& answer : answers)
        if (answer.type == type) return answer.isT ? dynamic_cast<T*>(component) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    answers.push_back({type, cast != nullptr});
    return cast;
}

}  // namespace engine
