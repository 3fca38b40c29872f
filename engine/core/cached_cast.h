#pragma once
// CachedCast<T>(p): what dynamic_cast<T*>(p) gives, with the answer remembered per class: whether p's class is a
// T at all, and if it is, where the T sits in it. The paths that ask many objects for a class or an interface
// (GetComponent over an object's components, a handle to an interface, the pointer's ray through a canvas, the
// held collider's handlers every drag frame) then pay a few pointer compares, where dynamic_cast walks the class
// tree comparing type names (a cross-cast to an interface costs hundreds of instructions, yes or no). Within one
// most-derived class the T part is always the same distance from the part p points at, so the distance found by
// the first dynamic_cast holds for every object of that class. Only for a short list of classes: the answers are
// searched in turn.

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace engine {
namespace detail {

// The classes one CachedCast<T, From> has been asked about, published one at a time: readers on any thread
// see only whole answers, and an answer once given never changes. Plain static storage, constant-initialised:
// a thread_local list with a destructor registered itself on its first use on each thread, under the dynamic
// loader's lock, and so waited at start-up for the libraries being opened in the background.
template <class T, class From>
struct CastAnswers {
    struct Answer {
        const std::type_info* type;
        std::ptrdiff_t offset;  // from the part the asked pointer points at to the T part
        bool isT;
    };
    static constexpr int CAPACITY = 48;  // past this many classes the rest are cast every time
    Answer answers[CAPACITY]{};
    std::atomic<int> count{0};
    std::atomic_flag adding;

    const Answer* Find(const std::type_info* type) const {
        const int n = count.load(std::memory_order_acquire);
        for (int i = 0; i < n; ++i)
            if (answers[i].type == type) return &answers[i];
        return nullptr;
    }
    void Add(const std::type_info* type, bool isT, std::ptrdiff_t offset) {
        while (adding.test_and_set(std::memory_order_acquire)) {
        }
        const int n = count.load(std::memory_order_relaxed);
        if (n < CAPACITY && !Find(type)) {
            answers[n] = {type, offset, isT};
            count.store(n + 1, std::memory_order_release);
        }
        adding.clear(std::memory_order_release);
    }
};

}  // namespace detail

template <class T, class From>
T* CachedCast(From* component) {
    static constinit detail::CastAnswers<T, From> cache;
    if (!component) return nullptr;
    const std::type_info* type = &typeid(*component);
    char* const base = reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(component));
    if (const auto* answer = cache.Find(type))
        return answer->isT ? reinterpret_cast<T*>(base + answer->offset) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    cache.Add(type, cast != nullptr, cast ? reinterpret_cast<char*>(cast) - base : 0);
    return cast;
}

}  // namespace engine
