#pragma once
// Delayed calls by name (Component::Invoke and friends), run by the engine in frame step 6.
//
// A call is due once the time of the frames after the one it was made in adds up to its delay
// (game time, or real time for InvokeRealtime); a delay of 0 made before step 6 runs in the same
// frame. InvokeRepeating then calls every `rate` seconds, at most once a frame. Calls belong to
// their component: they still run while it is disabled, and end when it is destroyed or its object
// is destroyed or deactivated. A call that throws is logged; the others go on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace rw {

class Engine;

class InvokeScheduler {
public:
    explicit InvokeScheduler(Engine& engine);
    ~InvokeScheduler();
    InvokeScheduler(const InvokeScheduler&) = delete;
    InvokeScheduler& operator=(const InvokeScheduler&) = delete;

    // rate <= 0: one call.
    void Schedule(Component& owner, std::string name, float delay, float rate, bool realTime,
                  std::function<void()> call);
    // name == nullptr: every call of the owner.
    void Cancel(const Component& owner, const std::string* name);
    bool IsInvoking(const Component& owner, const std::string& name) const;
    // Ends the calls of every component on this object (destroyed or deactivated).
    void CancelAllOf(const SceneObject& object);

    // Frame step 6.
    void RunDue();
    size_t pendingCount() const;

private:
    struct Entry;
    void Remove(Entry& entry);
    void Compact();

    Engine& engine_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int walking_ = 0;
    bool holes_ = false;
    // Pending calls per object, so destroying objects that have none costs no walk.
    std::unordered_map<const SceneObject*, uint32_t> perObject_;
};

}  // namespace rw
