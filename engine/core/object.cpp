#include "engine/core/object.h"

namespace engine {

Object::Object() { Register(); }

Object::Object(const Object&) { Register(); }

void Object::Register() {
    using namespace detail;
    if (!freeHandleSlots.empty()) {
        _slot = freeHandleSlots.back();
        freeHandleSlots.pop_back();
    } else {
        _slot = static_cast<uint32_t>(handleSlots.size());
        handleSlots.emplace_back();
    }
    handleSlots[_slot].object = this;
    _generation = handleSlots[_slot].generation;
}

Object::~Object() {
    using namespace detail;
    HandleSlot& s = handleSlots[_slot];
    s.object = nullptr;
    ++s.generation;
    freeHandleSlots.push_back(_slot);
}

}  // namespace engine
