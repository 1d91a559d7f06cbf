/*
 * Plays named states on animators that may be missing, and singles out one story by exact name.
 */
#include "stories/story_staging.h"

namespace staging {

void PlayState(const rw::Ref<rw::Animator>& animator, std::string_view state) {
    if (rw::Animator* a = animator.Get()) a->Play(state);
}

bool StorySupportsSetup(std::string_view storyName) { return storyName != "LoveChairStory"; }

}  // namespace staging
