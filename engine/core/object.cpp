/*
 * Gives each Object a table slot on construction and frees it on destruction. The slot freed last
 * is reused first, and its raised generation makes handles to the former occupant fail the
 * comparison in Resolve.
 */
#include "engine/core/object.h"

#include <algorithm>

namespace engine {

namespace detail {

bool ForgetHandleTable() {
    if (LiveHandleCount() != 0) return false;
    // Freed slots keep their generations, so they count here too: with slots at 3 and 7, new ones
    // start at 8.
    uint32_t highest = firstGeneration;
    for (const HandleSlot& s : handleSlots) highest = std::max(highest, s.generation);
    firstGeneration = highest + 1;
    handleSlots.clear();
    handleSlots.shrink_to_fit();
    freeHandleSlots.clear();
    freeHandleSlots.shrink_to_fit();
    return true;
}

}  // namespace detail

Object::Object() { Register(); }

Object::Object(const Object&) { Register(); }

void Object::Register() {
    using namespace detail;
    if (!freeHandleSlots.empty()) {
        _slot = freeHandleSlots.back();
        freeHandleSlots.pop_back();
    } else {
        _slot = static_cast<uint32_t>(handleSlots.size());
        handleSlots.push_back({nullptr, firstGeneration});
    }
    handleSlots[_slot].object = this;
    _generation = handleSlots[_slot].generation;
}

void Object::ReissueHandle() { _generation = ++detail::handleSlots[_slot].generation; }

Object::~Object() {
    using namespace detail;
    HandleSlot& s = handleSlots[_slot];
    s.object = nullptr;
    ++s.generation;
    freeHandleSlots.push_back(_slot);
}

}  // namespace engine
