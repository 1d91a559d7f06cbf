#include "followers/follower_line.h"

void FollowerLine::CreateFollowerLine() {}
void FollowerLine::SetRankTrans() {}
int FollowerLine::TowerSize(int) { return 0; }
int FollowerLine::StopAtIndex(int, int) { return 0; }
std::vector<std::string> FollowerLine::Problems() const { return {}; }
rw::Routine FollowerLine::CreateLine() { co_return; }
void FollowerLine::PlayerJumpToRank() {}
void FollowerLine::DoWinEndScreen(int) {}
rw::Routine FollowerLine::DoShowLoseEndScreen(int, std::function<void()>) { co_return; }
void FollowerLine::WinWithoutStory() {}
