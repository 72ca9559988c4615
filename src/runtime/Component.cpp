/*
 * Connects a component to the game object and runtime that own it: sequences and timed calls are
 * handed to the runtime together with the component. These forwarding calls need owner_ to be set,
 * while SetEnabled and IsActiveAndEnabled also work without it.
 */
#include "platform/Component.h"

#include "runtime/Runtime.h"

namespace truck {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Set before the runtime is told, so that its handler sees the new state; a repeated value tells
  // it nothing.
  enabled_ = on;
  if (owner_) owner_->runtime().OnComponentEnabledChanged(*this);
}

// Runs where a subclass has no override, and marks the tick as idle. An override that calls the
// base version sets the same bit.
void Component::Update() { idleTicks_ |= 1u << kUpdateTick; }
void Component::LateUpdate() { idleTicks_ |= 1u << kLateTick; }
void Component::FixedUpdate() { idleTicks_ |= 1u << kFixedTick; }

bool Component::IsActiveAndEnabled() const {
  return !destroyed_ && enabled_ && owner_ && owner_->activeInHierarchy();
}

std::string_view Component::ClassName() const {
  const TypeInfo* t = TypeRegistry::Instance().Find(*this);
  return t ? std::string_view(t->name) : std::string_view("Component");
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  return owner_->runtime().StartSequence(*this, std::move(sequence));
}
void Component::StopSequence(SequenceHandle handle) { owner_->runtime().StopSequence(*this, handle); }
void Component::StopAllSequences() { owner_->runtime().StopAllSequences(*this); }
bool Component::IsRunning(SequenceHandle handle) const {
  return owner_->runtime().IsRunning(*this, handle);
}

void Component::Invoke(std::string_view operation, double delay) {
  // The -1 goes where InvokeRepeating passes its period: this call does not repeat.
  owner_->runtime().Invoke(*this, operation, delay, -1);
}
void Component::InvokeRepeating(std::string_view operation, double first, double period) {
  owner_->runtime().Invoke(*this, operation, first, period);
}
void Component::CancelInvoke(std::string_view operation) {
  owner_->runtime().CancelInvoke(*this, operation, false);
}
void Component::CancelInvoke() { owner_->runtime().CancelInvoke(*this, {}, true); }
bool Component::IsInvoking(std::string_view operation) const {
  return owner_->runtime().IsInvoking(*this, operation, false);
}
bool Component::IsInvoking() const { return owner_->runtime().IsInvoking(*this, {}, true); }

bool Component::CallOperation(std::string_view operation, const OpArg& arg) {
  const TypeInfo* type = TypeRegistry::Instance().Find(*this);
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) {
    Log::Error(std::string(ClassName()) + " has no operation named " + std::string(operation));
    return false;
  }
  // True means the operation was found and called; an unknown name is logged and gives false.
  op->call(*this, arg);
  return true;
}

}  // namespace truck
