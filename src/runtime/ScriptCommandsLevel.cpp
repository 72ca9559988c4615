// Script commands for checking a level without driving it: `enter` / `leave` put the player
// vehicle into and out of a trigger volume, `call` runs a component's public operation as a
// button bound to it would.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/TypeRegistry.h"
#include "platform/VehicleKit.h"
#include "runtime/Runtime.h"
#include "runtime/Script.h"

namespace truck {
namespace {

// Where `enter` found the vehicle, so that `leave` can put it back.
struct EnterRecord : RuntimeSystem {
  std::weak_ptr<GameObject> vehicle, trailer;
  Vec3 vehicleFrom{}, trailerFrom{};
  std::string trigger;
  bool valid = false;
  void OnSceneLoaded(const std::string&) override { valid = false; }
};

EnterRecord& Record(Runtime& rt) {
  if (auto* r = rt.GetSystem<EnterRecord>()) return *r;
  return rt.AddSystem<EnterRecord>();
}

Collider* TriggerOn(GameObject& o) {
  for (Collider* c : o.GetComponents<Collider>())
    if (c->isTrigger && c->enabled()) return c;
  return nullptr;
}

// The first active trigger volume whose object has `tag`, in scene order.
Collider* FirstTriggerTagged(Runtime& rt, const std::string& tag) {
  for (Collider* c : rt.FindComponents<Collider>(false))
    if (c->isTrigger && c->IsActiveAndEnabled() && c->gameObject().CompareTag(tag)) return c;
  return nullptr;
}

Collider* FindTrigger(ScriptCall& call, const std::string& what) {
  if (what.rfind("tag=", 0) == 0) {
    Collider* c = FirstTriggerTagged(call.runtime, what.substr(4));
    if (!c) throw ScriptError("no active trigger volume tagged " + what.substr(4));
    return c;
  }
  GameObject& o = call.Object(what);
  Collider* c = TriggerOn(o);
  if (!c) throw ScriptError(what + " has no trigger volume");
  if (!o.activeInHierarchy()) throw ScriptError(what + " is not active in the hierarchy");
  return c;
}

// The world centre and half height of a collider's shape (half height 0 when unknown).
void ShapeCentre(const Collider& c, Vec3& centre, float& halfHeight) {
  const Transform& t = c.gameObject().transform();
  centre = t.TransformPoint(c.center);
  const Vec3 s = t.lossyScale();
  halfHeight = 0;
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) halfHeight = 0.5f * std::abs(b->size.y * s.y);
  else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) halfHeight = std::abs(sp->radius * s.y);
}

// The first solid collider of the vehicle's body, or nullptr.
const Collider* BodyShape(const GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  for (Collider* c : o.GetComponents<Collider>())
    if (!c->isTrigger && c->enabled()) return c;
  for (const auto& child : o.children())
    if (const Collider* c = BodyShape(*child)) return c;
  return nullptr;
}

void Stop(GameObject& o) {
  if (auto* b = o.GetComponent<Rigidbody>()) {
    b->SetVelocity({});
    b->SetAngularVelocity({});
  }
}

// Moves the truck and its coupled trailer by the same offset, so the coupling keeps its shape.
void MoveRig(GameObject& truck, GameObject* trailer, const Vec3& delta) {
  truck.transform().Translate(delta);
  Stop(truck);
  if (trailer) {
    trailer->transform().Translate(delta);
    Stop(*trailer);
  }
}

GameObject* CoupledTrailer(VehicleController& v) {
  VehicleTrailer* t = v.attachedTrailer.get();
  return t ? &t->gameObject() : nullptr;
}

const bool enter = RegisterScriptCommand("enter", "enter PATH | enter tag=TAG", [](ScriptCall& call) {
  call.ExpectArgs(1, 1);
  VehicleController* v = VehicleKit::PlayerVehicle();
  if (!v) throw ScriptError("enter: there is no player vehicle");
  Collider* trigger = FindTrigger(call, call.args[0]);
  GameObject& truck = v->gameObject();
  GameObject* trailer = CoupledTrailer(*v);

  EnterRecord& rec = Record(call.runtime);
  rec.vehicle = truck.weak_from_this();
  rec.trailer = trailer ? trailer->weak_from_this() : std::weak_ptr<GameObject>();
  rec.vehicleFrom = truck.transform().position();
  rec.trailerFrom = trailer ? trailer->transform().position() : Vec3{};
  rec.trigger = trigger->gameObject().Path();
  rec.valid = true;

  // Put the body's shape centre over the trigger's centre; the height changes only when the
  // body would otherwise pass above or below the volume.
  Vec3 target, from;
  float targetHalf = 0, bodyHalf = 0;
  ShapeCentre(*trigger, target, targetHalf);
  if (const Collider* body = BodyShape(truck)) ShapeCentre(*body, from, bodyHalf);
  else from = truck.transform().position();
  Vec3 delta{target.x - from.x, 0, target.z - from.z};
  if (std::abs(target.y - from.y) > targetHalf + bodyHalf) delta.y = target.y - from.y;
  MoveRig(truck, trailer, delta);
  Log::Info("[Script] enter " + rec.trigger);
});

const bool leave = RegisterScriptCommand("leave", "leave", [](ScriptCall& call) {
  call.ExpectArgs(0, 0);
  EnterRecord& rec = Record(call.runtime);
  auto truck = rec.vehicle.lock();
  if (!rec.valid || !truck || truck->IsDestroyed())
    throw ScriptError("leave: no vehicle was put into a trigger by enter");
  auto trailer = rec.trailer.lock();
  if (trailer && trailer->IsDestroyed()) trailer.reset();
  // The trailer goes back with the truck's offset while coupled, else to where it stood.
  const Vec3 delta = rec.vehicleFrom - truck->transform().position();
  truck->transform().Translate(delta);
  Stop(*truck);
  if (trailer) {
    trailer->transform().SetPosition(rec.trailerFrom);
    Stop(*trailer);
  }
  rec.valid = false;
  Log::Info("[Script] leave " + rec.trigger);
});

// One argument as a scene-bound call would carry it: a whole number, a number, true/false or text.
OpArg ParseArg(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  int i;
  if (auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
      ec == std::errc() && p == s.data() + s.size())
    return i;
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  // Beyond a float the conversion is undefined: such an argument stays text.
  if (!s.empty() && *end == '\0' && std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
    return static_cast<float>(d);
  return s;
}

const bool callOp = RegisterScriptCommand(
    "call", "call CLASS.OPERATION [ARG]", [](ScriptCall& call) {
      call.ExpectArgs(1, 2);
      const std::string& what = call.args[0];
      const auto dot = what.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == what.size())
        throw ScriptError("call needs CLASS.OPERATION, not " + what);
      const std::string cls = what.substr(0, dot), op = what.substr(dot + 1);
      Component* target = FindClassComponent(call.runtime, cls);
      if (!target) throw ScriptError("no component " + cls + " in the loaded scene");
      const OperationInfo* info = TypeRegistry::Instance().Find(*target)->FindOperation(op);
      if (!info) throw ScriptError(cls + " has no operation " + op);
      if (info->arity == 0 && call.args.size() == 2)
        throw ScriptError(what + " takes no argument");
      if (info->arity == 1 && call.args.size() == 1)
        throw ScriptError(what + " needs one argument");
      const OpArg arg = call.args.size() == 2 ? ParseArg(call.args[1]) : OpArg{};
      Log::Info("[Script] call " + what + (call.args.size() == 2 ? " " + call.args[1] : ""));
      // As a button's call: a failure is logged and play goes on.
      try {
        info->call(*target, arg);
      } catch (const std::exception& e) {
        Log::Error("[Script] call " + what + " on '" + target->gameObject().Path() +
                   "' failed: " + e.what());
      }
    });

}  // namespace
}  // namespace truck
