/*
 * Tracks colliders, bodies and hinge joints, and reports overlaps that involve a trigger as Enter,
 * Exit and Stay calls. Each collider owns a slot in records_ that caches its world shape; a change
 * only queues the slot, and Prepare refreshes the queue before the cache is read. Settled static
 * colliders sit in tree_, and the others in active_, never in both. FixedStep moves bodies first,
 * then FindPairs compares the overlaps with those of the step before, and Deliver runs the
 * handlers last, once the shared lists are no longer being walked.
 */
#include "platform/physics/physics.h"

#include <algorithm>

namespace rw {
namespace {

// Carried on tree items so that a query can filter on triggers without loading the record.
constexpr uint32_t kTriggerFlag = 1;
// A static collider that moved in two different steps within this many steps is kept out of
// the tree: it would only be taken out again.
constexpr int64_t kRestlessSteps = 50;

// The smaller slot goes into the high half, so (7, 3) and (3, 7) give the same key and a pair is
// found whichever side comes first.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

Physics::Physics(Engine& engine) : engine_(engine) {}

Physics::~Physics() {
    // Objects normally go before systems; anything still here is let go cleanly.
    for (auto& r : records_) {
        if (!r.collider) continue;
        // The back pointers are cleared so that components outliving the system do not call into
        // it from their own teardown.
        Transform& t = r.collider->transform();
        if (t.observer() == r.collider) t.SetObserver(nullptr);
        r.collider->physics_ = nullptr;
        r.collider->slot_ = -1;
    }
    for (Rigidbody* b : bodies_) {
        b->physics_ = nullptr;
        b->slot_ = -1;
        b->colliders_.clear();
    }
    for (HingeJoint* j : joints_) j->physics_ = nullptr;
}

Physics& Physics::Instance() { return Engine::Current().System<Physics>(); }

PhysicsStats Physics::stats() const {
    PhysicsStats s;
    s.colliders = records_.size() - freeSlots_.size();
    s.treeItems = tree_.size() - tree_.deadCount();
    for (int32_t slot : active_) s.looseStatics += records_[slot].body ? 0 : 1;
    s.bodies = bodies_.size();
    s.pairs = pairs_.size();
    s.treeBuilds = treeBuilds_;
    s.steps = static_cast<size_t>(step_);
    return s;
}

// ---------------------------------------------------------------- registration

void Physics::AddCollider(Collider& c) {
    if (c.physics_) return;
    int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int32_t>(records_.size());
        records_.emplace_back();
    }
    // Taken only after emplace_back, which may move the whole array. A reused slot is reset so
    // nothing of its former collider remains.
    Record& r = records_[slot];
    r = Record{};
    r.collider = &c;
    // Slots are reused, so this number is what tells one stay in a slot from the next when events
    // are delivered.
    r.registration = ++registrations_;
    c.physics_ = this;
    c.slot_ = slot;

    // The first collider on a transform watches it for all of them.
    Transform& t = c.transform();
    // The newcomer is linked in right behind the head, so the observer stays as it is: adding C to
    // the chain A, B gives A, C, B.
    if (Collider* head = WatcherOf(t)) {
        Record& h = records_[head->slot_];
        r.nextOnTransform = h.nextOnTransform;
        h.nextOnTransform = slot;
    } else {
        t.SetObserver(&c);
    }
    Refresh(slot);  // reads the transform, so its next change is reported
    SetBody(slot, FindBody(c));
    // Without a body, SetBody returned early and the collider is in neither list yet. It starts as
    // a loose static and counts towards the next tree build.
    if (r.activeIndex < 0) {
        AddActive(slot);
        ++looseSinceBuild_;
    }
}

void Physics::RemoveCollider(Collider& c) {
    int32_t slot = c.slot_;
    if (c.physics_ != this || slot < 0) return;
    // The pairs are dropped without an Exit event, and before the slot is freed. A new collider in
    // the same slot would otherwise inherit them and get Stay where Enter is due.
    ForgetPairs(slot);
    SetBody(slot, nullptr);
    Record& r = records_[slot];
    if (r.treeIndex >= 0) tree_.Remove(static_cast<uint32_t>(r.treeIndex));
    if (r.activeIndex >= 0) RemoveActive(slot);

    Transform& t = c.transform();
    // A departing head hands the watch to the next collider in the chain; any other member is
    // unlinked from the middle.
    if (t.observer() == &c) {
        t.SetObserver(r.nextOnTransform >= 0 ? records_[r.nextOnTransform].collider : nullptr);
    } else if (Collider* head = WatcherOf(t)) {
        for (int32_t s = head->slot_; s >= 0; s = records_[s].nextOnTransform) {
            if (records_[s].nextOnTransform == slot) {
                records_[s].nextOnTransform = r.nextOnTransform;
                break;
            }
        }
    }
    // Reset only now, because the unlinking above still reads the chain link and the two indices.
    r = Record{};
    freeSlots_.push_back(slot);
    c.physics_ = nullptr;
    c.slot_ = -1;
}

void Physics::ColliderChanged(Collider& c) {
    if (c.physics_ == this && c.slot_ >= 0) Queue(c.slot_, false);
}

void Physics::AddBody(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    b.slot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(&b);
    b.colliders_.clear();
    b.lastPosition_ = b.transform().position();
    // Colliders at or below this object may now have a nearer body. They are only queued here and
    // change over at the next Prepare.
    QueueSubtree(b.transform());
}

void Physics::RemoveBody(Rigidbody& b) {
    if (b.physics_ != this) return;
    int32_t index = b.slot_;
    // The last body fills the gap, so removal does not shift the others. If b is itself the last,
    // its slot_ is overwritten below.
    bodies_[index] = bodies_.back();
    bodies_[index]->slot_ = index;
    bodies_.pop_back();
    // Its colliders turn static now (never pointing at a dead body) and look for an
    // ancestor's body when next processed.
    std::vector<int32_t> colliders;
    colliders.swap(b.colliders_);
    for (int32_t slot : colliders) {
        Record& r = records_[slot];
        // Cleared directly, since the body's list is already emptied and SetBody would search it
        // for each slot.
        r.body = nullptr;
        ++looseSinceBuild_;
        Queue(slot, true);
    }
    b.physics_ = nullptr;
    b.slot_ = -1;
    b.jointDriven_ = false;
}

void Physics::AddJoint(HingeJoint& j) {
    if (j.physics_) return;
    j.physics_ = this;
    j.configured_ = false;
    joints_.push_back(&j);
}

void Physics::RemoveJoint(HingeJoint& j) {
    if (j.physics_ != this) return;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
    j.physics_ = nullptr;
}

// ---------------------------------------------------------------- cached placements

Collider* Physics::WatcherOf(const Transform& t) const {
    TransformObserver* o = t.observer();
    auto* c = o ? dynamic_cast<Collider*>(o) : nullptr;
    return c && c->physics_ == this ? c : nullptr;
}

void Physics::ColliderMoved(Collider& head) {
    for (int32_t s = head.slot_; s >= 0; s = records_[s].nextOnTransform) {
        Record& r = records_[s];
        // Several moves within one step count once. Moves in steps 10, 10 and 14 leave prevMoved
        // at 10 and lastMoved at 14, and it is prevMoved that RebuildTree checks, so one isolated
        // move does not make a collider restless.
        if (r.lastMoved != step_) {
            r.prevMoved = r.lastMoved;
            r.lastMoved = step_;
        }
        Queue(s, false);
    }
}

void Physics::ColliderReparented(Collider& head) {
    for (int32_t s = head.slot_; s >= 0; s = records_[s].nextOnTransform) Queue(s, true);
}

void Physics::Queue(int32_t slot, bool findBody) {
    Record& r = records_[slot];
    // Merged before the early return, so a request to look for the body is not lost when the slot
    // is already queued for a plain move.
    r.findBody = r.findBody || findBody;
    if (r.queued) return;
    r.queued = true;
    moved_.push_back(slot);
}

void Physics::QueueSubtree(Transform& t) {
    if (Collider* head = WatcherOf(t)) ColliderReparented(*head);
    for (Transform* child : t.children()) QueueSubtree(*child);
}

// The nearest registered body wins, beginning with the collider's own object. A body not
// registered here is passed over and the search goes on upwards.
Rigidbody* Physics::FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto& component : t->sceneObject().components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->physics_ == this) return body;
        }
    }
    return nullptr;
}

void Physics::SetBody(int32_t slot, Rigidbody* body) {
    Record& r = records_[slot];
    if (r.body == body) return;
    if (r.body) {
        auto& list = r.body->colliders_;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
    }
    r.body = body;
    if (body) {
        body->colliders_.push_back(slot);
        // The tree holds only colliders without a body, so one that gains a body moves to the
        // active list.
        if (r.treeIndex >= 0) {
            tree_.Remove(static_cast<uint32_t>(r.treeIndex));
            r.treeIndex = -1;
        }
        if (r.activeIndex < 0) AddActive(slot);
    } else {
        ++looseSinceBuild_;  // it stays in the active list until the next build
    }
}

void Physics::Refresh(int32_t slot) {
    Record& r = records_[slot];
    Collider& c = *r.collider;
    r.queued = false;
    // Settled before the tree check below: a new body takes the collider out of the tree itself,
    // and doing both would add it to the active list twice.
    if (r.findBody) {
        r.findBody = false;
        SetBody(slot, FindBody(c));
    }
    r.shape = c.worldShape();
    r.box = r.shape.aabb();
    r.trigger = c.isTrigger_;
    // The tree still holds the old box of this static, so it is taken out and swept with the
    // moving colliders until a rebuild.
    if (!r.body && r.treeIndex >= 0) {
        tree_.Remove(static_cast<uint32_t>(r.treeIndex));
        r.treeIndex = -1;
        AddActive(slot);
        ++looseSinceBuild_;
    }
}

void Physics::AddActive(int32_t slot) {
    records_[slot].activeIndex = static_cast<int32_t>(active_.size());
    active_.push_back(slot);
}

void Physics::RemoveActive(int32_t slot) {
    int32_t index = records_[slot].activeIndex;
    active_[index] = active_.back();
    // When the slot is itself the last entry, this writes its own old index, which the final line
    // then replaces with -1. The order of the two writes matters.
    records_[active_[index]].activeIndex = index;
    active_.pop_back();
    records_[slot].activeIndex = -1;
}

void Physics::SyncTransforms() { Prepare(); }

void Physics::Prepare() {
    // Refresh reads transforms only, so no new moves arrive while this runs.
    for (size_t i = 0; i < moved_.size(); ++i) {
        int32_t slot = moved_[i];
        // moved_ may name a slot whose collider has left, or name one twice after reuse. The
        // queued flag, which Refresh clears, lets such entries pass without effect.
        if (records_[slot].collider && records_[slot].queued) Refresh(slot);
    }
    moved_.clear();
    size_t live = tree_.size() - tree_.deadCount();
    // The limits grow with the tree so that rebuilds stay rare: 1600 live items allow 116 loose
    // statics before a rebuild, and a tree of 400 items allows 164 dead ones.
    if (looseSinceBuild_ > 16 + live / 16 || tree_.deadCount() > 64 + tree_.size() / 4) RebuildTree();
}

void Physics::RebuildTree() {
    std::vector<StaticTree::Item> items;
    items.reserve(tree_.size() - tree_.deadCount() + active_.size());
    for (const auto& item : tree_.items()) {
        if (!(item.flags & StaticTree::kDead)) items.push_back(item);
    }
    for (size_t i = 0; i < active_.size();) {
        int32_t slot = active_[i];
        Record& r = records_[slot];
        // Colliders with a body and restless statics stay active. At step 200, a prevMoved of 150
        // still keeps a static out of the tree, while 149 lets it in.
        if (r.body || r.prevMoved >= step_ - kRestlessSteps) {
            ++i;
            continue;
        }
        items.push_back({r.box, static_cast<uint32_t>(slot), r.trigger ? kTriggerFlag : 0u});
        RemoveActive(slot);  // swaps another into i
    }
    tree_.Build(std::move(items));
    // Positions are read back from the finished tree, not counted while collecting. treeShapes_
    // runs parallel to the items, so both must be filled from the same order.
    const auto& built = tree_.items();
    treeShapes_.resize(built.size());
    for (size_t i = 0; i < built.size(); ++i) {
        records_[built[i].id].treeIndex = static_cast<int32_t>(i);
        treeShapes_[i] = records_[built[i].id].shape;
    }
    // Restless statics left in active_ drop out of the count; enough of them would otherwise ask
    // for a rebuild at every Prepare.
    looseSinceBuild_ = 0;
    ++treeBuilds_;
}

void Physics::ForgetPairs(int32_t slot) {
    auto involves = [slot](const Pair& p) {
        return static_cast<int32_t>(p.key >> 32) == slot || static_cast<int32_t>(p.key & 0xffffffffu) == slot;
    };
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involves), pairs_.end());
}

// ---------------------------------------------------------------- the step

void Physics::FixedStep(float dt) {
    // Raised first, so that moves made during this step, by its handlers and up to the next step
    // all carry one number.
    ++step_;
    Prepare();
    // Bodies on a hinge are placed by it, not integrated.
    for (Rigidbody* b : bodies_) b->jointDriven_ = false;
    // The flags were all cleared just before, so a body whose joint has been disabled since is no
    // longer treated as joint-driven.
    for (HingeJoint* j : joints_) {
        if (!j->enabled()) continue;
        Rigidbody* b = j->GetComponent<Rigidbody>();
        if (b && b->physics_ == this && !b->isKinematic) b->jointDriven_ = true;
    }
    Integrate(dt);
    SolveJoints(dt);
    // Prepare runs again between the stages so that each one works on shapes matching where the
    // one before left the objects.
    Prepare();
    ResolveContacts();
    Prepare();
    FindPairs();
    Deliver();
}

void Physics::FindPairs() {
    found_.clear();
    const size_t n = active_.size();

    // Sweep and prune over the moving colliders (and statics not in the tree) along the axis
    // where they spread most.
    if (n > 1) {
        vec3 lo(INFINITY), hi(-INFINITY);
        for (int32_t slot : active_) {
            // This is twice the centre. The factor is the same for all colliders and does not
            // affect which axis is widest.
            vec3 c = records_[slot].box.min + records_[slot].box.max;
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        vec3 spread = hi - lo;
        int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
        auto key = [&](int32_t slot) { return records_[slot].box.min[axis]; };
        if (axis != sweepAxis_) {
            sweepAxis_ = axis;
            std::sort(active_.begin(), active_.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
        } else {
            // Nearly sorted from the last step: insertion sort, with a way out if it is not.
            size_t work = 0;
            // The budget is eight shifts per collider, or 800 for 100 of them. It is checked
            // between insertions, so active_ is still a complete list when the full sort takes
            // over.
            for (size_t i = 1; i < n && work <= 8 * n; ++i) {
                int32_t v = active_[i];
                float k = key(v);
                size_t j = i;
                while (j > 0 && key(active_[j - 1]) > k) {
                    active_[j] = active_[j - 1];
                    --j;
                    ++work;
                }
                active_[j] = v;
            }
            if (work > 8 * n) {
                std::sort(active_.begin(), active_.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
            }
        }
        // Sorting moved the slots around, and RemoveActive depends on these indices being right.
        for (size_t i = 0; i < n; ++i) records_[active_[i]].activeIndex = static_cast<int32_t>(i);
    }

    auto consider = [&](int32_t a, int32_t b, const WorldShape& sa, const WorldShape& sb) {
        if (!ShapesOverlap(sa, sb)) return;
        // The flag spares the layer lookups as long as no layers are ignored.
        if (anyIgnored_ &&
            LayersIgnored(records_[a].collider->sceneObject().layer(), records_[b].collider->sceneObject().layer())) {
            return;
        }
        found_.push_back(PairKey(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
    };

    for (size_t i = 0; i < n; ++i) {
        const Record& a = records_[active_[i]];
        const float end = a.box.max[sweepAxis_];
        for (size_t j = i + 1; j < n; ++j) {
            const Record& b = records_[active_[j]];
            // The list is ordered by the lower edge, so once one box begins beyond a's end, all
            // the later ones do too.
            if (b.box.min[sweepAxis_] > end) break;
            // Left out are two statics, two colliders of one body, and pairs without a trigger.
            if ((!a.body && !b.body) || a.body == b.body || (!a.trigger && !b.trigger)) continue;
            if (!a.box.Overlaps(b.box)) continue;
            consider(active_[i], active_[j], a.shape, b.shape);
        }
        if (a.body) {
            const int32_t self = active_[i];
            const bool trigger = a.trigger;
            const Aabb box = a.box;
            const WorldShape& shape = a.shape;
            // Static shapes are read in the tree's order, which keeps neighbours together in memory.
            tree_.Query(box, [&](const StaticTree::Item& item, uint32_t index) {
                if (trigger || (item.flags & kTriggerFlag)) {
                    consider(self, static_cast<int32_t>(item.id), shape, treeShapes_[index]);
                }
            });
        }
    }
    // Sorted and unique because the merge below walks this list in step with pairs_, which was
    // built in key order the step before.
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());

    // Last step's pairs against this step's: Exit, then Enter, then Stay.
    events_.clear();
    nextPairs_.clear();
    auto emit = [&](EventKind kind, const Pair& p) {
        uint32_t a = static_cast<uint32_t>(p.key >> 32), b = static_cast<uint32_t>(p.key & 0xffffffffu);
        events_.push_back({kind, a, b, records_[a].registration, records_[b].registration,
                           Ref<Collider>(records_[a].collider), Ref<Collider>(records_[b].collider), p.ownerA,
                           p.ownerB});
    };
    // Null when the body sits on the collider's own object, so that DeliverTo does not call the
    // same components twice.
    auto owner = [&](uint32_t slot) -> SceneObject* {
        const Record& r = records_[slot];
        SceneObject* o = r.body ? &r.body->sceneObject() : nullptr;
        return o == &r.collider->sceneObject() ? nullptr : o;
    };
    size_t i = 0;
    for (uint64_t key : found_) {
        // With old keys 3, 5, 9 and new keys 5, 7: 3 exits, 5 is kept, 7 is new, and 9 exits in
        // the loop after this one. ForgetPairs has already dropped pairs of removed colliders, so
        // emit finds a collider in both records.
        for (; i < pairs_.size() && pairs_[i].key < key; ++i) emit(EventKind::Exit, pairs_[i]);
        if (i < pairs_.size() && pairs_[i].key == key) {
            // The old entry is carried over with its owners, so Exit reaches the object of the
            // body from when the contact began, even if the collider has changed bodies since.
            nextPairs_.push_back(pairs_[i++]);
            nextPairs_.back().fresh = false;
        } else {
            uint32_t a = static_cast<uint32_t>(key >> 32), b = static_cast<uint32_t>(key & 0xffffffffu);
            nextPairs_.push_back({key, Ref<SceneObject>(owner(a)), Ref<SceneObject>(owner(b)), true});
        }
    }
    for (; i < pairs_.size(); ++i) emit(EventKind::Exit, pairs_[i]);
    for (const Pair& p : nextPairs_) {
        if (p.fresh) emit(EventKind::Enter, p);
    }
    for (const Pair& p : nextPairs_) {
        if (!p.fresh) emit(EventKind::Stay, p);
    }
    pairs_.swap(nextPairs_);
}

void Physics::Deliver() {
    if (events_.empty()) return;
    std::vector<Event> events;
    // Handlers can call back into Physics, so the loop walks a list of its own that they cannot
    // change.
    events.swap(events_);
    // A collider that left since the step (disabled, deactivated, destroyed) hears nothing more.
    auto current = [&](uint32_t slot, uint32_t registration, const Ref<Collider>& ref) -> Collider* {
        Collider* c = ref.Get();
        // The registration is compared as well, because a collider that left and came back may
        // hold the same slot again.
        bool same = c && slot < records_.size() && records_[slot].collider == c && records_[slot].registration == registration;
        return same ? c : nullptr;
    };
    // The body being delivered for is skipped (it has no hooks); its pointer is only read
    // while its collider is registered.
    auto bodyOf = [&](const Collider& c) { return c.physics_ == this ? records_[c.slot_].body : nullptr; };
    for (const Event& e : events) {
        Collider* a = current(e.a, e.regA, e.colliderA);
        Collider* b = a ? current(e.b, e.regB, e.colliderB) : nullptr;
        if (!b) continue;
        Rigidbody* bodyB = records_[e.b].body;
        // False means that no handler was there to run, so b and bodyB are still as read above.
        // After handlers have run, both colliders are fetched anew.
        if (!DeliverTo(*a, e.ownerA.Get(), records_[e.a].body, e.kind, e.colliderB)) {
            DeliverTo(*b, e.ownerB.Get(), bodyB, e.kind, e.colliderA);
            continue;
        }
        // Handlers ran: both sides may have changed. The other side still hears of the contact.
        a = e.colliderA.Get();
        b = e.colliderB.Get();
        if (!a || !b) continue;
        DeliverTo(*b, e.ownerB.Get(), bodyOf(*b), e.kind, e.colliderA);
    }
    events.clear();
    if (events_.empty()) events_.swap(events);  // keep the capacity
}

// Calls the hook on every component of self's object and of owner (the object of the body it
// had when the contact began, if another one), but for self and skip (which have none). False
// when there was nobody to call.
bool Physics::DeliverTo(Collider& self, SceneObject* owner, Rigidbody* skip, EventKind kind,
                        const Ref<Collider>& other) {
    SceneObject* objects[2] = {&self.sceneObject(), owner};
    // Snapshot first: a handler may add or destroy components.
    size_t begin = targets_.size();
    for (SceneObject* o : objects) {
        if (!o) continue;
        for (auto& c : o->components()) {
            if (c.get() != &self && c.get() != skip) targets_.emplace_back(c.get());
        }
    }
    // targets_ works as a stack: a delivery started from inside a handler appends beyond this
    // point and trims back to its own start, leaving this range intact.
    size_t end = targets_.size();
    for (size_t i = begin; i < end; ++i) {
        // Fetched anew on each round, since an earlier handler may have destroyed the component or
        // the other collider, and targets_ may have been moved by growing.
        Component* c = targets_[i].Get();
        Collider* o = other.Get();
        if (!c || !o) continue;
        switch (kind) {
            case EventKind::Enter: Engine::SafeCall("OnTriggerEnter", c, [&] { c->OnTriggerEnter(*o); }); break;
            case EventKind::Stay: Engine::SafeCall("OnTriggerStay", c, [&] { c->OnTriggerStay(*o); }); break;
            case EventKind::Exit: Engine::SafeCall("OnTriggerExit", c, [&] { c->OnTriggerExit(*o); }); break;
        }
    }
    targets_.resize(begin);
    return end > begin;
}

}  // namespace rw
