#pragma once
// A stand-in for the player: a kinematic body with a box collider and a component that records
// what the pickups and markers ask of it, through the player's small interfaces.
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/player_interfaces.h"

class FakeRunner : public rw::Component,
                   public IEatFood,
                   public IBeauty,
                   public ISlip,
                   public IRoadUpDownMovement,
                   public ILevelRunner {
public:
    std::vector<std::string> calls;
    std::vector<Food> eaten;
    std::vector<Beauty> beauties;
    PathPoints lastPath;
    bool movementJumping = false;

    void DoEat(Food food) override {
        eaten.push_back(food);
        calls.push_back("DoEat");
    }
    void DoBeauty(Beauty beauty) override {
        beauties.push_back(beauty);
        calls.push_back("DoBeauty");
    }
    void DoSlip() override { calls.push_back("DoSlip"); }
    void DoMovePath(const PathPoints& path) override {
        lastPath = path;
        calls.push_back("DoMovePath");
    }
    void DoStop() override { calls.push_back("DoStop"); }
    void DoDancing() override { calls.push_back("DoDancing"); }
    void DoDead(float) override { calls.push_back("DoDead"); }
    void SetMovementJumping(bool jumping) override {
        movementJumping = jumping;
        calls.push_back(jumping ? "SetMovementJumping(true)" : "SetMovementJumping(false)");
    }
};

// A body that carries none of the interfaces (a follower, a prop).
inline rw::SceneObject& MakeBody(rw::Engine& engine, const std::string& name, rw::vec3 position) {
    rw::SceneObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<rw::BoxCollider>().SetSize({0.8f, 1.8f, 0.8f});
    auto& body = o.AddComponent<rw::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    return o;
}

inline FakeRunner& MakeRunner(rw::Engine& engine, rw::vec3 position) {
    return MakeBody(engine, "Player", position).AddComponent<FakeRunner>();
}

// A camera that records what the markers ask of it.
class FakeCamera : public rw::Component, public ILevelCamera {
public:
    std::vector<std::string> calls;
    void StopFollowing() override { calls.push_back("StopFollowing"); }
    void CallRoadDownCamera() override { calls.push_back("CallRoadDownCamera"); }
};
