#pragma once
// Scene switching. A load takes effect at the end of the current frame.
#include <string>
#include <string_view>

namespace truck::SceneManager {

void LoadScene(std::string_view name);
void LoadScene(int buildIndex);
// The loaded scene's name and build position (-1 before any scene is loaded).
const std::string& ActiveSceneName();
int ActiveSceneBuildIndex();
int SceneCountInBuild();

}  // namespace truck::SceneManager
