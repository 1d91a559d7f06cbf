#pragma once
// The physics system. Each fixed step, after FixedUpdate:
//   1. rigid bodies integrate (gravity, forces, drag, locks; kinematic ones take MovePosition)
//   2. hinge joints place their bodies
//   3. solid colliders of non-kinematic bodies are pushed out of solid colliders (least
//      penetration) and lose the velocity into them, so a body rests on a floor (two bodies a
//      hinge joins do not collide unless it says so)
//   4. trigger pairs are found and OnTriggerExit, then Enter, then Stay are delivered to every
//      component of both objects (and of the rigid body's object when that is another one),
//      disabled components included, from a list buffered after the step: a handler may
//      destroy, disable or move anything. Stay and Exit go to the objects that heard Enter,
//      even when a collider was moved under another body since.
// A pair counts when at least one collider is a trigger and at least one carries a rigid
// body (kinematic or not); two colliders of one body never pair. Stay comes every step while
// they overlap; Exit when they part or stop counting. A collider that is disabled, deactivated
// or destroyed gets no Exit: its pairs are forgotten, so enabling it again gives a new Enter.
// Both sides hear of a contact even when the first side's handler switches its collider off;
// later events of a collider that left are dropped.
//
// Static colliders (no rigid body) live in a tree built once and rebuilt only when enough of
// them changed; each collider watches its transform and reports its moves, so a step costs in
// the moving colliders, not in the thousands of pickups along a track.
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"

namespace rw {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    vec3 point{0};
    vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

struct PhysicsSettings {
    vec3 gravity{0, -9.81f, 0};
    // Whether queries see triggers when they say UseGlobal. Off: a ground probe finds floors,
    // not the trigger volumes laid over them.
    bool queriesHitTriggers = false;
    int contactIterations = 3;
};

// What the broad phase holds, for tests and benchmarks.
struct PhysicsStats {
    size_t colliders = 0;        // registered
    size_t treeItems = 0;        // static colliders in the tree (live)
    size_t looseStatics = 0;     // static colliders outside the tree (new or moved since its build)
    size_t bodies = 0;
    size_t pairs = 0;            // trigger pairs overlapping after the last step
    size_t treeBuilds = 0;
    size_t steps = 0;
};

class Physics : public EngineSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(Engine& engine);
    ~Physics() override;

    void FixedStep(float dt) override;

    // The running engine's physics (created on first use).
    static Physics& Instance();

    // Settings of the running engine's physics.
    static vec3 gravity();
    static void SetGravity(vec3 gravity);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Colliders on layers a and b neither pair nor collide while ignored.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // The nearest collider along the ray within maxDistance. direction need not be unit length.
    // A collider that contains the origin is not hit.
    static bool Raycast(vec3 origin, vec3 direction, RaycastHit* hit, float maxDistance = kInfinity,
                        LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(vec3 origin, vec3 direction, float maxDistance = kInfinity,
                        LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(vec3 origin, vec3 direction, float maxDistance = kInfinity,
                                              LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the sphere / the box (half size, orientation), in no set order.
    static std::vector<Collider*> OverlapSphere(vec3 center, float radius,
                                                LayerMask layerMask = LayerMask::Everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(vec3 center, vec3 halfExtents, quat orientation = quat(1, 0, 0, 0),
                                             LayerMask layerMask = LayerMask::Everything(),
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    PhysicsSettings& settings() { return settings_; }
    PhysicsStats stats() const;
    // Brings cached placements up to date now (queries and steps do it themselves).
    void SyncTransforms();

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;

    struct Record {
        Collider* collider = nullptr;   // nullptr: free slot
        Rigidbody* body = nullptr;
        WorldShape shape;
        Aabb box;
        uint32_t registration = 0;      // changes with each registration of the slot
        int32_t treeIndex = -1;         // in the static tree
        int32_t activeIndex = -1;       // in active_
        int32_t nextOnTransform = -1;   // the next collider on the same transform
        int64_t lastMoved = -1000, prevMoved = -1000;  // steps of the last two moves
        bool trigger = false;
        bool queued = false;            // in moved_
        bool findBody = false;          // re-find the attached body when processed
    };
    enum class EventKind : uint8_t { Exit, Enter, Stay };
    // An overlapping trigger pair, with the body objects that heard its Enter (empty: none
    // besides the collider's own): Stay and Exit go to them even if a collider has changed
    // bodies since, so nobody hears an Exit twice or without its Enter.
    struct Pair {
        uint64_t key;
        Ref<SceneObject> ownerA, ownerB;
        bool fresh;                    // began this step
    };
    struct Event {
        EventKind kind;
        uint32_t a, b;                 // slots
        uint32_t regA, regB;           // their registrations when found
        Ref<Collider> colliderA, colliderB;
        Ref<SceneObject> ownerA, ownerB;
    };

    // Registration, from the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);

    // From the collider watching a transform (the first one registered on it).
    void ColliderMoved(Collider& head);
    void ColliderReparented(Collider& head);
    Collider* WatcherOf(const Transform& t) const;

    // Cached state.
    void Queue(int32_t slot, bool findBody);
    void QueueSubtree(Transform& t);
    void Refresh(int32_t slot);
    Rigidbody* FindBody(const Collider& c) const;
    void SetBody(int32_t slot, Rigidbody* body);
    void AddActive(int32_t slot);
    void RemoveActive(int32_t slot);
    void Prepare();
    void RebuildTree();
    void ForgetPairs(int32_t slot);

    // Step stages.
    void Integrate(float dt);
    void SolveJoints(float dt);
    void ResolveContacts();
    void FindPairs();
    void Deliver();
    bool DeliverTo(Collider& self, SceneObject* owner, Rigidbody* skip, EventKind kind, const Ref<Collider>& other);

    // Queries.
    bool Qualifies(const Record& r, LayerMask mask, QueryTriggerInteraction q) const;
    template <class F> void QueryBox(const Aabb& box, F&& f);
    std::vector<Collider*> Overlapping(const WorldShape& shape, LayerMask mask, QueryTriggerInteraction q);
    bool LayersIgnored(int a, int b) const { return (ignore_[a & 31] >> (b & 31)) & 1u; }

    Engine& engine_;
    PhysicsSettings settings_;
    uint32_t ignore_[32] = {};
    bool anyIgnored_ = false;

    std::vector<Record> records_;
    std::vector<int32_t> freeSlots_;
    uint32_t registrations_ = 0;
    std::vector<int32_t> moved_;
    std::vector<int32_t> active_;     // colliders with a body, and statics outside the tree
    std::vector<std::pair<const Rigidbody*, const Rigidbody*>> hingedPairs_;  // ResolveContacts' scratch
    int sweepAxis_ = 2;
    StaticTree tree_;
    std::vector<WorldShape> treeShapes_;  // of tree_.items(), same order
    size_t looseSinceBuild_ = 0;
    size_t treeBuilds_ = 0;
    int64_t step_ = 0;

    std::vector<Rigidbody*> bodies_;
    std::vector<HingeJoint*> joints_;

    std::vector<Pair> pairs_;         // sorted by key, last step's overlapping pairs
    std::vector<Pair> nextPairs_;     // this step's, while merging
    std::vector<uint64_t> found_;     // this step's keys, while finding
    std::vector<Event> events_;
    std::vector<Ref<Component>> targets_;
    bool delivering_ = false;
};

}  // namespace rw
