/*
 * Turns a JSON scene file into live game objects in stages, each starting only if the one before
 * reported no errors. The text is parsed, templates and models are merged into ObjectDef trees, a
 * plan of PlanNodes with real component instances is built, and every field is read once as a
 * check. Instantiation then creates the objects and reads fields again to fill in references.
 * Definitions and plans hold pointers into the parsed text, so SceneData must live as long as the
 * plan. The checked SceneData is also cached per file, so an unchanged file goes straight to
 * building a plan.
 */
#include "runtime/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <nlohmann/json.hpp>
#include <limits>
#include <map>
#include <set>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "runtime/ContentLookup.h"
#include "runtime/ModelCache.h"
#include "runtime/Runtime.h"
#include "runtime/SceneBindings.h"
#include "runtime/SceneJson.h"
#include "runtime/SourceFile.h"

namespace truck {

using json = nlohmann::json;
using scenejson::Member;
using scenejson::Value;

// Joins the parts that are not empty with ": ", so file "a.json", object "Car/Wheel", no field and
// message "m" give "a.json: Car/Wheel: m".
std::string SceneError::ToString() const {
  std::string out = file;
  for (const std::string* part : {&object, &field})
    if (!part->empty()) out += (out.empty() ? "" : ": ") + *part;
  return out + (out.empty() ? "" : ": ") + message;
}

namespace {

// Worded with an article because callers append it to phrases such as "expected an array, got ".
const char* TypeName(const Value& v) {
  switch (v.type()) {
    case Value::Type::Null: return "null";
    case Value::Type::Bool: return "a boolean";
    case Value::Type::Int:
    case Value::Type::Unsigned: return "a whole number";
    case Value::Type::Float: return "a number";
    case Value::Type::String: return "a string";
    case Value::Type::Array: return "an array";
    case Value::Type::Object: return "an object";
  }
  return "an unsupported value";
}

// A JSON number that converts to float without overflow.
bool IsFloat(const Value& v) {
  // The range is tested on the double, before any narrowing: 1e300 is finite as a double but has
  // no float value, so it is refused here. Whole numbers pass as well, so [0, 1, 2] is a valid
  // vector.
  if (!v.is_number()) return false;
  const double d = v.number<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

std::string ReadableClass(const char* typeName) { return detail::ReadableTypeName(typeName); }

}  // namespace

// ---------------------------------------------------------------- the plan

struct PlanNode;

// The one member of a component entry that is not a field: `"enabled": false` creates the
// component switched off, as game code would leave it for a trigger to switch on.
constexpr const char* kEnabledMember = "enabled";

// One field of a component entry, its class's binding found once.
struct PlanField {
  // Belongs to the class's TypeInfo, while `name` and `value` point into the parsed text that
  // PreparedScene::data keeps alive.
  const FieldInfo* info = nullptr;
  std::string_view name;  // the key in the scene data
  const Value* value = nullptr;
  // Whether instantiating reads it (again): after a check, only the fields that named objects
  // or components, since the check already read every value into the same instance.
  bool read = true;
};

// The instance is made while the plan is built, filled by the check, and then the same instance is
// attached to the game object. That is why a plan can serve for one instantiation only.
struct PlanComponent {
  const TypeInfo* type = nullptr;
  std::shared_ptr<Component> instance;
  std::vector<PlanField> fields;  // in the order of the scene data
  bool enabled = true;
};

// Children keep a raw pointer to their parent node, so a node must not move once its children are
// built: size the vectors first, and don't add to them or copy nodes afterwards.
struct PlanNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position{};
  Vec3 euler{};
  Vec3 scale{1, 1, 1};
  PlanNode* parent = nullptr;
  std::vector<PlanComponent> components;
  std::vector<PlanNode> children;
  std::shared_ptr<GameObject> object;  // set while instantiating

  // Spelled out for error messages only.
  std::string Path() const { return parent ? parent->Path() + "/" + name : name; }
};

namespace {

// Values of a component entry or a transform by key, in key order as the file's objects keep
// them; an override replaces the value it names.
using Values = std::vector<std::pair<std::string_view, const Value*>>;

// Relies on the list being sorted by key without duplicates, and keeps it so. With "mass" and
// "speed" present, putting "radius" inserts it between them, while putting "speed" swaps the value
// pointer.
void Put(Values& list, std::string_view key, const Value* value) {
  auto it = std::lower_bound(list.begin(), list.end(), key,
                             [](const auto& e, std::string_view k) { return e.first < k; });
  if (it != list.end() && it->first == key) it->second = value;
  else list.insert(it, {key, value});
}

// Both the class name and the field values are views into a parsed document, so copying a
// definition copies no JSON values.
struct ComponentDef {
  std::string_view cls;
  Values fields;
};

// An object with every template applied. Its values are those of the parsed text, by reference:
// a template's instances share them.
struct ObjectDef {
  // Null means the key was not written. A value of the wrong type is still stored here and
  // reported by PlanBuilder, once overrides have settled which value counts.
  const Value* name = nullptr;  // as written, checked when the plan is built
  const Value* tag = nullptr;
  const Value* active = nullptr;
  bool hasTransform = false;
  Values transform;
  bool hasComponents = false;
  std::vector<ComponentDef> components;
  bool hasChildren = false;
  std::vector<ObjectDef> children;
};

// A file's parsed text and its objects with every template applied; plans point into it.
struct SceneData {
  // Owns the text every definition in `roots` refers to, apart from values that came from models,
  // whose documents are kept alive by `models`.
  std::unique_ptr<scenejson::Document> doc;
  std::vector<ObjectDef> roots;
  std::vector<std::shared_ptr<const Model>> models;  // the objects of those named hold their values
};

}  // namespace

// `data` is shared because later plans for the same file can be built from it. The component
// instances inside `roots` belong to this plan alone, and `instantiated` guards against using them
// twice.
struct PreparedScene {
  std::string file;
  std::shared_ptr<const SceneData> data;
  std::vector<PlanNode> roots;
  bool instantiated = false;
};

namespace {

// ---------------------------------------------------------------- limits

// Far above what our worlds use (a few levels deep, a few thousand objects, templates two or
// three deep), and low enough that recursion stays within the stack and expansion within memory.
constexpr int kMaxJsonDepth = 256;             // nested JSON arrays and objects
constexpr std::size_t kMaxObjectDepth = 64;    // objects inside objects
constexpr std::size_t kMaxTemplateChain = 32;  // templates expanded inside one another
constexpr std::size_t kMaxObjects = 50000;     // objects after every template is expanded
// Bytes of JSON text the template copies would take, about; bounds what expansion allocates.
constexpr std::size_t kMaxExpandedBytes = 16u << 20;

// About the length of `v` as JSON text.
std::size_t TextSize(const Value& v) {
  // An estimate: strings cost their length plus quotes, and numbers, booleans and null a flat 8.
  // So [1,2] counts 2 + 9 + 9 = 20, and {"a":"xy"} counts 2 + 1 + 4 + 4 = 11.
  switch (v.type()) {
    case Value::Type::String: return v.str().size() + 2;
    case Value::Type::Array: {
      std::size_t n = 2;
      for (const auto& e : v) n += TextSize(e) + 1;
      return n;
    }
    case Value::Type::Object: {
      std::size_t n = 2;
      for (const Member* m = v.members(); m != v.members_end(); ++m)
        n += m->key.size() + 4 + TextSize(m->value);
      return n;
    }
    default: return 8;
  }
}

// Same sum as for a JSON object, over a merged list that no longer exists as one object in the
// text.
std::size_t TextSize(const Values& values) {
  std::size_t n = 2;
  for (const auto& [key, value] : values) n += key.size() + 4 + TextSize(*value);
  return n;
}

// About the length of an expanded object written out as JSON text.
std::size_t TextSize(const ObjectDef& o) {
  // The numbers passed to `member` below are the lengths of the keys: 4 for "name", 9 for
  // "transform" and so on.
  std::size_t n = 2;
  auto member = [&](std::size_t keyLength, std::size_t valueSize) { n += keyLength + 4 + valueSize; };
  if (o.name) member(4, TextSize(*o.name));
  if (o.tag) member(3, TextSize(*o.tag));
  if (o.active) member(6, TextSize(*o.active));
  if (o.hasTransform) member(9, TextSize(o.transform));
  if (o.hasComponents) {
    std::size_t list = 2;
    // Each entry is written {"Class": {...}}: 2 for the outer braces, the class name with its 4 of
    // punctuation, the fields, and 1 for the comma.
    for (const auto& c : o.components) list += 2 + c.cls.size() + 4 + TextSize(c.fields) + 1;
    member(10, list);
  }
  if (o.hasChildren) {
    std::size_t list = 2;
    for (const auto& c : o.children) list += TextSize(c) + 1;
    member(8, list);
  }
  return n;
}

// Levels of objects below `object` (0 without children).
std::size_t ObjectHeight(const ObjectDef& object) {
  // An object with a child that has a child of its own has height 2. The template cache stores
  // this so that a copy can be checked against the depth limit without walking it.
  std::size_t h = 0;
  for (const auto& c : object.children) h = std::max(h, 1 + ObjectHeight(c));
  return h;
}

// ---------------------------------------------------------------- template expansion

class Expander {
 public:
  // Keeps references to the file name, the errors and the model list, so all three must outlive
  // the expander. `templates` may be null, in which case every template name is unknown.
  Expander(const Value* templates, const std::string& file, std::vector<SceneError>& errors,
           std::vector<std::shared_ptr<const Model>>& models)
      : templates_(templates), file_(file), errors_(errors), models_(models) {}

  // `asPath` names the instance while its template is expanded, so errors point at it.
  ObjectDef Expand(const Value& def, const std::string& parentPath,
                   const std::string* asPath = nullptr) {
    // After a limit is hit, the recursion unwinds by returning empty definitions, which are never
    // built because the error refuses the file.
    if (stopped_) return {};
    if (!def.is_object()) {
      Error(parentPath, "", std::string("an object must be a JSON object, not ") + TypeName(def));
      return {};
    }
    const std::string path = asPath ? *asPath : PathOf(def, parentPath);
    // A template's own root is the instance, already counted.
    if (!asPath && ++objects_ > kMaxObjects)
      return Stop(path, "", "more than " + std::to_string(kMaxObjects) + " objects");
    ObjectDef base;
    if (const Value* it = def.find("template")) {
      if (!it->is_string()) {
        Error(path, "template", "expected a template name");
      } else {
        // The order of these tests matters. A name still on the stack is a cycle and has to be
        // caught before the recursion below, which would otherwise not end. With A and B open, a
        // use of A reports "A -> B -> A".
        const std::string name(it->str());
        const Value* definition = templates_ ? templates_->find(name) : nullptr;
        if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
          std::string chain;
          for (const auto& s : stack_) chain += s + " -> ";
          Error(path, "template", "template cycle: " + chain + name);
        } else if (!definition) {
          Error(path, "template", "unknown template '" + name + "'");
        } else if (stack_.size() >= kMaxTemplateChain) {
          return Stop(path, "template", "templates inside templates more than " +
                                            std::to_string(kMaxTemplateChain) + " deep");
        } else {
          // Thirty pedestrians expand their template once; a copy is far cheaper than a rerun.
          // A template with errors is cached too: its errors are reported once, not per copy.
          auto cached = cache_.find(name);
          // A copy skips the recursion that counts objects and nesting, so its stored totals are
          // charged here instead, and before the copy is made, so an oversized one is never
          // allocated.
          if (cached != cache_.end()) {
            // The count excludes the template's root, because the instance itself was already
            // counted above. A template with a root and three children adds 3 here, for 4 objects
            // in all.
            objects_ += cached->second.objects;
            copiedBytes_ += cached->second.bytes;
            if (objects_ > kMaxObjects)
              return Stop(path, "template", "more than " + std::to_string(kMaxObjects) + " objects");
            if (copiedBytes_ > kMaxExpandedBytes)
              return Stop(path, "template", "templates expand to more than " +
                                                std::to_string(kMaxExpandedBytes >> 20) + " MiB");
            // An instance with 60 objects around it may take a template of height 4, but one of
            // height 5 would reach 65 and is refused.
            if (depth_ + cached->second.height > kMaxObjectDepth) return TooDeepObjects(path);
            base = cached->second.expanded;
          } else {
            // The difference after expansion gives the objects the template adds below its root.
            // Its first expansion is counted as it runs, so only later copies add the cached
            // figures.
            const std::size_t objectsBefore = objects_;
            // The name stays on the stack just while its definition is expanded, so using one
            // template for two siblings is not taken for a cycle.
            stack_.push_back(name);
            base = Expand(*definition, parentPath, &path);
            stack_.pop_back();
            if (stopped_) return {};
            cache_.emplace(name, Cached{base, objects_ - objectsBefore, TextSize(base),
                                        ObjectHeight(base)});
          }
        }
      }
    }
    // A model's nodes come before what the object writes itself, which overrides them as an
    // instance overrides its template.
    if (const Value* m = def.find("model")) ApplyModel(base, *m, path);
    // Runs last so that what the object writes itself wins over both its template and its model.
    Apply(base, def, path);
    return base;
  }

  bool stopped() const { return stopped_; }

 private:
  // Only for error messages. An object without a name is shown by its template's, so a "Lamp"
  // instance under "Street" reads "Street/Lamp", even if the template gives it another name when
  // the plan is built.
  std::string PathOf(const Value& def, const std::string& parentPath) const {
    std::string name;
    if (const Value* n = def.find("name"); n && n->is_string()) name = n->str();
    else if (const Value* t = def.find("template"); t && t->is_string()) name = t->str();
    else name = "(unnamed)";
    return parentPath.empty() ? name : parentPath + "/" + name;
  }

  // Lays the model's root object over the base as if its members had been written here. A model
  // that fails to load is reported, and expansion goes on so that further errors are found too.
  void ApplyModel(ObjectDef& base, const Value& value, const std::string& path) {
    if (!value.is_string()) {
      Error(path, "model", "expected a model name");
      return;
    }
    std::string error;
    std::shared_ptr<const Model> model = LoadModel(std::string(value.str()), error);
    if (!model) {
      Error(path, "model", error);
      return;
    }
    // Apply stores pointers into the model's document, so the model must be held for as long as
    // the definitions are. Each one is held once, however many objects name it.
    if (std::find(models_.begin(), models_.end(), model) == models_.end()) models_.push_back(model);
    Apply(base, model->objects->root(), path);
  }

  // Lays one definition over another in place: name, tag and active are replaced, the transform
  // merges key by key, components merge by class and children by name. Bad members are reported
  // and skipped while the loop goes on, so one run shows as many errors as it can.
  void Apply(ObjectDef& base, const Value& def, const std::string& path) {
    for (const Member* m = def.members(); m != def.members_end(); ++m) {
      const std::string_view key = m->key;
      const Value& value = m->value;
      if (key == "template" || key == "model") continue;
      if (key == "name") {
        base.name = &value;
      } else if (key == "tag") {
        base.tag = &value;
      } else if (key == "active") {
        base.active = &value;
      } else if (key == "transform") {
        if (!value.is_object()) {
          Error(path, "transform", std::string("expected an object, got ") + TypeName(value));
          continue;
        }
        // An instance that writes only "position" keeps its template's rotation and scale.
        base.hasTransform = true;
        for (const Member* t = value.members(); t != value.members_end(); ++t)
          Put(base.transform, t->key, &t->value);
      } else if (key == "components") {
        if (!value.is_array()) {
          Error(path, "components", std::string("expected an array, got ") + TypeName(value));
          continue;
        }
        base.hasComponents = true;
        // Only the template's components take overrides: two of one class in one definition
        // (a body's collider and its trigger) are two components.
        const std::size_t inherited = base.components.size();
        for (const Value& c : value) {
          // Size 1 is required because the single key is the class. Two classes in one entry would
          // leave their order to key sorting instead of to the list.
          if (!c.is_object() || c.size() != 1 || !c.members()->value.is_object()) {
            Error(path, "components", "a component is written {\"Class\": {fields}}");
            continue;
          }
          const std::string_view cls = c.members()->key;
          const Value& fields = c.members()->value;
          // Worked out afresh for each entry, since the push_back below can reallocate the vector
          // and leave older iterators dangling.
          const auto inheritedEnd = base.components.begin() + static_cast<std::ptrdiff_t>(inherited);
          auto same = std::find_if(base.components.begin(), inheritedEnd,
                                   [&](const ComponentDef& e) { return e.cls == cls; });
          if (same == inheritedEnd) {
            ComponentDef added{cls, {}};
            added.fields.reserve(fields.size());
            for (const Member* f = fields.members(); f != fields.members_end(); ++f)
              added.fields.emplace_back(f->key, &f->value);  // already in key order
            base.components.push_back(std::move(added));
          } else {
            // Fields the instance does not mention keep the template's values. If the template has
            // several components of this class, the first takes the override.
            for (const Member* f = fields.members(); f != fields.members_end(); ++f)
              Put(same->fields, f->key, &f->value);
          }
        }
      } else if (key == "children") {
        if (!value.is_array()) {
          Error(path, "children", std::string("expected an array, got ") + TypeName(value));
          continue;
        }
        base.hasChildren = true;
        // Checked before going a level deeper, so 64 objects may surround another but not 65. This
        // bounds the recursion between Expand and Apply, which uses stack for every level.
        if (depth_ >= kMaxObjectDepth) {
          TooDeepObjects(path);
          continue;
        }
        ++depth_;
        for (const Value& ch : value) {
          // Leaves by break, not return, so that the decrement after the loop still runs and
          // `depth_` stays balanced.
          if (stopped_) break;
          ObjectDef* same = nullptr;
          // A child that names a template is always added as a new object. Only a child without
          // one can override an existing child, which it finds by its written name.
          const Value* n = ch.is_object() && !ch.find("template") ? ch.find("name") : nullptr;
          if (n && n->is_string())
            for (auto& e : base.children)
              if (e.name && e.name->is_string() && e.name->str() == n->str()) {
                same = &e;
                break;
              }
          if (same) {
            // Overriding changes an object that has already been counted, so this path does not go
            // through Expand and leaves `objects_` alone.
            const std::string childPath = path + "/" + std::string(n->str());
            Apply(*same, ch, childPath);
          } else {
            base.children.push_back(Expand(ch, path));
          }
        }
        --depth_;
      } else {
        Error(path, std::string(key), "unknown object property (name, tag, active, transform, "
                                      "components, children, template, model)");
      }
    }
  }

  void Error(const std::string& object, const std::string& field, std::string message) {
    errors_.push_back({file_, object, field, std::move(message)});
  }
  // Past a limit nothing more is expanded: the file is refused with this one error.
  ObjectDef Stop(const std::string& object, const std::string& field, const std::string& what) {
    // The flag is tested before it is set, so just the first limit reached is reported while the
    // outer calls unwind.
    if (!stopped_) Error(object, field, "scene too large: " + what + " (see docs/scene-files.md)");
    stopped_ = true;
    return {};
  }

  ObjectDef TooDeepObjects(const std::string& object) {
    return Stop(object, "children",
                "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
  }

  struct Cached {
    ObjectDef expanded;
    std::size_t objects = 0;  // below the root
    std::size_t bytes = 0;    // TextSize of `expanded`
    std::size_t height = 0;   // ObjectHeight of `expanded`
  };
  const Value* templates_;
  const std::string& file_;
  std::vector<SceneError>& errors_;
  std::vector<std::shared_ptr<const Model>>& models_;
  // Names of the templates being expanded right now, outermost first. It serves the cycle test,
  // the text of its message and the chain limit.
  std::vector<std::string> stack_;
  std::map<std::string, Cached, std::less<>> cache_;
  // Counts objects written out and objects copied from the cache alike, over the whole file.
  std::size_t objects_ = 0;
  std::size_t copiedBytes_ = 0;
  std::size_t depth_ = 0;  // objects nested around the one being expanded
  bool stopped_ = false;
};

// ---------------------------------------------------------------- building the plan

class PlanBuilder {
 public:
  PlanBuilder(const std::string& file, std::vector<SceneError>& errors)
      : file_(file), errors_(errors) {}

  // Fills a node that already sits at its final address and then recurses into its children. A
  // component with an error is left out of the plan, but the rest is still examined, so all of the
  // definition's faults are gathered in one pass.
  void Build(const ObjectDef& def, PlanNode& node, PlanNode* parent) {
    node.parent = parent;
    if (def.name && def.name->is_string()) node.name = def.name->str();
    else if (def.name) Error(PathFor(parent, "(unnamed)"), "name", "expected a string");
    else Error(PathFor(parent, "(unnamed)"), "name", "an object needs a name");
    // Later messages need something to show in paths, so an empty string as a name ends up as
    // "(unnamed)" too.
    if (node.name.empty()) node.name = "(unnamed)";
    if (const Value* t = def.tag) {
      if (t->is_string()) node.tag = t->str();
      else Error(node.Path(), "tag", std::string("expected a string, got ") + TypeName(*t));
    }
    if (const Value* a = def.active) {
      if (a->is_boolean()) node.active = a->boolean();
      else Error(node.Path(), "active", std::string("expected true or false, got ") + TypeName(*a));
    }
    // Values that are not written keep PlanNode's defaults: position and rotation zero, scale one.
    for (const auto& [k, v] : def.transform) {
      Vec3* target = k == "position" ? &node.position
                     : k == "rotation" ? &node.euler
                     : k == "scale"    ? &node.scale
                                       : nullptr;
      if (!target) {
        Error(node.Path(), "transform." + std::string(k),
              "unknown transform value (position, rotation, scale)");
      } else if (!v->is_array() || v->size() != 3 ||
                 !std::all_of(v->begin(), v->end(), [](const Value& e) { return IsFloat(e); })) {
        Error(node.Path(), "transform." + std::string(k), "expected [x, y, z] within the float range");
      } else {
        *target = {(*v)[0].number<float>(), (*v)[1].number<float>(), (*v)[2].number<float>()};
      }
    }
    node.components.reserve(def.components.size());
    for (const auto& c : def.components) {
      const std::string_view cls = c.cls;
      const TypeInfo* type = TypeRegistry::Instance().Find(cls);
      // A class can be registered and still have no way to be created, and the two cases get
      // different messages.
      if (!type || !type->create) {
        Error(node.Path(), std::string(cls), type ? "component class cannot be created from scene data"
                                                : "unknown component class");
        continue;
      }
      PlanComponent pc;
      pc.type = type;
      pc.fields.reserve(c.fields.size());
      // Cleared by a bad member without leaving the loop, so every wrong field of the component is
      // reported before it is dropped.
      bool ok = true;
      for (const auto& [fk, fv] : c.fields) {
        // Taken before the class's own fields are looked up, so a field called "enabled" in a
        // component class cannot be set from scene data.
        if (fk == kEnabledMember) {
          if (!fv->is_boolean()) {
            Error(node.Path(), std::string(cls) + "." + std::string(fk),
                  std::string("expected true or false, got ") + TypeName(*fv));
            ok = false;
          } else {
            pc.enabled = fv->boolean();
          }
          continue;
        }
        if (const FieldInfo* field = type->FindField(fk)) {
          pc.fields.push_back({field, fk, fv});
        } else {
          Error(node.Path(), std::string(cls) + "." + std::string(fk), "unknown field");
          ok = false;
        }
      }
      if (!ok) continue;
      // Created even when the plan is only being validated, because the check reads into real
      // instances and matches references against their actual classes.
      pc.instance = type->create();
      node.components.push_back(std::move(pc));
    }
    // Sized once before the recursion: each child hands its own address to its children as their
    // parent, and growing the vector later would invalidate those pointers.
    node.children.resize(def.children.size());
    for (std::size_t i = 0; i < def.children.size(); ++i)
      Build(def.children[i], node.children[i], &node);
  }

  void Error(const std::string& object, const std::string& field, std::string message) {
    errors_.push_back({file_, object, field, std::move(message)});
  }

 private:
  // For errors raised before the node has a name of its own, when Path() would end in an empty
  // segment.
  static std::string PathFor(const PlanNode* parent, const std::string& name) {
    return parent ? parent->Path() + "/" + name : name;
  }
  const std::string& file_;
  std::vector<SceneError>& errors_;
};

// ---------------------------------------------------------------- reading fields

class JsonReader;

// Shared by all readers of one pass. `readers` is a deque because nested readers point to their
// parents and callers hold references to them, and adding at the end of a deque does not move its
// elements.
struct ReadContext {
  std::vector<PlanNode>* roots = nullptr;
  PlanNode* self = nullptr;
  bool real = false;                        // objects exist (instantiation), else a check
  std::vector<BoundTarget>* record = nullptr;  // references seen, in order
  bool sawReference = false;                // the field being read named an object or component
  // Readers of the elements and members of the field being read; cleared after each field.
  std::deque<JsonReader> readers;
};

// Among siblings with the same name the first in scene order is taken, so a path cannot reach the
// others.
PlanNode* FindNode(std::vector<PlanNode>& list, std::string_view name) {
  for (auto& n : list)
    if (n.name == name) return &n;
  return nullptr;
}

// Follows a path through the plan, not through live objects, so it works in the check as well.
// From "Street/Car", "../Lamp/Bulb" goes up to Street and then down to Lamp and Bulb, while
// "Street/Lamp" starts at the roots. Returns null as soon as a step fails, including ".." above a
// root.
PlanNode* Resolve(ReadContext& ctx, std::string_view path) {
  PlanNode* node = nullptr;
  const bool relative = path == "." || path == ".." || path.rfind("./", 0) == 0 ||
                        path.rfind("../", 0) == 0;
  bool first = true;
  std::size_t pos = 0;
  if (relative) node = ctx.self;
  // Uses <= so that the end of the text still yields a segment: "" and "Car/" both produce an
  // empty one and are refused below. After the last segment `pos` is set to size + 1, which ends
  // the loop.
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string_view seg = path.substr(pos, slash == std::string_view::npos ? path.npos : slash - pos);
    pos = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
    // "." and ".." have a meaning only when the path begins with one of them. In "Car/../Lamp" the
    // ".." is looked up as an ordinary child name.
    if (relative && seg == ".") continue;
    if (relative && seg == "..") {
      if (!node) return nullptr;
      node = node->parent;
      if (!node) return nullptr;
      continue;
    }
    if (seg.empty()) return nullptr;
    if (!relative && first) node = FindNode(*ctx.roots, seg);
    else node = node ? FindNode(node->children, seg) : nullptr;
    first = false;
    if (!node) return nullptr;
  }
  return node;
}

// Presents one JSON value to the field-reading functions of the component classes. The same reader
// serves the check and the instantiation; the pass differs only in what ReadObject returns and in
// whether references are recorded.
class JsonReader : public FieldReader, public ValueKindReader {
 public:
  Kind ValueKind() const override {
    switch (v_.type()) {
      case Value::Type::Bool: return Kind::Bool;
      case Value::Type::Int:
      case Value::Type::Unsigned: return Kind::Int;
      case Value::Type::Float: return Kind::Number;
      case Value::Type::String: return Kind::String;
      case Value::Type::Array: return Kind::Array;
      case Value::Type::Object: return Kind::Object;
      default: return Kind::Null;
    }
  }
  // `parent` and the index or member name place the value inside its field for error messages,
  // which spell the place out only when they are thrown ("[2].color").
  JsonReader(const Value& v, ReadContext& ctx, const JsonReader* parent = nullptr,
             std::size_t index = 0, const std::string_view* member = nullptr)
      : v_(v), ctx_(ctx), parent_(parent), index_(index), member_(member) {}

  // Read from the field's outermost reader afterwards, to tell a list of references from a single
  // one when the binding is recorded.
  bool isArrayRead = false;

  bool IsNull() override { return v_.is_null(); }
  bool ReadBool() override {
    if (!v_.is_boolean()) Fail("expected true or false");
    return v_.boolean();
  }
  long long ReadInt() override {
    if (v_.is_number_integer()) return v_.number<long long>();
    if (v_.is_number_float()) {
      double d = v_.number<double>();
      // Whole numbers written as 3.0 or 1e3 are accepted and 2.5 is not. The bound lies just under
      // 2^53, up to which a double holds every whole number exactly.
      if (std::floor(d) == d && std::fabs(d) < 9e15) return static_cast<long long>(d);
    }
    Fail("expected a whole number");
  }
  // Within the float range, since most number fields are floats.
  double ReadNumber() override {
    // Two tests, so that a string is told it is not a number while 1e39 is told it is out of
    // range.
    if (!v_.is_number()) Fail("expected a number");
    if (!IsFloat(v_)) Fail("out of range: numbers are at most 3.4e38 in size");
    return v_.number<double>();
  }
  std::string ReadString() override {
    if (!v_.is_string()) Fail("expected a string");
    return std::string(v_.str());
  }
  // The path is verified in both passes, but in the check there are no objects yet and null is
  // returned. Recording the reference is what makes the field be read again later.
  std::shared_ptr<GameObject> ReadObject() override {
    if (v_.is_null()) {
      Record(nullptr);
      return nullptr;
    }
    if (!v_.is_string()) Fail("expected an object path or null");
    const std::string path(v_.str());
    if (path.find('#') != std::string::npos) Fail("'" + path + "': an object reference takes no #Class");
    PlanNode* node = Resolve(ctx_, path);
    if (!node) Fail("'" + path + "' names no object in this scene");
    Record(node);
    // Objects are all created before the real pass starts, so this is set even for an object that
    // comes later in the file.
    return ctx_.real ? node->object : nullptr;
  }
  // With "Path#Class" the first component whose class name is exactly that must also fit the
  // field's type. With "Path" alone, the first component that fits is taken and the others are
  // passed over. The instance already exists in the plan, so the check returns it too.
  std::shared_ptr<Component> ReadComponent(const char* className,
                                           bool (*matches)(const Component&)) override {
    if (v_.is_null()) {
      Record(nullptr);
      return nullptr;
    }
    if (!v_.is_string()) Fail("expected a component path (\"Path\" or \"Path#Class\") or null");
    const std::string text(v_.str());
    const std::size_t hash = text.find('#');
    // Without a '#' the position is npos, and substr then returns the whole text as the path.
    const std::string path = text.substr(0, hash);
    const std::string cls = hash == std::string::npos ? "" : text.substr(hash + 1);
    PlanNode* node = Resolve(ctx_, path);
    if (!node) Fail("'" + path + "' names no object in this scene");
    for (auto& pc : node->components) {
      if (!cls.empty() && pc.type->name != cls) continue;
      if (!matches(*pc.instance)) {
        // A named class that does not fit is an error rather than a reason to look further, since
        // the scene data asked for that class.
        if (!cls.empty()) Fail(cls + " on '" + path + "' is not a " + ReadableClass(className));
        continue;
      }
      Record(node);
      return pc.instance;
    }
    Fail("'" + path + "' has no " + (cls.empty() ? ReadableClass(className) : cls));
  }
  std::size_t ArraySize() override {
    if (!v_.is_array()) Fail("expected an array");
    isArrayRead = true;
    return v_.size();
  }
  // The reader lives in the shared context, and the reference stays valid until the current field
  // is finished.
  FieldReader& Element(std::size_t index) override {
    return ctx_.readers.emplace_back(v_.at(index), ctx_, this, index);
  }
  // Unlike OptionalMember, this rejects a value that is not an object. In both, a missing key
  // gives nullptr and leaves the decision to the caller.
  FieldReader* Member(const char* name) override {
    if (!v_.is_object()) Fail("expected an object");
    return Find(name);
  }
  FieldReader* OptionalMember(const char* name) override {
    return v_.is_object() ? Find(name) : nullptr;
  }

 private:
  FieldReader* Find(const char* name) {
    const scenejson::Member* m = v_.member(name);
    if (!m) return nullptr;
    return &ctx_.readers.emplace_back(m->value, ctx_, this, 0, &m->key);
  }
  // Where the value sits inside its field: "" for the field itself, "[2].color" below it.
  std::string Place() const {
    // Climbs to the field's own reader, which has no parent, and builds the text on the way back:
    // member "color" of element 2 becomes "[2].color". It runs only when an error is thrown, so
    // ordinary reads build no strings.
    if (!parent_) return "";
    std::string place = parent_->Place();
    if (member_) return place + "." + std::string(*member_);
    return place + "[" + std::to_string(index_) + "]";
  }
  [[noreturn]] void Fail(const std::string& what) {
    std::string msg = what;
    // Only messages that start with "expected" gain the actual type, as in "[2].color: expected a
    // string, got an array". Keep that opening word for type errors and avoid it for others.
    if (what.rfind("expected", 0) == 0) msg += std::string(", got ") + TypeName(v_);
    const std::string place = Place();
    throw FieldError(place.empty() ? msg : place + ": " + msg);
  }
  void Record(PlanNode* node) {
    // Set before the early return, because the check records no targets but still has to learn
    // which fields hold references. An explicit null counts as one.
    ctx_.sawReference = true;
    if (!ctx_.record) return;
    BoundTarget t;
    if (node) t.object = node->object;
    else t.null = true;
    ctx_.record->push_back(std::move(t));
  }

  const Value& v_;
  ReadContext& ctx_;
  const JsonReader* parent_;
  std::size_t index_;
  const std::string_view* member_;
};

// Visits a node before its children, in scene order.
template <class F>
void ForEachNode(std::vector<PlanNode>& list, F&& f) {
  for (auto& n : list) {
    f(n);
    ForEachNode(n.children, f);
  }
}

// Reads every field of every component; in a check, errors are collected, while instantiating
// they propagate (they were ruled out by the check).
void ReadAllFields(PreparedScene& scene, bool real, Runtime* runtime,
                   std::vector<SceneError>* errors) {
  ReadContext ctx;
  ctx.roots = &scene.roots;
  ctx.real = real;
  // Without a runtime, as in the check, nothing is recorded in the scene bindings.
  SceneBindings* bindings = runtime ? &SceneBindings::Of(*runtime) : nullptr;
  ForEachNode(scene.roots, [&](PlanNode& node) {
    ctx.self = &node;
    for (auto& pc : node.components) {
      for (auto& pf : pc.fields) {
        // After a full check the plain values are already in the instance, so only reference
        // fields are read again. In a plan built from cached data nothing has been read yet, and
        // `read` is still true for every field.
        if (real && !pf.read) continue;
        std::vector<BoundTarget> seen;
        ctx.record = bindings ? &seen : nullptr;
        ctx.sawReference = false;
        JsonReader reader(*pf.value, ctx);
        try {
          pf.info->read(*pc.instance, reader);
        } catch (const std::exception& e) {
          // The nested readers point to `reader`, which is about to go out of scope, so they are
          // dropped on the error path as well.
          ctx.readers.clear();
          if (!errors) throw;
          errors->push_back({scene.file, node.Path(), pc.type->name + "." + std::string(pf.name), e.what()});
          continue;
        }
        ctx.readers.clear();
        // Narrows what instantiation will read, on the evidence of the check just done.
        if (!real) pf.read = ctx.sawReference;
        if (bindings && !seen.empty())
          bindings->Record(pc.instance, std::string(pf.name), FieldBinding{reader.isArrayRead, std::move(seen)});
      }
    }
  });
}

// Creates a node's object, attaches its components and then does the same for its children.
// Reference fields are not filled in yet when a component is added; that happens once the whole
// scene has been created.
void Create(Runtime& runtime, PlanNode& node, GameObject* parent) {
  node.object = runtime.CreateObject(node.name, parent);
  GameObject& o = *node.object;
  o.SetTag(node.tag);
  o.transform().SetLocalPosition(node.position);
  o.transform().SetLocalEulerAngles(node.euler);
  o.transform().SetLocalScale(node.scale);
  for (auto& pc : node.components) {
    // Switched off before it joins the object: it is created, but not enabled or started.
    if (!pc.enabled) pc.instance->SetEnabled(false);
    o.AddComponent(pc.instance);
  }
  for (auto& ch : node.children) Create(runtime, ch, &o);
  // Comes last, so the object's components and children are attached while it has not yet been
  // switched off by its own "active": false.
  if (!node.active) o.SetActive(false);
}

std::size_t CountNodes(const std::vector<PlanNode>& list) {
  std::size_t n = list.size();
  for (const auto& c : list) n += CountNodes(c.children);
  return n;
}

// A static inside the function is initialised on the first call, so the directory is available
// whatever order the program's globals are set up in. It is returned by reference so that
// SetContentDir can assign to it.
std::filesystem::path& ContentDirStorage() {
  static std::filesystem::path dir = DefaultContentDir();
  return dir;
}

}  // namespace

// ---------------------------------------------------------------- public

namespace {
std::shared_ptr<PreparedScene> Prepare(std::string_view text, const std::string& file,
                                       std::vector<SceneError>& errors);
}  // namespace

std::shared_ptr<PreparedScene> PrepareSceneText(std::string_view text, const std::string& file,
                                                std::vector<SceneError>& errors) {
  // Whatever the text holds, the outcome is a scene or errors naming the file.
  try {
    // The helper reports expected faults itself. Anything thrown on the way, such as an exception
    // from creating a component, becomes an error with the file name and no object.
    return Prepare(text, file, errors);
  } catch (const std::exception& e) {
    errors.push_back({file, "", "", e.what()});
    return nullptr;
  }
}

namespace {
std::shared_ptr<PreparedScene> Prepare(std::string_view text, const std::string& file,
                                       std::vector<SceneError>& errors) {
  // The caller's list may already hold errors from other files, so success is judged by whether it
  // grew, not by whether it is empty.
  const std::size_t before = errors.size();
  auto data = std::make_shared<SceneData>();
  std::string parseError;
  bool tooDeep = false;
  // Numbers beyond a double (1e999) are refused here too, as out_of_range.
  data->doc = scenejson::Document::Parse(text, parseError, kMaxJsonDepth, &tooDeep);
  if (tooDeep) {
    errors.push_back({file, "", "", "scene too large: nested deeper than " +
                                        std::to_string(kMaxJsonDepth) +
                                        " levels (see docs/scene-files.md)"});
    return nullptr;
  }
  if (!data->doc) {
    errors.push_back({file, "", "", "not valid JSON: " + parseError});
    return nullptr;
  }
  const Value& doc = data->doc->root();
  if (!doc.is_object()) {
    errors.push_back({file, "", "", "a scene file is a JSON object with \"objects\""});
    return nullptr;
  }
  const Value* templates = nullptr;
  // Walks every top-level key so that a misspelt one is reported instead of ignored.
  for (const Member* m = doc.members(); m != doc.members_end(); ++m) {
    if (m->key == "templates") {
      if (m->value.is_object()) templates = &m->value;
      else errors.push_back({file, "", "templates", "expected an object of named templates"});
    } else if (m->key != "objects") {
      errors.push_back({file, "", std::string(m->key), "unknown scene property (objects, templates)"});
    }
  }
  auto scene = std::make_shared<PreparedScene>();
  scene->file = file;
  const Value* objects = doc.find("objects");
  if (!objects || !objects->is_array()) {
    errors.push_back({file, "", "objects", "expected an array of objects"});
    return nullptr;
  }
  Expander expander(templates, file, errors, data->models);
  data->roots.reserve(objects->size());
  for (const Value& def : *objects) {
    data->roots.push_back(expander.Expand(def, ""));
    if (expander.stopped()) break;
  }
  // A plan is not built from faulty definitions, which would only add follow-on errors to the real
  // ones.
  if (errors.size() != before) return nullptr;

  PlanBuilder builder(file, errors);
  // Full size from the start, because the children of each root store its address.
  scene->roots.resize(data->roots.size());
  for (std::size_t i = 0; i < data->roots.size(); ++i)
    builder.Build(data->roots[i], scene->roots[i], nullptr);
  // Moves only the pointer. The SceneData itself stays where it is, so the plan's pointers into it
  // remain valid.
  scene->data = std::move(data);
  // The dry run: reads each value into its instance and resolves each reference, with errors
  // collected instead of thrown.
  ReadAllFields(*scene, false, nullptr, &errors);
  if (errors.size() != before) return nullptr;
  return scene;
}
}  // namespace

namespace {

// A plan from objects that passed the whole check before: the same steps without the check.
std::shared_ptr<PreparedScene> PrepareChecked(std::shared_ptr<const SceneData> data,
                                              const std::string& file) {
  // New component instances are made for each plan, while the definitions are shared with earlier
  // ones. The error texts are thrown away, since the caller answers null with a full preparation
  // that reports them again.
  auto scene = std::make_shared<PreparedScene>();
  scene->file = file;
  scene->data = std::move(data);
  std::vector<SceneError> errors;
  PlanBuilder builder(file, errors);
  scene->roots.resize(scene->data->roots.size());
  for (std::size_t i = 0; i < scene->data->roots.size(); ++i)
    builder.Build(scene->data->roots[i], scene->roots[i], nullptr);
  if (!errors.empty()) return nullptr;  // a class registered since? check the file again
  return scene;
}

// What a file looked like when its objects were checked, so an unchanged file is not parsed,
// expanded and checked again on every load (a restart or the next level reloads its scene).
struct CheckedFile {
  // Together with the size this identifies the version of the file that was checked. A null
  // `objects` means nothing is cached.
  std::filesystem::file_time_type modified{};
  std::uintmax_t size = 0;
  std::shared_ptr<const SceneData> objects;
};

bool Unchanged(const std::filesystem::path& file, const CheckedFile& c) {
  std::error_code ec;
  const auto modified = std::filesystem::last_write_time(file, ec);
  // If the file cannot be examined it counts as changed, so the normal path runs and reports why
  // it cannot be read.
  if (ec) return false;
  const auto size = std::filesystem::file_size(file, ec);
  return !ec && c.objects && modified == c.modified && size == c.size;
}

}  // namespace

std::shared_ptr<PreparedScene> PrepareSceneFile(const std::filesystem::path& file,
                                                std::vector<SceneError>& errors) {
  std::string text, error;
  if (!ReadSourceFile(file, text, error)) {
    errors.push_back({file.string(), "", "", "cannot read the file: " + error});
    return nullptr;
  }
  return PrepareSceneText(text, file.string(), errors);
}

void InstantiateScene(Runtime& runtime, PreparedScene& scene) {
  // The plan's instances now belong to live objects, and a second run would attach the same
  // components to a second set.
  if (scene.instantiated) throw std::logic_error("a prepared scene is instantiated once");
  // Set before any work, so a plan whose instantiation threw halfway cannot be started again.
  scene.instantiated = true;
  // Two separate passes: a field of the first object may refer to the last one, which must exist
  // by the time references are read.
  for (auto& root : scene.roots) Create(runtime, root, nullptr);
  ReadAllFields(scene, true, &runtime, nullptr);
}

// Counts the whole tree, inactive objects included.
std::size_t ObjectCount(const PreparedScene& scene) { return CountNodes(scene.roots); }

// The returned function runs once per load, and its copies share one cache through the shared
// pointer. Each call yields a fresh plan, from the cached definitions if the file is unchanged and
// otherwise from the text.
SceneRegistry::Prepare SceneFilePreparation(std::filesystem::path file) {
  auto cache = std::make_shared<CheckedFile>();
  return [file = std::move(file), cache](std::string& error) -> SceneRegistry::Instantiate {
    std::shared_ptr<PreparedScene> scene;
    // Can still give null, when a class no longer matches the checked data, and then the full path
    // below takes over.
    if (Unchanged(file, *cache)) scene = PrepareChecked(cache->objects, file.string());
    if (!scene) {
      std::error_code ec;
      CheckedFile seen;
      // Taken before the file is read. If it is written to in between, the stored time is older
      // than the file's, and the next load checks it again instead of trusting stale objects.
      seen.modified = std::filesystem::last_write_time(file, ec);
      seen.size = ec ? 0 : std::filesystem::file_size(file, ec);
      std::vector<SceneError> errors;
      scene = PrepareSceneFile(file, errors);
      if (!scene) {
        *cache = {};
        // The registry's interface takes a single string, so all errors are joined with "; ".
        for (const auto& e : errors) error += (error.empty() ? "" : "; ") + e.ToString();
        return nullptr;
      }
      // Keep the checked objects for the next load.
      if (!ec) {
        // Shares the definitions with the scene about to be instantiated. They are const, so
        // instantiating cannot alter what the next load starts from.
        seen.objects = scene->data;
        *cache = std::move(seen);
      }
    }
    // Holds the plan until it is called and looks up the runtime only then. Calling it a second
    // time throws, so each load has to prepare again.
    return [scene] { InstantiateScene(Runtime::Require(), *scene); };
  };
}

// Scenes named in build.json come first, in its order, and the remaining files follow by name.
// With files A, B and C and a list of C, A, C the result is C, A, B. Faults in build.json are
// reported, but the files found are still returned.
std::vector<SceneFileEntry> ListSceneFiles(const std::filesystem::path& dir,
                                           std::vector<SceneError>& errors) {
  namespace fs = std::filesystem;
  std::vector<SceneFileEntry> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    errors.push_back({dir.string(), "", "", "not a directory"});
    return out;
  }
  // A set, so the files left over at the end come out in name order and not in whatever order the
  // directory yields them.
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() == ".json" && p.filename() != "build.json") present.insert(p.stem().string());
  }
  std::set<std::string> listed;
  const fs::path buildFile = dir / "build.json";
  if (fs::exists(buildFile, ec)) {
    std::string text, error;
    json doc;
    if (!ReadSourceFile(buildFile, text, error)) {
      errors.push_back({buildFile.string(), "", "", "cannot read the file: " + error});
    } else {
      try {
        // If parsing throws, `doc` stays null and the block that reads the scene list is skipped,
        // so a broken file gives one error.
        doc = json::parse(text);
      } catch (const json::exception& e) {
        errors.push_back({buildFile.string(), "", "", std::string("not valid JSON: ") + e.what()});
      }
    }
    if (!doc.is_null()) {
      auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
      if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
        errors.push_back({buildFile.string(), "", "scenes", "expected {\"scenes\": [names]}"});
      } else {
        for (const auto& s : *scenes) {
          if (!s.is_string()) {
            errors.push_back({buildFile.string(), "", "scenes", "expected scene names"});
            continue;
          }
          const std::string name = s.get<std::string>();
          // A listed name without a file is an error and is not returned. A name listed twice is
          // taken at its first place and silently ignored after that.
          if (!present.count(name))
            errors.push_back({buildFile.string(), "", "scenes",
                              "'" + name + "' has no file " + name + ".json"});
          else if (listed.insert(name).second)
            out.push_back({name, dir / (name + ".json")});
        }
      }
    }
  }
  for (const auto& name : present)
    if (!listed.count(name)) out.push_back({name, dir / (name + ".json")});
  return out;
}

// Runs the full check on every scene and discards the plans, gathering the errors of all files in
// one list. Nothing is instantiated, so no runtime is needed.
std::vector<SceneError> ValidateSceneDir(const std::filesystem::path& dir) {
  std::vector<SceneError> errors;
  for (const auto& entry : ListSceneFiles(dir, errors)) PrepareSceneFile(entry.file, errors);
  return errors;
}

// Returns a copy, so a caller's path does not change when the directory is set again.
std::filesystem::path ContentDir() { return ContentDirStorage(); }
void SetContentDir(const std::filesystem::path& dir) { ContentDirStorage() = dir; }

}  // namespace truck
