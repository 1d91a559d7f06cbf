// The wheel's panel template: closed at first, wired into the level context, sound as built, and
// working through its own button.
#include <gtest/gtest.h>

#include "core/game_helper.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"
#include "scenes/prefabs/choose_story_hub_prefab.h"
#include "support/world.h"

namespace {

// Follows the panel through one whole use, from closed to open, spinning, stopped and closed
// again. The level context is created in a batch of its own before the panel, which is handed it
// and must register itself there. Opening goes through that context and stopping through the
// button, so the wiring is exercised as well as the panel.
class ChooseStoryHubPrefabTest : public rw::test::WorldTest {};

TEST_F(ChooseStoryHubPrefabTest, StartsClosedWiredAndSoundThenSpinsAndStopsThroughItsButton) {
    GameHelper* helper = nullptr;
    {
        rw::AwakeBatch batch(engine);
        helper = &engine.CreateObject("Level").AddComponent<GameHelper>();
    }
    ChooseStoryHub* hub = nullptr;
    {
        rw::AwakeBatch batch(engine);
        hub = &MakeChooseStoryHub({}, helper);
    }
    EXPECT_EQ(helper->shooseStoryHub.Get(), hub);
    EXPECT_FALSE(hub->sceneObject().activeSelf());
    EXPECT_EQ(hub->main->transform().localScale(), rw::vec3(0));
    EXPECT_EQ(hub->selectorValues.size(), DefaultSelectorValues().size());
    EXPECT_TRUE(hub->Problems(3).empty());
    EXPECT_FALSE(hub->selectButton->interactable());

    helper->OpenChooseStoryHub();
    engine.RunSeconds(0.6f);
    ASSERT_TRUE(hub->isRotating);
    rw::PointerEventData data;
    hub->selectButton->OnPointerClick(data);
    EXPECT_FALSE(hub->selectButton->interactable());
    // A generous wait that covers both the needle coming to rest and the panel closing.
    engine.RunSeconds(30);
    EXPECT_FALSE(hub->isRotating);
    EXPECT_FALSE(hub->sceneObject().activeSelf());  // closed; no story controller to hand the value to
    bool inside = false;
    for (const SelectorValue& v : hub->selectorValues) {
        // The needle must rest more than 5 inside both edges of the sector whose value was
        // returned: a sector from 10 to 50 accepts angles between 15 and 45. A value that no
        // sector has leaves this false.
        if (v.returnValue == hub->returnedValue) inside = v.AngleRange.x + 5 < hub->currentAngle && hub->currentAngle < v.AngleRange.y - 5;
    }
    EXPECT_TRUE(inside);
}

}  // namespace
