#include "stories/i_story.h"

void IStory::NotePlayed() {}
