#pragma once
// The horizontal bar over water, in track order: the entry marker announces it, the start
// marker puts her hands on it, the bar breaks into its fragments when she hangs too heavy, the
// end marker lets her go.
#include <vector>

#include "core/game_helper.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

class HorizontalBarFragHide : public rw::Component {
public:
    rw::Ref<rw::Rigidbody> body;       // kinematic until the bar breaks
    std::vector<rw::Ref<rw::MeshRenderer>> meshes;  // what fades
    void DoHide();

private:
    rw::Routine HideRoutine();
};

class HorizontalBarController : public rw::Component, public IHorizontalBar {
public:
    rw::Ref<rw::Collider> collider;
    std::vector<rw::Ref<HorizontalBarFragHide>> frags;  // in drop order

    bool IsBreck() const { return isBreck; }
    void DoBreak() override;

private:
    rw::Routine BreakRoutine();
    bool isBreck = false;
};

class EnterHorizontalBarCollider : public rw::Component {
public:
    rw::Ref<HorizontalBarController> controller;
    rw::Ref<rw::SceneObject> revivePoint;
    void OnTriggerEnter(rw::Collider& other) override;
};

class HorizontalBarStartCollider : public rw::Component {
public:
    void OnTriggerEnter(rw::Collider& other) override;
};

class HorizontalBarEndCollider : public rw::Component {
public:
    void OnTriggerEnter(rw::Collider& other) override;
};
