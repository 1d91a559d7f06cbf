#pragma once
// HeavyWall: a wall with a number that she pushes ahead of her. Every timeBetweenDecrease the
// push takes decreasedWeight off her weight and off the number; at 0 the wall bursts, below 0
// of her own weight she dies. WallGroup sets the numbers of walls that stand side by side;
// PlayerPushWall is the player's side of it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/physics/collider.h"
#include "platform/render/world_text.h"

class PlayerController;
class PlayerSkin;

class PlayerPushWall : public rw::Component {
public:
    rw::Ref<PlayerController> playerController;
    rw::Ref<PlayerSkin> skin;

    bool IsPushing() const { return isPushing; }
    void DoPush();
    void FinishPush();
    void DoDead();
    // Her weight lowered by weight with no lower limit; returns the new weight.
    int DecreaseWeight(int weight);

private:
    bool isPushing = false;
};

class HeavyWall : public rw::Component {
public:
    int weight = 10;
    int decreasedWeight = 2;
    float timeBetweenDecrease = 0.5f;
    rw::Ref<rw::WorldText> heavyText;
    rw::Ref<rw::SceneObject> wallGraphics;
    rw::Ref<rw::SceneObject> breakingEffect;
    rw::Ref<rw::SceneObject> revivePoint;
    rw::Ref<rw::BoxCollider> boxCollider;   // the solid body
    rw::Ref<rw::BoxCollider> pushTrigger;   // where she meets it

    void SetWeight(int _weight);
    bool IsSpent() const { return isSpent; }

    void Start() override;
    void OnTriggerEnter(rw::Collider& other) override;

private:
    rw::Routine PushRoutine(rw::Ref<PlayerPushWall> pusher);
    void ShowWeight();

    bool isSpent = false;  // broke, or beat her: it takes no push again
};

struct WallElement {
    rw::Ref<HeavyWall> wall;
    int initialWeight = 10;
};

class WallGroup : public rw::Component {
public:
    std::vector<WallElement> walls;
    void Start() override;
};
