#pragma once
// Where the inset views (the mirrors) go on screen: where their camera puts them, moved down
// together below any button, slider or field they would cover, so the HUD stays usable and seen.
#include <vector>

#include "render/RenderFrame.h"
#include "render/UiLayout.h"

namespace truck::render {

void KeepInsetsClearOfControls(std::vector<InsetView>& insets, const std::vector<UiElement>& ui, int width, int height);

}  // namespace truck::render
