/*
 * Keeps one OpenGL texture per name and hands out its id, loading on first request. Get looks in
 * the map, then takes a picture from a loaded model or a PNG and passes its pixels to Put, which
 * uploads them and records the id. Names that fail are recorded with the white texture's id, so
 * several entries can share it.
 */
#include "render/TextureCache.h"

#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/Log.h"
#include "runtime/ModelCache.h"

namespace truck::render {
namespace {
constexpr int kMaxSceneTextureSide = 1024;  // px
}  // namespace

TextureCache::TextureCache(std::string textureDir) : dir_(std::move(textureDir)) {
  const unsigned char px[4] = {255, 255, 255, 255};
  white_ = Put("white", px, 1, 1, false);
}

TextureCache::~TextureCache() {
  // Failed names repeat the white id here; OpenGL ignores deleting a texture that is already gone.
  for (auto& [name, id] : textures_) gl::DeleteTextures(1, &id);
}

GLuint TextureCache::Put(const std::string& name, const unsigned char* rgba, int width, int height,
                         bool smooth, bool mipmapped) {
  GLuint id = 0;
  // A known name keeps its id, so ids handed out earlier show the new picture. A name that failed
  // before holds the white id and gets a texture of its own here, or the upload would repaint
  // everything drawn white.
  if (auto it = textures_.find(name); it != textures_.end() && it->second != white_) id = it->second;
  if (!id) gl::GenTextures(1, &id);
  gl::BindTexture(GL_TEXTURE_2D, id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Larger pictures are halved until they fit: llvmpipe samples small textures faster and a
  // 720p frame shows no more detail.
  std::vector<unsigned char> halved;
  // 3000x1000 becomes 1500x500, then 750x250. An odd last row or column is dropped, and a picture
  // one pixel wide or high is left as it is.
  while (mipmapped && std::max(width, height) > kMaxSceneTextureSide && width > 1 && height > 1) {
    std::vector<unsigned char> next(static_cast<std::size_t>(width / 2) * static_cast<std::size_t>(height / 2) * 4);
    for (int y = 0; y < height / 2; ++y)
      for (int x = 0; x < width / 2; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int xx, int yy) { return rgba[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(xx)) * 4 + static_cast<std::size_t>(c)]; };
          next[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width / 2) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
              static_cast<unsigned char>((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4);
        }
    // Until this point rgba may point into the old halved buffer, so that buffer is replaced only
    // once next is complete.
    halved = std::move(next);
    rgba = halved.data();
    width /= 2;
    height /= 2;
  }
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // The nearest smaller level, filtered within it: a distant road neither shimmers nor costs
  // the second lookup of blending two levels.
  if (mipmapped) gl::GenerateMipmap(GL_TEXTURE_2D);
  // Without smaller levels the filter must be a plain one: OpenGL's default expects mipmaps, and
  // the texture would count as incomplete.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : filter);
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
    if (img) return Put(name, img->rgba.data(), img->width, img->height, true, true);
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
  GLuint id = Put(name, pixels, w, h, true, true);
  // TexImage2D has copied the pixels by now, so the decoded picture can go.
  stbi_image_free(pixels);
  return id;
}

}  // namespace truck::render
