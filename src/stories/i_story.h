#pragma once
// IStory: the base of every end-screen story. DoStory plays it from its first step and ends with
// the player's ShowWinPopup; SetupStory prepares its scene objects before she arrives (ugly road).
#include <string>

#include "followers/follower_line.h"
#include "platform/engine/component.h"

class IStory : public rw::Component, public IEndLineStory {
public:
    void DoStory() override = 0;
    void SetupStory() override = 0;
    // The class name ("FatBeautyStory"), for the report.
    virtual std::string StoryName() const = 0;

protected:
    // Tells the level's story controller that this story plays (DoStory calls it first).
    void NotePlayed();
};
