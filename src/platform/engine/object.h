#pragma once
// Base of everything a Ref can point at: scene objects and components.
#include <cstdint>
#include <string>

namespace rw {

// Index into the object table plus the generation of that slot; a stale id finds nothing.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // Demangled class name, for log lines.
    std::string TypeName() const;

private:
    ObjectId id_;
};

// Process-wide slot table. Main thread only.
class ObjectRegistry {
public:
    static ObjectId Add(Object* object);
    static void Remove(ObjectId id);
    static Object* Find(ObjectId id);
    static bool Alive(ObjectId id) { return Find(id) != nullptr; }
    static size_t LiveCount();
};

}  // namespace rw
