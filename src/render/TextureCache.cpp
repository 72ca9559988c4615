#include "render/TextureCache.h"

#include <stb_image.h>

#include <filesystem>

#include "platform/Log.h"
#include "runtime/ModelCache.h"

namespace truck::render {

TextureCache::TextureCache(std::string textureDir) : dir_(std::move(textureDir)) {
  const unsigned char px[4] = {255, 255, 255, 255};
  white_ = Put("white", px, 1, 1, false);
}

TextureCache::~TextureCache() {
  for (auto& [name, id] : textures_) gl::DeleteTextures(1, &id);
}

GLuint TextureCache::Put(const std::string& name, const unsigned char* rgba, int width, int height,
                         bool smooth) {
  GLuint id = 0;
  if (auto it = textures_.find(name); it != textures_.end() && it->second != white_) id = it->second;
  if (!id) gl::GenTextures(1, &id);
  gl::BindTexture(GL_TEXTURE_2D, id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_[name] = id;
  return id;
}

GLuint TextureCache::Get(const std::string& name) {
  if (name.empty()) return white_;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (IsModelTextureName(name)) {
    // A model's picture, decoded when the model was read.
    const ModelImage* img = FindModelImage(name);
    if (img) return Put(name, img->rgba.data(), img->width, img->height, true);
    Log::Warning("[Render] texture '" + name + "' is not in a loaded model; drawing it white");
    textures_[name] = white_;
    return white_;
  }
  // Names come from scene data: only plain file names are looked up, never paths.
  const bool plain = name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                     name != "." && name != "..";
  const std::string path = dir_ + "/" + name + ".png";
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = plain && std::filesystem::exists(path)
                              ? stbi_load(path.c_str(), &w, &h, &n, 4)
                              : nullptr;
  if (!pixels) {
    Log::Warning("[Render] texture '" + name + "' not found; drawing it white");
    textures_[name] = white_;
    return white_;
  }
  GLuint id = Put(name, pixels, w, h, true);
  stbi_image_free(pixels);
  return id;
}

}  // namespace truck::render
