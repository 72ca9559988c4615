#pragma once
// Asset names a scene gives without a file (a texture, a sky's texture, a sprite, a sound). At run
// time such an asset is drawn blank or stays silent, with a warning; `validate` turns checking
// strict, so that the same read becomes a load error naming file, object and field.
#include <string>

namespace truck::AssetCheck {

void SetStrict(bool on);
bool Strict();
// `what` says what is missing ("texture 'brick' has no image under content/textures"), `effect`
// what the player gets instead ("drawing it blank"). Throws FieldError when strict.
void Missing(const std::string& what, const std::string& effect);
// The file content/textures/NAME.png exists (a plain name, no path).
bool TextureFileExists(const std::string& name);

}  // namespace truck::AssetCheck
