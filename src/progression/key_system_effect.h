#pragma once
// KeySystemEffect: on the HUD, a collected key flies to the key counter, which counts it when
// the flight ends.
#include "core/event_dispatcher.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform_ref.h"

namespace rw {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace rw

class KeySystemEffect : public rw::Component {
public:
    // Scene data.
    rw::Ref<rw::Image> keyImg;
    rw::Ref<rw::Text> keyTxt;
    rw::Ref<rw::RectTransform> rect;
    rw::Ref<rw::RectTransform> keyContainer;
    rw::TransformRef key;
    rw::Ref<rw::Text> totalKey;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnMoveY(const EventPayload& data);
    void TurnOffKeyUI();

    // "x{0}".
    static std::string TotalText(int keys);

private:
    void WriteTotal();
};
