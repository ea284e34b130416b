#include "platform/core/Object.h"

#include <vector>

namespace platform {
namespace {

using object_slots::Slot;

struct Registry {
    Registry() { Publish(); }
    ~Registry() { object_slots::table = {}; }
    // After every change of the slots' storage: Find reads the table inline.
    void Publish() { object_slots::table = {slots.data(), static_cast<std::uint32_t>(slots.size())}; }

    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default id finds nothing
    std::vector<std::uint32_t> free;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    std::uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back({});
        r.Publish();
    }
    Slot& slot = r.slots[index];
    slot.object = this;
    slot.generation += 1;
    id_ = {index, slot.generation};
}

Object::~Object() {
    Registry& r = TheRegistry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    slot.generation += 1;  // every Ref holding the old generation now reads as none
    r.free.push_back(id_.index);
}

}  // namespace platform
