#pragma once
// Scene objects: a tree of named, tagged objects with an active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace truck {

class Component;
class GameObject;
class Runtime;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; ++version_; }
  void SetLocalRotation(const Quat& r) { localRotation_ = r.Normalized(); ++version_; }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }
  void SetLocalScale(const Vec3& s) { localScale_ = s; ++version_; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& r) { SetPosition(p); SetRotation(r); }
  // Place this transform at `target`: copy its world position and rotation.
  void PlaceAt(const Transform& target) { SetPositionAndRotation(target.position(), target.rotation()); }

  Vec3 forward() const { return rotation().Rotate(Vec3::Forward()); }
  Vec3 right() const { return rotation().Rotate(Vec3::Right()); }
  Vec3 up() const { return rotation().Rotate(Vec3::Up()); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vec3& eulerDelta) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDelta)); }

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;
  // Increases on every change of this transform's own local values (physics uses it to tell a
  // placement by game code from its own motion).
  unsigned long long version() const { return version_; }

 private:
  GameObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  unsigned long long version_ = 0;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // Creates an object in the running scene (under `parent` when given). Components added to it
  // get their creation callbacks at once unless a scene is being loaded.
  static Ref<GameObject> Create(std::string name, GameObject* parent = nullptr);
  // Finds an active object by path ("Canvas/Panel/Button") among the scene's roots.
  static GameObject* Find(std::string_view path);

  GameObject(Runtime& runtime, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept. nullptr makes it a root.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject& GetChild(int index) const;  // throws IndexOutOfRangeError
  // Finds a descendant by relative path ("Panel/Button"), active or not.
  GameObject* FindChild(std::string_view path) const { return FindInList(children_, path); }
  // Resolves "a/b/c" starting among `list` (a parent's children or the scene's roots).
  static GameObject* FindInList(const std::vector<std::shared_ptr<GameObject>>& list,
                                std::string_view path);
  // "Root/Child/Grandchild".
  std::string Path() const;
  GameObject& Root();

  bool IsDestroyed() const { return destroyed_; }
  bool IsPersistent() const;
  Runtime& runtime() const { return *runtime_; }
  Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  void AddComponent(std::shared_ptr<Component> c) { Attach(std::move(c)); }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Runtime;
  friend class Component;
  void Attach(std::shared_ptr<Component> c);

  Runtime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;  // roots only
  GameObject* parent_ = nullptr;
  Transform transform_{*this};
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

// Destroys an object with its children and components (OnDisable, OnDestroy). The object counts
// as absent at once; its memory goes at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Keeps the object's root across scene loads.
void MarkPersistent(GameObject& object);

// "A second copy gives way to the first": when `instance` already holds another live component,
// the object of `self` is destroyed and false is returned; otherwise `self` becomes the instance,
// its object is made persistent (when asked) and true is returned.
template <class T>
bool KeepFirstInstance(T& self, Ref<T>& instance, bool persistent = true);

}  // namespace truck

#include "platform/Component.h"

namespace truck {

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
bool KeepFirstInstance(T& self, Ref<T>& instance, bool persistent) {
  T* current = instance.get();
  if (current && current != &self) {
    Destroy(self.gameObject());
    return false;
  }
  instance = Ref<T>(std::static_pointer_cast<T>(self.shared_from_this()));
  if (persistent) MarkPersistent(self.gameObject());
  return true;
}

}  // namespace truck
