/*
 * Keeps the data behind rendering and draws no pixels itself: textures, shaders and materials by
 * name, mesh shapes, renderers, cameras, scene settings and reflection probes. Scene files come in
 * through the FieldTraits readers and the registrations at the end; the readers look names up in
 * process-wide tables, so objects naming one asset share it. What belongs to one running engine
 * sits in its RenderState, such as the enabled cameras and pending probes. Changes are told by
 * counters, version_ on a material and contentVersion on a texture, so code that alters either
 * must raise them.
 */
#include "platform/Rendering.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"
#include "runtime/AssetCheck.h"
#include "runtime/AudioSystem.h"
#include "runtime/MeshFile.h"
#include "runtime/ModelCache.h"
#include "runtime/RenderState.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"

namespace truck {
namespace {

// Looks up by string_view without building a string, which needs a map with a transparent
// comparator such as std::less<>. The pointer leads into the map and lasts until that entry is
// erased.
template <class Map>
auto* FindIn(const Map& m, std::string_view key) {
  auto it = m.find(key);
  return it == m.end() ? nullptr : &it->second;
}

// Exactly two elements are accepted; the numbers are narrowed to float.
Vec2 ReadVec2(FieldReader& r) {
  if (r.ArraySize() != 2) throw FieldError("expected [x, y]");
  return {static_cast<float>(r.Element(0).ReadNumber()), static_cast<float>(r.Element(1).ReadNumber())};
}

// Entries are replaced but never erased, so the last texture registered under a name lives as long
// as the process.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Textures() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  return textures;
}

// Filled with the built-in shaders on first use, whatever the order of static initialisation. The
// property lists have an effect beyond HasProperty: a shader listing "_Color" makes new materials
// start white.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Shaders() {
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders = [] {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> m;
    auto add = [&](std::string name, std::vector<std::string> props) {
      m[name] = std::make_shared<Shader>(name, std::move(props));
    };
    add("Standard", {"_Color", "_MainTex", "_Cutoff", "_Glossiness", "_Smoothness", "_Metallic",
                     "_MetallicGlossMap", "_BumpMap", "_BumpScale", "_OcclusionMap",
                     "_EmissionColor", "_EmissionMap", "_DetailAlbedoMap", "_DetailNormalMap"});
    add("Unlit/Texture", {"_MainTex", "_Color"});
    std::vector<std::string> sixSided = {"_Tint", "_Exposure", "_Rotation"};
    std::vector<std::string> blended = {"_Tint", "_Exposure", "_Rotation", "_Blend", "_BlendMode",
                                        "_InvertColors"};
    // The plain sky takes one texture per face and the blended one two: "_FrontTex" gives
    // "_FrontTex_1" and "_FrontTex_2", so six names against twelve.
    for (const char* face : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"}) {
      sixSided.push_back(face);
      blended.push_back(std::string(face) + "_1");
      blended.push_back(std::string(face) + "_2");
    }
    add("Skybox/6 Sided", sixSided);
    add("Skybox/Blended", blended);
    add("Custom/SimpleImageEffect", {"_MainTex", "_Sharpness", "_Vibrance", "_Brightness", "_Contrast",
                                     "_EdgeDarkness", "_EdgeSmooth", "_DepthFade"});
    return m;
  }();
  return shaders;
}

}  // namespace

// ---------------------------------------------------------------- textures and shaders

Texture::Texture(std::string n, int w, int h, TextureKind k)
    : name(std::move(n)), width(w), height(h), kind(k) {}

// Not registered: every cubemap made here bears the same name, so in the table each would push out
// the one before.
std::shared_ptr<Texture> Texture::CreateCubemap(int size, TextureFormat format, bool mipmaps) {
  auto t = std::make_shared<Texture>("Cubemap", size, size, TextureKind::Cubemap);
  t->format = format;
  t->mipmaps = mipmaps;
  return t;
}

// A texture of the same name is replaced in the table only; whoever holds the old one keeps it.
// The pointer must not be null, as its name is the key.
std::shared_ptr<Texture> Texture::Register(std::shared_ptr<Texture> texture) {
  Textures()[texture->name] = texture;
  return texture;
}

std::shared_ptr<Texture> Texture::Find(std::string_view name) {
  if (auto* t = FindIn(Textures(), name)) return *t;
  // Checked after the table, so a texture registered under such a name is still found; only the
  // search on disk refuses it.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
    return nullptr;
  std::string path = ContentDirectory() + "/textures/" + std::string(name) + ".png";
  // With the error code, a failing file system query counts as a missing file instead of throwing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return nullptr;
  // Only the path is stored; the picture is not read here. A name without a file is not
  // remembered, so asking again goes to the disk again.
  auto t = std::make_shared<Texture>(std::string(name));
  t->file = path;
  return Register(t);
}

void FieldTraits<std::shared_ptr<Texture>>::Read(FieldReader& r, std::shared_ptr<Texture>& texture) {
  if (r.IsNull()) {
    texture = nullptr;
    return;
  }
  std::string name = r.ReadString();
  texture = Texture::Find(name);
  if (!texture) {
    AssetCheck::Missing("texture '" + name + "' has no image under content/textures", "drawing it blank");
    texture = Texture::Register(std::make_shared<Texture>(name, 1, 1));
  }
}

bool Shader::HasProperty(std::string_view p) const {
  return std::find(properties.begin(), properties.end(), p) != properties.end();
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto* s = FindIn(Shaders(), name);
  return s ? *s : nullptr;
}

// Materials already using the shader keep it through their own pointer. Erasing goes by iterator
// because std::map::erase takes no string_view key before C++23.
void Shader::Unregister(std::string_view name) {
  if (auto it = Shaders().find(name); it != Shaders().end()) Shaders().erase(it);
}

// An unknown shader fails the field, where a missing texture only gets a blank one.
void FieldTraits<std::shared_ptr<Shader>>::Read(FieldReader& r, std::shared_ptr<Shader>& shader) {
  if (r.IsNull()) {
    shader = nullptr;
    return;
  }
  std::string name = r.ReadString();
  shader = Shader::Find(name);
  if (!shader) throw FieldError("unknown shader '" + name + "'");
}

// The name is copied into the shader first and only then moved into the key; the other way round
// the shader would get a moved-from name.
std::shared_ptr<Shader> Shader::Register(std::string name, std::vector<std::string> properties) {
  auto s = std::make_shared<Shader>(name, std::move(properties));
  Shaders()[std::move(name)] = s;
  return s;
}

// ---------------------------------------------------------------- materials

Material::Material(std::shared_ptr<Shader> s, std::string n)
    : name(std::move(n)), shader(s ? std::move(s) : Shader::Find("Standard")) {
  // An unset colour reads as Clear, so white is stored at once for shaders that have the property.
  // The shader can still be null here, when "Standard" has been unregistered.
  if (shader && shader->HasProperty("_Color")) colors_["_Color"] = Color::White();
}

// An unset property reads as 0, the same as one set to 0.
float Material::GetFloat(std::string_view n) const {
  auto* v = FindIn(floats_, n);
  return v ? *v : 0.0f;
}
// Setters find an existing property first: per-frame updates of a material then allocate nothing.
void Material::SetFloat(std::string_view n, float v) {
  if (auto it = floats_.find(n); it != floats_.end()) it->second = v;
  else floats_.emplace(std::string(n), v);
  // Rises on every set, even to the same value, so an unchanged version means no setter has run.
  ++version_;
}
Color Material::GetColor(std::string_view n) const {
  auto* v = FindIn(colors_, n);
  return v ? *v : Color::Clear();
}
void Material::SetColor(std::string_view n, const Color& c) {
  if (auto it = colors_.find(n); it != colors_.end()) it->second = c;
  else colors_.emplace(std::string(n), c);
  ++version_;
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
  auto* v = FindIn(textures_, n);
  return v ? v->texture : nullptr;
}
// Only the picture of the slot changes; its offset and scale stay as they were.
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> t) {
  Slot(n).texture = std::move(t);
  ++version_;
}
Vec2 Material::GetTextureOffset(std::string_view n) const {
  auto* v = FindIn(textures_, n);
  return v ? v->offset : Vec2{};
}
// May come before the texture: the slot is then made with no picture and keeps the offset for
// later.
void Material::SetTextureOffset(std::string_view n, Vec2 o) {
  Slot(n).offset = o;
  ++version_;
}
// An unset scale is one, not zero, which would shrink the whole picture to a single point of it.
Vec2 Material::GetTextureScale(std::string_view n) const {
  auto* v = FindIn(textures_, n);
  return v ? v->scale : Vec2::One();
}
void Material::SetTextureScale(std::string_view n, Vec2 s) {
  Slot(n).scale = s;
  ++version_;
}
// Makes the slot when it is not there and leaves version_ alone; the setters that call it raise
// the version themselves.
TextureSlot& Material::Slot(std::string_view n) {
  if (auto it = textures_.find(n); it != textures_.end()) return it->second;
  return textures_[std::string(n)];
}
void Material::EnableKeyword(std::string_view k) {
  keywords_.emplace(k);
  ++version_;
}
void Material::DisableKeyword(std::string_view k) {
  if (auto it = keywords_.find(k); it != keywords_.end()) keywords_.erase(it);
  ++version_;
}
bool Material::IsKeywordEnabled(std::string_view k) const { return keywords_.find(k) != keywords_.end(); }

// A property counts once it has been set on the material, even if the shader does not list it.
bool Material::HasProperty(std::string_view n) const {
  return (shader && shader->HasProperty(n)) || FindIn(floats_, n) || FindIn(colors_, n) ||
         FindIn(textures_, n);
}

// The first mention of a name makes a plain material with the standard shader. A scene object can
// therefore name a material before its definition has been read, and the definition later fills in
// the same object.
std::shared_ptr<Material> Material::Named(std::string_view n) {
  // Process-wide like every asset, so that checking a scene file needs no running engine.
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  if (auto* m = FindIn(materials, n)) return *m;
  auto m = std::make_shared<Material>(nullptr, std::string(n));
  materials[std::string(n)] = m;
  return m;
}

// Takes null, a plain string that refers to a material by name, or an object with "name" that
// defines one.
void FieldTraits<std::shared_ptr<Material>>::Read(FieldReader& r, std::shared_ptr<Material>& material) {
  if (r.IsNull()) {
    material = nullptr;
    return;
  }
  FieldReader* name = r.OptionalMember("name");
  if (!name) {
    material = Material::Named(r.ReadString());
    return;
  }
  // A definition in place: build it apart so that a bad value leaves the named material alone.
  std::string n = name->ReadString();
  std::shared_ptr<Shader> shader;
  if (FieldReader* s = r.Member("shader")) {
    std::string sn = s->ReadString();
    shader = Shader::Find(sn);
    if (!shader) throw FieldError("unknown shader '" + sn + "'");
  }
  // Without a "shader" member the pointer is null and the constructor falls back to "Standard".
  Material m(shader, n);
  if (FieldReader* c = r.Member("color")) {
    Color col;
    ReadField(*c, col);
    m.SetColor(col);
  }
  if (FieldReader* t = r.Member("mainTexture")) {
    std::shared_ptr<Texture> tex;
    ReadField(*t, tex);
    m.SetMainTexture(tex);
  }
  if (FieldReader* o = r.Member("mainTextureOffset")) m.SetMainTextureOffset(ReadVec2(*o));
  // Goes through one list of name and value pairs; a list that is not there is skipped. The whole
  // entry is handed on as well, because texture entries may carry "offset" and "scale" beside the
  // value.
  auto each = [&](const char* list, auto&& apply) {
    FieldReader* l = r.Member(list);
    if (!l) return;
    for (std::size_t i = 0, size = l->ArraySize(); i < size; ++i) {
      FieldReader& e = l->Element(i);
      FieldReader* en = e.Member("name");
      FieldReader* ev = e.Member("value");
      if (!en || !ev) throw FieldError(std::string("each entry of \"") + list + "\" needs \"name\" and \"value\"");
      apply(en->ReadString(), *ev, e);
    }
  };
  each("floats", [&](const std::string& p, FieldReader& v, FieldReader&) {
    m.SetFloat(p, static_cast<float>(v.ReadNumber()));
  });
  each("colors", [&](const std::string& p, FieldReader& v, FieldReader&) {
    Color col;
    ReadField(v, col);
    m.SetColor(p, col);
  });
  each("textures", [&](const std::string& p, FieldReader& v, FieldReader& e) {
    std::shared_ptr<Texture> tex;
    ReadField(v, tex);
    m.SetTexture(p, tex);
    if (FieldReader* o = e.Member("offset")) m.SetTextureOffset(p, ReadVec2(*o));
    if (FieldReader* s = e.Member("scale")) m.SetTextureScale(p, ReadVec2(*s));
  });
  if (FieldReader* k = r.Member("keywords"))
    for (std::size_t i = 0, size = k->ArraySize(); i < size; ++i) m.EnableKeyword(k->Element(i).ReadString());
  // The contents are assigned into the shared object rather than a new pointer stored, so
  // renderers that already hold the material see the definition. It replaces the material whole:
  // what an earlier definition set and this one leaves out is gone.
  material = Material::Named(n);
  *material = m;
}

float MaterialPropertyBlock::GetFloat(std::string_view n) const {
  auto* v = FindIn(floats, n);
  return v ? *v : 0.0f;
}
Color MaterialPropertyBlock::GetColor(std::string_view n) const {
  auto* v = FindIn(colors, n);
  return v ? *v : Color::Clear();
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view n) const {
  auto* v = FindIn(textures, n);
  return v ? *v : nullptr;
}

// ---------------------------------------------------------------- meshes

const char* ToString(MeshShapeKind k) {
  // There is no default case, so compilers that check enum switches point out a kind added without
  // a name.
  switch (k) {
    case MeshShapeKind::Box: return "box";
    case MeshShapeKind::Cylinder: return "cylinder";
    case MeshShapeKind::Sphere: return "sphere";
    case MeshShapeKind::Plane: return "plane";
    case MeshShapeKind::Ramp: return "ramp";
    case MeshShapeKind::Terrain: return "terrain";
    case MeshShapeKind::File: return "file";
    case MeshShapeKind::Model: return "model";
  }
  return "?";
}

// Blends the four samples around the point and returns a height in object space. Without a usable
// height grid the answer is 0.
float MeshShape::HeightAt(float x, float z) const {
  if (kind != MeshShapeKind::Terrain || resolutionX < 2 || resolutionZ < 2 ||
      heights.size() < static_cast<std::size_t>(resolutionX) * resolutionZ)
    return 0;
  // Object space to sample space: the patch spans size.x by size.z around `center`.
  float u = (x - center.x) / size.x + 0.5f, v = (z - center.z) / size.z + 0.5f;
  // Outside the patch the height is 0, not center.y.
  if (u < 0 || u > 1 || v < 0 || v > 1) return 0;
  float fx = u * (resolutionX - 1), fz = v * (resolutionZ - 1);
  // With 5 samples over a size of 100 centred on 0, x = 10 gives u = 0.6 and fx = 2.4, so cell 2
  // and tx = 0.4. On the far edge fx is 4; the cell is held at 3 with tx = 1, so ix + 1 stays
  // inside the grid.
  int ix = std::min(static_cast<int>(fx), resolutionX - 2), iz = std::min(static_cast<int>(fz), resolutionZ - 2);
  float tx = fx - ix, tz = fz - iz;
  auto h = [&](int i, int k) { return heights[static_cast<std::size_t>(k) * resolutionX + i]; };
  // a and b are the heights along x on the two rows, then blended along z. Samples of 0.2 and 0.4
  // at tx = 0.4 give 0.28, which on a size.y of 50 stands 14 above center.y.
  float a = h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx;
  float b = h(ix, iz + 1) + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * tx;
  return center.y + (a + (b - a) * tz) * size.y;
}

// Measured from the shape's centre. A sphere takes size.x as its diameter and ignores y and z; a
// cylinder takes its diameter from size.x and its height from size.y.
Vec3 MeshShape::HalfExtents() const {
  switch (kind) {
    case MeshShapeKind::Plane: return {size.x / 2, 0, size.z / 2};
    case MeshShapeKind::Sphere: return {size.x / 2, size.x / 2, size.x / 2};
    case MeshShapeKind::Cylinder: return {size.x / 2, size.y / 2, size.x / 2};
    default: return size * 0.5f;
  }
}

void FieldTraits<MeshShape>::Read(FieldReader& r, MeshShape& s) {
  static const std::pair<const char*, MeshShapeKind> kinds[] = {
      {"box", MeshShapeKind::Box},       {"cylinder", MeshShapeKind::Cylinder},
      {"sphere", MeshShapeKind::Sphere}, {"plane", MeshShapeKind::Plane},
      {"ramp", MeshShapeKind::Ramp},     {"terrain", MeshShapeKind::Terrain},
      {"file", MeshShapeKind::File},     {"model", MeshShapeKind::Model}};
  auto kindOf = [&](const std::string& name) {
    for (auto& [n, k] : kinds)
      if (name == n) return k;
    throw FieldError("unknown mesh shape '" + name + "' (box, cylinder, sphere, plane, ramp, terrain, file, model)");
  };
  // Starts from the defaults, so nothing of an earlier shape in the same field stays behind.
  s = MeshShape{};
  FieldReader* shape = r.OptionalMember("shape");
  if (!shape) {
    s.kind = kindOf(r.ReadString());
    return;
  }
  s.kind = kindOf(shape->ReadString());
  if (FieldReader* f = r.Member("size")) ReadField(*f, s.size);
  if (FieldReader* f = r.Member("center")) ReadField(*f, s.center);
  // A segment count out of range is quietly brought to 3..256, while a negative size is refused.
  if (FieldReader* f = r.Member("segments")) s.segments = std::clamp(static_cast<int>(f->ReadInt()), 3, 256);
  if (s.size.x < 0 || s.size.y < 0 || s.size.z < 0) throw FieldError("a mesh size cannot be negative");
  if (s.kind == MeshShapeKind::Terrain) {
    FieldReader* res = r.Member("resolution");
    FieldReader* h = r.Member("heights");
    if (!res || !h) throw FieldError("a terrain needs \"resolution\" [nx, nz] and \"heights\"");
    if (res->ArraySize() != 2) throw FieldError("\"resolution\" is [nx, nz]");
    s.resolutionX = static_cast<int>(res->Element(0).ReadInt());
    s.resolutionZ = static_cast<int>(res->Element(1).ReadInt());
    // Checked before the heights are read, and it bounds their number: at most 4096 x 4096, or
    // 16,777,216 samples.
    if (s.resolutionX < 2 || s.resolutionZ < 2 || s.resolutionX > 4096 || s.resolutionZ > 4096)
      throw FieldError("a terrain resolution is 2..4096 samples per side");
    ReadField(*h, s.heights);
    // Must match exactly, as HeightAt finds a sample by k * resolutionX + i: a resolution of [3,
    // 4] needs 12 heights.
    if (s.heights.size() != static_cast<std::size_t>(s.resolutionX) * s.resolutionZ)
      throw FieldError("a terrain of " + std::to_string(s.resolutionX) + " x " +
                       std::to_string(s.resolutionZ) + " needs as many heights, got " +
                       std::to_string(s.heights.size()));
  }
  if (s.kind == MeshShapeKind::File) {
    FieldReader* f = r.Member("file");
    if (!f) throw FieldError("a file mesh needs \"file\"");
    s.file = f->ReadString();
    if (s.file.find("..") != std::string::npos || (!s.file.empty() && s.file[0] == '/'))
      throw FieldError("a mesh file is named relative to content/meshes");
    MeshData data;
    std::string error;
    // The mesh is loaded only to learn whether it reads, and the data is dropped. A bad file thus
    // fails at the field that names it.
    if (!LoadObjMesh(ContentDirectory() + "/meshes/" + s.file, data, error)) throw FieldError(error);
  }
  if (s.kind == MeshShapeKind::Model) {
    FieldReader* f = r.Member("file");
    if (!f) throw FieldError("a model mesh needs \"file\" (the model's name)");
    s.file = f->ReadString();
    if (FieldReader* p = r.Member("part")) s.part = static_cast<int>(p->ReadInt());
    std::string error;
    s.model = LoadModel(s.file, error);
    if (!s.model) throw FieldError(error);
    // The part is an index into the model's meshes, each of which may hold several primitives.
    if (s.part < 0 || static_cast<std::size_t>(s.part) >= s.model->meshes.size())
      throw FieldError("model '" + s.file + "' has no mesh " + std::to_string(s.part));
    // The bounds of its primitives, for what asks a mesh its extent (maps, footprints).
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const ModelPrimitive& p : s.model->meshes[static_cast<std::size_t>(s.part)].primitives) {
      lo = {std::min(lo.x, p.min.x), std::min(lo.y, p.min.y), std::min(lo.z, p.min.z)};
      hi = {std::max(hi.x, p.max.x), std::max(hi.y, p.max.y), std::max(hi.z, p.max.z)};
    }
    // A mesh without primitives leaves lo at 1e30 and hi at -1e30; it gets empty bounds at the
    // origin instead.
    if (lo.x > hi.x) lo = hi = Vec3{};
    // Overrides any "center" and "size" given in the file. Bounds from 0 to 3 in y give a centre
    // of 1.5 and a size of 3.
    s.center = (lo + hi) * 0.5f;
    s.size = hi - lo;
  }
}

// ---------------------------------------------------------------- renderers

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
  else sharedMaterials[0] = std::move(m);
  // The new material is a shared one again, so the next call of materials() must copy it before
  // anyone changes it.
  if (!instanced_.empty()) instanced_[0] = false;
}

// Hands out the first material for changing, so every slot is first made this renderer's own. Code
// that only reads can use sharedMaterial() and avoid the copies.
Material& Renderer::material() {
  materials();
  if (sharedMaterials.empty() || !sharedMaterials[0])
    throw MissingReferenceError("the renderer on '" + gameObject().Path() + "' has no material");
  return *sharedMaterials[0];
}

// Replaces each shared material by a copy once; later calls return the same copies. From then on a
// change to the named material no longer reaches this renderer.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  instanced_.resize(sharedMaterials.size(), false);
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
    // An empty slot stays unmarked, so a material put there later still gets its copy.
    if (instanced_[i] || !sharedMaterials[i]) continue;
    auto copy = std::make_shared<Material>(*sharedMaterials[i]);
    copy->name += " (Instance)";
    sharedMaterials[i] = std::move(copy);
    instanced_[i] = true;
  }
  return sharedMaterials;
}

// Lays the property block over a copy of the slot's material, leaving the shared one as it is. A
// slot that is missing or empty starts from a default material.
Material Renderer::Resolved(std::size_t slot) const {
  Material m = slot < sharedMaterials.size() && sharedMaterials[slot] ? *sharedMaterials[slot] : Material();
  for (auto& [k, v] : block_.floats) m.SetFloat(k, v);
  for (auto& [k, v] : block_.colors) m.SetColor(k, v);
  for (auto& [k, v] : block_.textures) m.SetTexture(k, v);
  return m;
}

std::vector<Renderer*> Renderer::AllActive() {
  std::vector<Renderer*> out;
  // Takes itself as a parameter because a lambda cannot call itself by name. Parents come before
  // their children, and an inactive object cuts off its whole subtree; a disabled renderer is left
  // out alone and its children are still visited.
  auto walk = [&](auto& self, GameObject& o) -> void {
    if (o.IsDestroyed() || !o.activeSelf()) return;
    for (Renderer* r : o.GetComponents<Renderer>())
      if (r->enabled()) out.push_back(r);
    for (const auto& ch : o.children()) self(self, *ch);
  };
  for (const auto& root : Runtime::Require().roots()) walk(walk, *root);
  return out;
}

// ---------------------------------------------------------------- cameras

void Camera::OnEnable() { RenderState::Of(gameObject().runtime()).cameras.push_back(this); }
// The list holds plain pointers, so a camera has to leave it here before it goes away.
void Camera::OnDisable() { std::erase(RenderState::Of(gameObject().runtime()).cameras, this); }

// The first tagged camera in the order they were enabled, whatever its depth; nullptr when none is
// enabled.
Camera* Camera::main() {
  for (Camera* c : RenderState::Current().cameras)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

// Sorts a copy, as main() relies on the enable order of the original. The stable sort keeps that
// order among cameras of equal depth.
std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = RenderState::Current().cameras;
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

namespace Graphics {
// Copies nothing and ignores the source: it marks the destination as changed and leaves the
// material and the count for the window to read.
void Blit(const Texture&, Texture& destination, const Material* material) {
  ++destination.contentVersion;
  RenderState& state = RenderState::Current();
  state.lastBlitMaterial = material;
  ++state.blits;
}
// Only textures of equal width and height are accepted; on false the destination's version stays
// as it was.
bool CopyTexture(const Texture& source, Texture& destination) {
  if (source.width != destination.width || source.height != destination.height) return false;
  ++destination.contentVersion;
  return true;
}
}  // namespace Graphics

namespace SystemInfo {
// Read once per run: it is asked every frame, and reading a setting builds strings.
bool CanCopyRenderTextureToTexture() {
  RenderState& state = RenderState::Current();
  // -1 stands for not read yet. A setting changed after the first call has no effect on this
  // runtime.
  if (state.canCopyTextures < 0) state.canCopyTextures = Settings::GetBool("render.copy_texture", true) ? 1 : 0;
  return state.canCopyTextures == 1;
}
}  // namespace SystemInfo

// ---------------------------------------------------------------- render settings

RenderState& RenderState::Of(Runtime& runtime) {
  // Made on first request, so no caller needs to set it up beforehand.
  if (auto* s = runtime.GetSystem<RenderState>()) return *s;
  return runtime.AddSystem<RenderState>();
}
RenderState& RenderState::Current() { return Of(Runtime::Require()); }

void RenderState::OnFrameEnd(double) {
  if (!finishProbeRendersAtFrameEnd || probesInFlight.empty()) return;
  // Swapped with a kept list, so a probe re-rendered every frame allocates nothing.
  finishing_.swap(probesInFlight);
  // The pointers are weak, so a probe that went away with a render pending is passed over. The
  // cast relies on the list holding nothing but reflection probes, which is what RenderProbe puts
  // there.
  for (auto& w : finishing_)
    if (auto c = w.lock(); c && !c->IsDestroyed()) static_cast<ReflectionProbe&>(*c).FinishRenders();
  finishing_.clear();
}

namespace RenderSettings {
// Gives the live settings, not a copy: writing through the reference changes the runtime's state
// until the scene unloads and resets it.
RenderSettingsState& Get() { return RenderState::Current().settings; }
}  // namespace RenderSettings

namespace DynamicGI {
void UpdateEnvironment() { ++RenderState::Current().environmentUpdates; }
}  // namespace DynamicGI

// Copies the whole base record once. Later changes to the component do not reach the runtime, and
// with several of them the last to wake wins.
void SceneRenderSettings::Awake() { RenderSettings::Get() = static_cast<const RenderSettingsState&>(*this); }

// ---------------------------------------------------------------- reflection probes

int ReflectionProbe::RenderProbe() {
  const int res = std::clamp(resolution, 1, 8192);
  // The texture is kept while the size stays the same, so materials that hold it go on showing the
  // probe.
  if (!texture_ || texture_->width != res) {
    texture_ = std::make_shared<Texture>(gameObject().name() + " probe", res, res, TextureKind::RenderTexture);
    texture_->format = hdr ? TextureFormat::RGBAHalf : TextureFormat::RGBA32;
  }
  auto& inFlight = RenderState::Of(gameObject().runtime()).probesInFlight;
  // Queued only when nothing is pending, so a probe stands in the list once. With started and
  // finished both at 3, two requests in one frame return 4 and 5 but queue it once; finishing then
  // completes both.
  if (started_ == finished_) inFlight.push_back(weak_from_this());
  return ++started_;
}

// Ids start at 1, so 0 and below never count as finished. A later render completes every id before
// it.
bool ReflectionProbe::IsFinishedRendering(int renderId) const {
  return renderId > 0 && renderId <= finished_;
}

// Completes all pending requests together and raises the texture's version once, however many
// there were.
void ReflectionProbe::FinishRenders() {
  if (finished_ == started_) return;
  finished_ = started_;
  if (texture_) ++texture_->contentVersion;
}

}  // namespace truck

namespace truck {
namespace {
// Fields of a base record, bound on the derived component.
template <class M>
M SceneRenderSettings::*Own(M RenderSettingsState::*m) {
  // A pointer to an inherited member keeps the base's type even when written through the derived
  // class, so the conversion has to be spelled out.
  return static_cast<M SceneRenderSettings::*>(m);
}
}  // namespace

// The strings are the keys used in scene files, so renaming one breaks the scenes that use it. The
// casts make Renderer's members count as fields of MeshRenderer.
TRUCK_REGISTER_COMPONENT(MeshRenderer, [](auto& c) {
  c.Field("mesh", &MeshRenderer::mesh);
  c.Field("materials", static_cast<std::vector<std::shared_ptr<Material>> MeshRenderer::*>(&Renderer::sharedMaterials));
  c.Field("castShadows", static_cast<bool MeshRenderer::*>(&Renderer::castShadows));
  c.Field("receiveShadows", static_cast<bool MeshRenderer::*>(&Renderer::receiveShadows));
});
TRUCK_REGISTER_COMPONENT(Camera, [](auto& c) {
  c.Field("fieldOfView", &Camera::fieldOfView);
  c.Field("nearClipPlane", &Camera::nearClipPlane);
  c.Field("farClipPlane", &Camera::farClipPlane);
  c.Field("depth", &Camera::depth);
  c.Field("clearFlags", &Camera::clearFlags);
  c.Field("backgroundColor", &Camera::backgroundColor);
  c.Field("depthTextureMode", &Camera::depthTextureMode);
  c.Field("cullingMask", &Camera::cullingMask);
  c.Field("orthographic", &Camera::orthographic);
  c.Field("orthographicSize", &Camera::orthographicSize);
  c.Field("viewportX", &Camera::viewportX);
  c.Field("viewportY", &Camera::viewportY);
  c.Field("viewportWidth", &Camera::viewportWidth);
  c.Field("viewportHeight", &Camera::viewportHeight);
  c.Field("targetTexture", &Camera::targetTexture);
});
TRUCK_REGISTER_COMPONENT(Light, [](auto& c) {
  c.Field("type", &Light::type);
  c.Field("color", &Light::color);
  c.Field("intensity", &Light::intensity);
  c.Field("range", &Light::range);
  c.Field("spotAngle", &Light::spotAngle);
  c.Field("shadows", &Light::shadows);
  c.Field("shadowStrength", &Light::shadowStrength);
});
// These fill the component's own record; they take effect when Awake copies it to the runtime.
TRUCK_REGISTER_COMPONENT(SceneRenderSettings, [](auto& c) {
  c.Field("skybox", Own(&RenderSettingsState::skybox));
  c.Field("ambientLight", Own(&RenderSettingsState::ambientLight));
  c.Field("ambientIntensity", Own(&RenderSettingsState::ambientIntensity));
  c.Field("ambientMode", Own(&RenderSettingsState::ambientMode));
  c.Field("fog", Own(&RenderSettingsState::fog));
  c.Field("fogColor", Own(&RenderSettingsState::fogColor));
  c.Field("fogMode", Own(&RenderSettingsState::fogMode));
  c.Field("fogDensity", Own(&RenderSettingsState::fogDensity));
  c.Field("fogStartDistance", Own(&RenderSettingsState::fogStartDistance));
  c.Field("fogEndDistance", Own(&RenderSettingsState::fogEndDistance));
  c.Field("reflectionIntensity", Own(&RenderSettingsState::reflectionIntensity));
  c.Field("defaultReflectionMode", Own(&RenderSettingsState::defaultReflectionMode));
  c.Field("customReflection", Own(&RenderSettingsState::customReflection));
  c.Field("sun", Own(&RenderSettingsState::sun));
});
TRUCK_REGISTER_COMPONENT(ReflectionProbe, [](auto& c) {
  // Taken as written; RenderProbe limits it to 1..8192 when it makes the texture.
  c.Field("resolution", &ReflectionProbe::resolution);
  c.Field("size", &ReflectionProbe::size);
  c.Field("center", &ReflectionProbe::center);
  c.Field("hdr", &ReflectionProbe::hdr);
  c.Field("mode", &ReflectionProbe::mode);
  c.Field("refreshMode", &ReflectionProbe::refreshMode);
  c.Field("timeSlicingMode", &ReflectionProbe::timeSlicingMode);
  c.Field("clearFlags", &ReflectionProbe::clearFlags);
  c.Field("backgroundColor", &ReflectionProbe::backgroundColor);
  c.Field("cullingMask", &ReflectionProbe::cullingMask);
  c.Field("intensity", &ReflectionProbe::intensity);
});
}  // namespace truck
