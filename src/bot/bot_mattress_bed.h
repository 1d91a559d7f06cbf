#pragma once
// What the bot does at the mattresses and the bed, as a person would: in a mattress jump it looks
// at the next mattress below and steers her over it; at the bed it taps the screen at a steady
// human rate until the tap panel closes.
#include <optional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace rw {
class Engine;
class SceneObject;
}  // namespace rw
class BotHands;
class MattressJumpAnim;
class PlayerController;

class BotMattressAndBed {
public:
    static constexpr float kTapEvery = 0.13f;      // under 8 taps a second
    static constexpr float kFirstTapDelay = 0.4f;  // seeing the bar appear
    static constexpr float kMattressSight = 16;    // units ahead she looks for the next mattress

    // Gathers the landing mattresses and the tap area of a new level scene.
    void LookAtScene(rw::Engine& engine);
    // Taps while the tap panel shows; true when it did something with the finger this frame.
    bool Tap(rw::Engine& engine, BotHands& hands, float now);
    // In a mattress jump: the x of the next mattress ahead of her.
    std::optional<float> AirTarget(const PlayerController& player) const;
    int taps() const { return taps_; }

private:
    std::vector<rw::Ref<MattressJumpAnim>> mattresses_;
    std::vector<rw::Ref<rw::SceneObject>> tapAreas_;
    float panelSince_ = -1;
    float lastTap_ = -1;
    int taps_ = 0;
};
