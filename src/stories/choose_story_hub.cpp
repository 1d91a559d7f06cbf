#include "stories/choose_story_hub.h"

void ChooseStoryHub::Awake() {}
void ChooseStoryHub::Update() {}
void ChooseStoryHub::OnDestroy() {}
void ChooseStoryHub::Open() {}
void ChooseStoryHub::OnClick() {}
int ChooseStoryHub::ValueOfDraw(const std::vector<SelectorValue>&, int) { return 0; }
std::vector<std::string> ChooseStoryHub::Problems(int) const { return {}; }
int ChooseStoryHub::GetRandomValue() { return 0; }
rw::Routine ChooseStoryHub::SlerpToSelectedValue(int, std::function<void()>, float) { co_return; }
void ChooseStoryHub::Close() {}
void ChooseStoryHub::SetButtonLook(bool) {}
