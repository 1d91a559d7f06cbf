#pragma once
// PlayerEffect: the sparkle shown while a beauty rank is reached, its burst, and the beauty or
// ugliness title that flies up above her head.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

class PlayerEffect : public rw::Component {
public:
    // Scene data.
    rw::Ref<rw::SceneObject> beautyFx;
    rw::Ref<rw::ParticleSystem> beautyVFX;
    std::vector<std::string> beautyTitle;  // entry r-1 praises rank r
    std::vector<std::string> uglyTitle;    // entry r mocks rank r
    rw::Ref<rw::SpriteRenderer> beautySpriteRender;

    int currentBeauty = 0;  // rank of the last title shown

    void Awake() override;
    void Start() override;

    void EnableBeautyEffect(bool enable);
    void PlayVfxBeauty();
    // Flies the title for a rank; a new title cancels the one in flight.
    void SetCurrentBeautyTitle(int beauty);
    // Picks the picture; false when there is none to show (rank 0 reached from below or
    // level: no title praises rank 0).
    bool SetBeautySprite(int beauty);
    rw::Routine FlyBeautyTitle(float time);
    void ResetBeautySprite();

    bool IsTitleFlying() const;

private:
    rw::vec3 originPos{0};
    rw::RoutineHandle beautySpriteRoutine;
};
