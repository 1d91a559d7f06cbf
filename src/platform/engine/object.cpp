/*
 * Gives each Object an id on construction and withdraws it on destruction, so the holder of an id
 * can find out whether the object still exists. Slots are reused through a free list, and a slot's
 * generation tells its successive objects apart.
 */
#include "platform/engine/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace rw {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default ObjectId finds nothing
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

// Add runs before derived constructors and Remove after derived destructors, so Find also returns
// the object while those are running.
Object::Object() : id_(ObjectRegistry::Add(this)) {}
Object::~Object() { ObjectRegistry::Remove(id_); }

std::string Object::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (name.rfind("rw::", 0) == 0) name.erase(0, 4);
    return name;
}

ObjectId ObjectRegistry::Add(Object* object) {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = object;
    ++t.live;
    return ObjectId{index, t.slots[index].generation};
}

void ObjectRegistry::Remove(ObjectId id) {
    Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& slot = t.slots[id.index];
    // A second Remove with the same id stops here, so a slot is not put on the free list twice.
    if (slot.generation != id.generation || !slot.object) return;
    slot.object = nullptr;
    // Makes old ids stale: after {5, 1} is removed, the slot's next object gets {5, 2} and Find on
    // {5, 1} returns null.
    ++slot.generation;
    t.freeList.push_back(id.index);
    --t.live;
}

Object* ObjectRegistry::Find(ObjectId id) {
    Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return table().live; }

}  // namespace rw
