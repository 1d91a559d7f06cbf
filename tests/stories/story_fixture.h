#pragma once
// The end area for the stories' tests: the end line of the followers' tests with the story
// controller, a staircase of ten platforms, a curtain, the fat and thin ways, and the wheel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "followers/end_line_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "stories/choose_story_hub.h"
#include "stories/end_screen_story_controller.h"
#include "stories/i_story.h"
#include "stories/stairs_controller.h"

namespace story_test {

// A story that counts and ends at once, as every story ends: with the win.
class CountingStory : public IStory {
public:
    // The play is counted before the player is looked up, so it shows even in a level without one;
    // only the win call is skipped then.
    void DoStory() override {
        NotePlayed();
        ++plays;
        if (PlayerController* player = LevelPlayer()) player->ShowWinPopup(0, false);
    }
    void SetupStory() override { ++setups; }
    // The same for each instance, so it cannot tell two stories apart; compare pointers for that.
    std::string StoryName() const override { return "CountingStory"; }
    int plays = 0;
    int setups = 0;
};

class StoryTest : public end_line_test::EndLineTest {
protected:
    // Ten units beyond the foot of the stairs, which stand 30 past kStop; the curtain and both
    // ways are placed relative to it.
    static constexpr rw::vec3 kFinal = kStop + rw::vec3(0, 0, 40);

    void SetUp() override {
        EndLineTest::SetUp();
        // Holds back Awake until SetUp ends, so the components added here wake with their fields
        // already filled. The base SetUp has to come first, as helper is used below.
        rw::AwakeBatch batch(engine);
        rw::SceneObject& area = engine.CreateObject("EndArea");
        stories = &area.AddComponent<EndScreenStoryController>();
        helper->storyController = stories;
        rw::SceneObject& stairsObject = Point("Stairs", kStop + rw::vec3(0, 0, 30));
        stairs = &stairsObject.AddComponent<StairsController>();
        for (int i = 0; i < 10; ++i) {
            rw::SceneObject& p = engine.CreateObject("Step" + std::to_string(i), &stairsObject.transform());
            // Each step is 12 higher and 4 further on than the last: step 0 sits at the stairs'
            // origin, step 2 at (0, 24, 8) and step 9 at (0, 108, 36).
            p.transform().SetLocalPosition({0, 12.0f * i, 4.0f * i});
            stairs->stairsPlatforms.emplace_back(&p);
        }
        stories->stairsController = stairs;
        rw::SceneObject& curtainObject = Point("Curtain", kFinal + rw::vec3(0, 0, 10));
        curtain = &curtainObject.AddComponent<rw::Animator>();
        auto controller = std::make_shared<rw::AnimatorController>();
        for (const char* s : {"Closed", "Left", "Right"}) controller->AddState({.name = s, .length = 1});
        curtain->SetController(controller);
        stories->leftRightCurtain = curtain;
        // Counting from 1 keeps the first points off kFinal itself. The two ways mirror each other
        // in x: the fat one runs through +4, +8, +12 and the thin one through -4, -8, -12, both at
        // z offsets 3, 6, 9.
        for (int i = 1; i <= 3; ++i) {
            stories->fatWay.emplace_back(&Point("Fat" + std::to_string(i), kFinal + rw::vec3(4.0f * i, 0, 3.0f * i)));
            stories->thinWay.emplace_back(&Point("Thin" + std::to_string(i), kFinal + rw::vec3(-4.0f * i, 0, 3.0f * i)));
        }
        // Entry i in the controller's list is the same story as entry i in the fixture's vector,
        // so an index serves for both. Each has a single path point, at x offsets 12, 15, 18 for
        // fat and the negatives for thin.
        for (int i = 0; i < 3; ++i) {
            fatStories.push_back(&Story("FatStory" + std::to_string(i)));
            thinStories.push_back(&Story("ThinStory" + std::to_string(i)));
            stories->beautyFatStories.push_back(
                {fatStories.back(), {&Point("FatPath" + std::to_string(i), kFinal + rw::vec3(12 + 3.0f * i, 0, 14))}, {}});
            stories->beautyThinStories.push_back(
                {thinStories.back(), {&Point("ThinPath" + std::to_string(i), kFinal + rw::vec3(-12 - 3.0f * i, 0, 14))}, {}});
        }
        for (auto* list : {&stories->uglyLowerFatStories, &stories->uglyLowerThinStories, &stories->uglyUpperFatStories,
                           &stories->uglyUpperThinStories}) {
            // Each list gets a story of its own; they share a name, so UglyOf finds them by list.
            list->push_back(&Story("Ugly"));
        }
    }

    CountingStory& Story(const std::string& name) { return engine.CreateObject(name).AddComponent<CountingStory>(); }
    // The list must not be empty, as front() is taken unchecked; a story of another type gives
    // null.
    CountingStory* UglyOf(const std::vector<rw::Ref<IStory>>& list) const {
        return dynamic_cast<CountingStory*>(list.front().Get());
    }

    // The wheel: a panel with a body, a needle and a button, closed.
    ChooseStoryHub& MakeWheel(std::vector<SelectorValue> values) {
        // The wheel's fields are filled before this batch ends, for the same reason as in SetUp.
        rw::AwakeBatch batch(engine);
        rw::SceneObject& panel = engine.CreateObject("Wheel");
        wheel = &panel.AddComponent<ChooseStoryHub>();
        rw::SceneObject& body = engine.CreateObject("Main", &panel.transform());
        body.transform().SetLocalScale(rw::vec3(0));
        rw::SceneObject& needle = engine.CreateObject("Needle", &body.transform());
        rw::SceneObject& buttonObject = engine.CreateObject("Select", &body.transform());
        buttonImage = &buttonObject.AddComponent<rw::Image>();
        button = &buttonObject.AddComponent<rw::Button>();
        button->SetInteractable(false);
        wheel->main = &body;
        wheel->selector = &needle;
        wheel->selectButton = button;
        wheel->selectorValues = std::move(values);
        panel.SetActive(false);
        helper->shooseStoryHub = wheel;
        return *wheel;
    }

    void Press() {
        // Calls the button's click handler directly with default event data, so no pointer
        // position or hit test plays a part.
        rw::PointerEventData data;
        button->OnPointerClick(data);
    }

    EndScreenStoryController* stories = nullptr;
    StairsController* stairs = nullptr;
    rw::Animator* curtain = nullptr;
    std::vector<CountingStory*> fatStories;
    std::vector<CountingStory*> thinStories;
    ChooseStoryHub* wheel = nullptr;
    rw::Button* button = nullptr;
    rw::Image* buttonImage = nullptr;
};

}  // namespace story_test
