#include "stories/suitor_story.h"

void SuitorStory::DoStory() {}
void SuitorStory::SetupStory() {}
rw::Routine SuitorStory::ProgressStory() { co_return; }
rw::Routine SuitorStory::PlayerMoveToStandPoint() { co_return; }
rw::Routine SuitorStory::FollowerMoveToStandPoint() { co_return; }
