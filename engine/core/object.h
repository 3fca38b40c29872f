#pragma once
// Base of everything a Ref<T> can point at: game objects and components.
// Each live object owns one slot of the handle table; the slot's generation advances when the
// object dies or its handles are re-issued, so stale handles read empty instead of reaching a new
// occupant.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;

namespace detail {

struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The handle table is shared by every engine in the process (tests make several in a row). It is
// emptied when the last engine goes and no object is left (ForgetHandleTable).
inline std::vector<HandleSlot> handleSlots;
inline std::vector<uint32_t> freeHandleSlots;
// First generation of a slot made after the table was emptied: above every generation handed out
// before, so a Ref kept in static state across runs can never reach a new object.
inline uint32_t firstGeneration = 1;

inline Object* Resolve(uint32_t slot, uint32_t generation) {
    if (slot >= handleSlots.size()) return nullptr;
    const HandleSlot& s = handleSlots[slot];
    return s.generation == generation ? s.object : nullptr;
}

// Objects holding a slot now.
inline size_t LiveHandleCount() { return handleSlots.size() - freeHandleSlots.size(); }
// Empties the table when no object holds a slot; returns whether it did.
bool ForgetHandleTable();

}  // namespace detail

class Object {
public:
    Object();
    // A copy is a new object with a slot of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint32_t HandleSlotIndex() const { return _slot; }
    uint32_t HandleGeneration() const { return _generation; }
    // True once Destroy has been called; the object still exists until the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

private:
    friend class World;
    void Register();
    // Advances the slot's generation and takes the new one: every handle made before reads empty.
    void ReissueHandle();

    uint32_t _slot = 0;
    uint32_t _generation = 0;
    bool _destroyPending = false;
};

}  // namespace engine
