#pragma once
// Textures by name: "white" is built in; a model's pictures ("NAME.glb#i") come from the model
// cache; other names load `<content>/textures/<name>.png` once.
// A name that does not load draws as white and is reported once.
#include <map>
#include <string>

#include "render/Gl.h"

namespace truck::render {

class TextureCache {
 public:
  explicit TextureCache(std::string textureDir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  GLuint Get(const std::string& name);
  GLuint white() const { return white_; }
  // Uploads RGBA8 pixels under `name`, replacing any texture of that name. `mipmapped`: with
  // its smaller levels, for surfaces seen at a distance.
  GLuint Put(const std::string& name, const unsigned char* rgba, int width, int height, bool smooth,
             bool mipmapped = false);

 private:
  std::string dir_;
  GLuint white_ = 0;
  std::map<std::string, GLuint> textures_;
};

}  // namespace truck::render
