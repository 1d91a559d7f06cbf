#include "stories/end_screen_story_controller.h"

void EndScreenStoryController::Start() {}
bool EndScreenStoryController::IsThin() const { return true; }
IStory* EndScreenStoryController::GetLowerUglyStory() { return nullptr; }
IStory* EndScreenStoryController::GetUpperUglyStory() { return nullptr; }
IStory* EndScreenStoryController::StoryOfDraw(const std::vector<rw::Ref<IStory>>&, int) { return nullptr; }
void EndScreenStoryController::HidePlatformFrom(int, float) {}
void EndScreenStoryController::GoFatOrThin() {}
void EndScreenStoryController::ReviewStoriesThin(std::function<void()>) {}
void EndScreenStoryController::ReviewStoriesFat(std::function<void()>) {}
void EndScreenStoryController::SelectStory(int) {}
void EndScreenStoryController::MovePlayerFollowPath(const std::vector<rw::vec3>&, float, std::function<void()>) {}
std::vector<rw::vec3> EndScreenStoryController::GetVec3ArrayFromListTransf(const std::vector<rw::Ref<rw::SceneObject>>&) { return {}; }
std::vector<std::string> EndScreenStoryController::Problems(const std::vector<int>&) const { return {}; }
rw::Routine EndScreenStoryController::DoReviewStories(float, std::function<void()>) { co_return; }
void EndScreenStoryController::WinWithoutStory(const std::string&) {}
