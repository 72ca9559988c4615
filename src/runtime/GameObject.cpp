/*
 * Places objects in a parent/child tree and works out world transforms, lookups and activation
 * from it. A transform stores only local values; world values are recomputed on demand by walking
 * up the parents, so moving a parent needs no update of its children. Children and roots are held
 * in lists of shared pointers, while the link to the parent is a plain pointer, so both sides must
 * change together. Changes of effective activity are detected by comparing activeInHierarchy()
 * before and after an edit, and then reported to the runtime.
 */
#include "platform/GameObject.h"

#include "runtime/Runtime.h"

namespace truck {

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

// Carries the local position up one parent at a time, scaling, then rotating, then translating at
// each level. With local (1,0,0) under an unrotated parent of scale 2 at (5,0,0), the result is
// (7,0,0).
Vec3 Transform::position() const {
  Vec3 p = localPosition_;
  for (const GameObject* o = owner_->parent(); o; o = o->parent()) {
    const Transform& t = o->transform();
    p = t.localRotation_.Rotate(Scale(p, t.localScale_)) + t.localPosition_;
  }
  return p;
}

// Each parent's rotation is multiplied on the left, so the child's own rotation applies first and
// the root's last.
Quat Transform::rotation() const {
  Quat r = localRotation_;
  for (const GameObject* o = owner_->parent(); o; o = o->parent())
    r = o->transform().localRotation_ * r;
  return r;
}

// A plain per-axis product of the scales up the chain; rotations between the levels play no part
// in it.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* o = owner_->parent(); o; o = o->parent())
    s = Scale(s, o->transform().localScale_);
  return s;
}

void Transform::SetPosition(const Vec3& world) {
  Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// For a unit quaternion the conjugate is the inverse, so this removes the parent's world rotation
// and leaves the local one.
void Transform::SetRotation(const Quat& world) {
  Transform* p = parent();
  SetLocalRotation(p ? p->rotation().Conjugate() * world : world);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return rotation().Rotate(Scale(local, lossyScale())) + position();
}

// Undoes translation, rotation and scale in that order, the reverse of TransformPoint. For a
// parent at x=5 with scale 2, world x=7 gives (7-5)/2 = 1. An axis of zero scale cannot be
// inverted and yields 0, which avoids a division by zero.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 d = rotation().Conjugate().Rotate(world - position());
  Vec3 s = lossyScale();
  auto inv = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
  return Scale(d, {inv(s.x), inv(s.y), inv(s.z)});
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Ref<GameObject> GameObject::Create(std::string name, GameObject* parent) {
  return Ref<GameObject>(Runtime::Require().CreateObject(std::move(name), parent));
}

GameObject* GameObject::Find(std::string_view path) {
  Runtime& rt = Runtime::Require();
  // A path with a slash is resolved by the runtime, not by the walk below.
  if (path.find('/') != std::string_view::npos) return rt.Find(path);
  // A bare name: the first active object of that name anywhere.
  std::function<GameObject*(GameObject&)> walk = [&](GameObject& o) -> GameObject* {
    // An inactive object ends the walk on its branch, so its descendants are skipped even if their
    // own flags are on.
    if (o.IsDestroyed() || !o.activeSelf()) return nullptr;
    if (o.name() == path) return &o;
    for (auto& ch : o.children())
      if (auto* f = walk(*ch)) return f;
    return nullptr;
  };
  for (auto& r : rt.roots())
    if (auto* f = walk(*r)) return f;
  return nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  // Under an inactive ancestor both readings are false: the flag changes, but the runtime is told
  // nothing until the ancestor is activated.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (!was && now) runtime_->OnObjectActivated(*this);
  else if (was && !now) {
    // The callbacks see the object as still active while they run, as engines report it.
    activeSelf_ = true;
    runtime_->OnObjectDeactivated(*this);
    activeSelf_ = false;
  }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose has to be read before parent_ changes, because it is computed through the
  // current parents.
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  const bool was = activeInHierarchy();
  auto& from = parent_ ? parent_->children_ : runtime_->roots_;
  // Keeps the object alive between the two lists: erasing the entry could otherwise drop the last
  // shared pointer and destroy this object in mid-move.
  std::shared_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      self = *it;
      from.erase(it);
      break;
    }
  if (!self) return;
  parent_ = newParent;
  (newParent ? newParent->children_ : runtime_->roots_).push_back(self);
  // The persistent flag counts only on a root, as IsPersistent() shows, so it is cleared once the
  // object sits under a parent.
  if (newParent) persistent_ = false;
  // Only position and rotation are restored. The local scale stays as it was, so the world scale
  // may change with the new parent.
  if (worldPositionStays) transform_.SetPositionAndRotation(pos, rot);
  const bool now = activeInHierarchy();
  if (!was && now) runtime_->OnObjectActivated(*this);
  else if (was && !now) runtime_->OnObjectDeactivated(*this);
}

GameObject& GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw IndexOutOfRangeError(index, children_.size());
  return *children_[index];
}

// Matches the path one segment at a time and backtracks over siblings of equal name: for "a/b", if
// the first "a" has no child "b", the next "a" is tried. Destroyed objects are skipped, inactive
// ones are not.
GameObject* GameObject::FindInList(const std::vector<std::shared_ptr<GameObject>>& list,
                                   std::string_view path) {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& o : list) {
    if (o->destroyed_ || o->name_ != head) continue;
    if (slash == std::string_view::npos) return o.get();
    if (GameObject* f = o->FindChild(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

GameObject& GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

bool GameObject::IsPersistent() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->persistent_;
}

// The owner is set before the runtime is notified, so the component can already reach its object.
// The reference is taken first because c is empty after the move.
void GameObject::Attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  runtime_->OnComponentAttached(ref);
}

void Destroy(GameObject& object) { object.runtime().DestroyObject(object); }
void Destroy(Component& component) { component.gameObject().runtime().DestroyComponent(component); }
void MarkPersistent(GameObject& object) { object.runtime().MakePersistent(object); }

}  // namespace truck
