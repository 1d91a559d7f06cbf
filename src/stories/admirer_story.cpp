#include "stories/admirer_story.h"

void AdmirerStory::DoStory() {}
void AdmirerStory::SetupStory() {}
rw::Routine AdmirerStory::ProgressStory() { co_return; }
rw::Routine AdmirerStory::DoEndStory() { co_return; }
