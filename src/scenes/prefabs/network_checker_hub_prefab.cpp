/*
 * Builds the no-connection pop-up: a dimmed screen that carries the hub component, with a card
 * holding the title, badge, message and retry button. The hub gets the card as its main object,
 * and the retry button closes the hub. Both the screen and the card start out of sight, the one
 * inactive and the other at zero scale, so showing the pop-up takes both.
 */
#include "scenes/prefabs/network_checker_hub_prefab.h"

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ui_parts.h"
#include "services/network_checker_hub.h"

namespace {

using ui::kInk;
using ui::kLilac;
using ui::kOutline;
using ui::kPink;


}  // namespace

NetworkCheckerHub& BuildNetworkCheckerHub(rw::Transform& parent) {
    rw::SceneObject& object = ui::Screen(parent, "NetworkCheckerHub");
    ui::Dim(object, 0.7f);  // nothing behind it can be pressed
    NetworkCheckerHub& hub = object.AddComponent<NetworkCheckerHub>();
    rw::Ref<NetworkCheckerHub> self = &hub;

    rw::SceneObject& body = ui::MakeRect("Main", object.transform(), {0, 60}, {860, 820});
    body.AddComponent<rw::Image>().sprite = "panel_card";
    body.transform().SetLocalScale(rw::vec3(0));

    ui::Label(body.transform(), "Title", {0, 300}, {780, 120}, "NO INTERNET", 84, kPink).outlineWidth = 6;
    rw::Image& badge = ui::MakeRect("Badge", body.transform(), {0, 90}, {220, 220}).AddComponent<rw::Image>();
    badge.sprite = "circle_badge";
    badge.color = kLilac;
    badge.raycastTarget = false;
    rw::Image& icon = ui::MakeRect("Icon", badge.transform(), {0, 0}, {120, 120}).AddComponent<rw::Image>();
    icon.sprite = "icon_close";
    icon.raycastTarget = false;
    rw::Text& message = ui::MakeText("Message", body.transform(), {0, -110}, {740, 150},
                                     "Please check your connection and try again.", 48);
    message.color = kInk;

    // The handler keeps a Ref and asks it at each press, so a press that finds no hub does
    // nothing.
    rw::Button& retry = ui::MakeButton("NetworkRetryBtn", body.transform(), {0, -290}, {480, 150}, "", [self] {
        if (NetworkCheckerHub* h = self.Get()) h->Close();
    });
    retry.sceneObject().GetComponent<rw::Image>()->color = kPink;
    // The button is made with an empty caption, which is styled here. This relies on the caption
    // being the button's first child.
    rw::Text& caption = *retry.transform().children()[0]->sceneObject().GetComponent<rw::Text>();
    caption.text = "TRY AGAIN";
    caption.color = {1, 1, 1, 1};
    caption.outlineColor = kOutline;
    caption.outlineWidth = 5;

    hub.main = &body;
    object.SetActive(false);
    return hub;
}
