// Scheduling of timed sequences and delayed calls by name.
#include <algorithm>

#include "platform/Log.h"
#include "runtime/Runtime.h"

namespace truck {
namespace {
// Slack for rounding when a clock is summed from frame steps. Ten steps of 0.1 add up to
// 0.9999999999999999, so without it a wait until 1.0 would last one frame longer.
constexpr double kTimeEpsilon = 1e-9;
}

namespace detail {
SequenceState* CurrentSequence() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->currentSequence() : nullptr;
}

namespace {
// Shared first step of the four Suspend functions, which then fill in the kind of wait and its
// condition.
SequenceState& Suspending(std::coroutine_handle<> h) {
  SequenceState* s = CurrentSequence();
  // Awaiting outside a started sequence is a programming error, not a scene-data fault.
  if (!s) throw std::logic_error("a sequence was awaited without being started by a component");
  // The suspended coroutine may be nested inside the root one. Resume continues this leaf, so the
  // innermost body goes on where it paused.
  s->leaf = h;
  // Next-frame and predicate waits compare against this number, so neither can end in the frame in
  // which it began.
  s->frame = Runtime::Require().time().frameCount;
  return *s;
}
}  // namespace

void SuspendScaled(std::coroutine_handle<> h, double seconds) {
  auto& s = Suspending(h);
  s.wait = SequenceState::WaitKind::Scaled;
  // The deadline is an absolute time on the scaled clock, while SuspendRealtime uses the realtime
  // clock. Neither looks at the frame number.
  s.until = Runtime::Require().time().time + seconds;
}
void SuspendRealtime(std::coroutine_handle<> h, double seconds) {
  auto& s = Suspending(h);
  s.wait = SequenceState::WaitKind::Realtime;
  s.until = Runtime::Require().time().realtime + seconds;
}
void SuspendNextFrame(std::coroutine_handle<> h) {
  Suspending(h).wait = SequenceState::WaitKind::NextFrame;
}
void SuspendUntil(std::coroutine_handle<> h, std::function<bool()> predicate) {
  auto& s = Suspending(h);
  s.wait = SequenceState::WaitKind::Until;
  s.predicate = std::move(predicate);
}
}  // namespace detail

namespace {
// "Sequence GamePlay::Intro(int)" -> "Intro".
std::string_view OperationName(std::string_view signature) {
  // Parameters go first, so that a "::" or a space inside them, as in Intro(std::string), is not
  // taken for part of the name.
  signature = signature.substr(0, signature.find('('));
  if (auto colons = signature.rfind("::"); colons != std::string_view::npos)
    signature = signature.substr(colons + 2);
  // Without a "::" the return type is still in front: "Sequence Intro" becomes "Intro".
  if (auto space = signature.rfind(' '); space != std::string_view::npos)
    signature = signature.substr(space + 1);
  return signature;
}
void LogSequence(const char* what, const detail::SequenceState& s) {
  // Returns before the path and name strings are built, which would be wasted work with debug
  // logging off.
  if (!Log::DebugEnabled()) return;
  Log::Debug(std::string("[Sequence] ") + what + " " + std::string(s.owner->ClassName()) + "." +
             std::string(OperationName(s.root.handle().promise().function)) + " on '" +
             s.owner->gameObject().Path() + "'");
}
}  // namespace

// Runs the body at once, up to its first suspension, before returning. The handle may therefore
// belong to a sequence that has already ended; a refused start returns an empty handle.
SequenceHandle Runtime::StartSequence(Component& owner, Sequence seq) {
  if (!seq.Valid()) return {};
  if (owner.IsDestroyed() || !owner.gameObject().activeInHierarchy()) {
    Log::Error("Sequence couldn't be started because the game object '" +
               owner.gameObject().Path() + "' is inactive!");
    return {};
  }
  auto state = std::make_unique<detail::SequenceState>();
  state->id = nextSequenceId_++;
  state->owner = &owner;
  // The handle must be read before the move on the next line empties seq.
  state->leaf = seq.handle();
  state->root = std::move(seq);
  // The state lives on the heap, so this reference stays good when the body starts more sequences
  // and the vector reallocates.
  detail::SequenceState& s = *state;
  sequences_.push_back(std::move(state));
  LogSequence("started", s);
  Resume(s);
  return {s.id};
}

void Runtime::Resume(detail::SequenceState& s) {
  // A sequence can start another from its body, which nests this call. Without restoring the outer
  // one, its next await would be recorded on the inner sequence.
  detail::SequenceState* outer = currentSeq_;
  currentSeq_ = &s;
  s.running = true;
  // Cleared so that an old wait cannot fire again; the next suspension sets a new one. The pass
  // below never resumes a state left at None.
  s.wait = detail::SequenceState::WaitKind::None;
  s.leaf.resume();
  s.running = false;
  currentSeq_ = outer;
  if (s.root.Done()) {
    // The promise kept the exception that ended the body. It is rethrown only to read its message,
    // so one failing sequence does not stop the others.
    if (auto error = s.root.handle().promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error(std::string(s.owner->ClassName()) + " sequence on '" +
                   s.owner->gameObject().Path() + "' ended by an error: " + e.what());
      } catch (...) {
        Log::Error(std::string(s.owner->ClassName()) + " sequence ended by an unknown error");
      }
    }
    // Only marks the state; ResumeSequences erases it once its loop is over.
    s.stopped = true;
  }
}

void Runtime::ResumeSequences() {
  const auto& t = time_;
  // Sequences started during this pass wait for the next frame.
  const std::size_t n = sequences_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Indexing is needed because a resumed body can append to sequences_, which would invalidate
    // iterators.
    detail::SequenceState& s = *sequences_[i];
    if (s.stopped || s.running) continue;
    bool ready = false;
    switch (s.wait) {
      case detail::SequenceState::WaitKind::Scaled:
        ready = t.time + kTimeEpsilon >= s.until;
        break;
      case detail::SequenceState::WaitKind::Realtime:
        ready = t.realtime + kTimeEpsilon >= s.until;
        break;
      case detail::SequenceState::WaitKind::NextFrame:
        ready = t.frameCount > s.frame;
        break;
      case detail::SequenceState::WaitKind::Until:
        if (t.frameCount > s.frame) {
          try {
            ready = s.predicate();
          } catch (const std::exception& e) {
            Log::Error(std::string("sequence wait condition failed: ") + e.what());
            // A condition that throws ends its sequence, or it would throw and log again each
            // frame.
            s.stopped = true;
          }
        }
        break;
      case detail::SequenceState::WaitKind::None:
        break;
    }
    // The predicate runs arbitrary code and may have stopped this very sequence, so the flag is
    // checked again.
    if (ready && !s.stopped) Resume(s);
  }
  // Erasing after the loop keeps its indices valid. A state still running is kept, since a Resume
  // further up the stack is using it.
  std::erase_if(sequences_, [](const auto& s) { return s->stopped && !s->running; });
}

void Runtime::StopSequence(Component& owner, SequenceHandle h) {
  for (auto& s : sequences_)
    if (s->id == h.id && s->owner == &owner && !s->stopped) {
      // The coroutine is not interrupted, so a sequence that stops itself runs on to its next
      // suspension and is not resumed after that.
      s->stopped = true;
      LogSequence("stopped", *s);
    }
}

void Runtime::StopAllSequences(const Component& owner) {
  for (auto& s : sequences_)
    if (s->owner == &owner && !s->stopped) {
      s->stopped = true;
      LogSequence("stopped", *s);
    }
}

bool Runtime::IsRunning(const Component& owner, SequenceHandle h) const {
  // Ended sequences give false whether or not their state has been erased yet.
  for (const auto& s : sequences_)
    if (s->id == h.id && s->owner == &owner) return !s->stopped;
  return false;
}

std::size_t Runtime::SequenceCount() const {
  return std::count_if(sequences_.begin(), sequences_.end(),
                       [](const auto& s) { return !s->stopped; });
}

// ---------------------------------------------------------------- delayed calls

void Runtime::Invoke(Component& owner, std::string_view op, double delay, double period) {
  // Checking the name here reports a wrong one when it is scheduled, and lets RunInvokes use the
  // lookup result without a null check.
  const TypeInfo* type = TypeRegistry::Instance().Find(owner);
  if (!type || !type->FindOperation(op)) {
    Log::Error("Trying to Invoke method: " + std::string(owner.ClassName()) + "." +
               std::string(op) + " couldn't be called.");
    return;
  }
  // A negative period means a single call. Zero would leave the entry due in every frame.
  if (period >= 0 && period < 1e-5) {
    Log::Error("InvokeRepeating of " + std::string(op) + ": the period must be above zero");
    return;
  }
  // The weak pointer tells whether the owner still exists; the raw pointer serves as the key that
  // CancelInvoke and IsInvoking compare. A negative delay counts as zero.
  invokes_.push_back(
      {owner.weak_from_this(), &owner, std::string(op), time_.time + std::max(0.0, delay), period});
}

void Runtime::CancelInvoke(const Component& owner, std::string_view op, bool all) {
  // Entries are flagged, not erased, because RunInvokes may be holding indices into this vector.
  for (auto& e : invokes_)
    if (e.key == &owner && (all || e.op == op)) e.cancelled = true;
}

bool Runtime::IsInvoking(const Component& owner, std::string_view op, bool all) const {
  for (const auto& e : invokes_)
    if (!e.cancelled && e.key == &owner && (all || e.op == op)) return true;
  return false;
}

void Runtime::RunInvokes() {
  // Due calls in order of their due time; calls added meanwhile wait for the next frame.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < invokes_.size(); ++i)
    if (!invokes_[i].cancelled && time_.time + kTimeEpsilon >= invokes_[i].due) due.push_back(i);
  // Stable, so calls with the same due time run in the order in which they were scheduled.
  std::stable_sort(due.begin(), due.end(),
                   [&](std::size_t a, std::size_t b) { return invokes_[a].due < invokes_[b].due; });
  for (std::size_t i : due) {
    // A call made earlier in this pass may have cancelled this one.
    if (invokes_[i].cancelled) continue;
    // The locked pointer keeps the owner alive until its call returns.
    auto owner = invokes_[i].owner.lock();
    if (!owner || owner->IsDestroyed()) {
      invokes_[i].cancelled = true;
      continue;
    }
    // Copied because the call may add entries and reallocate invokes_ while the name is still in
    // use.
    std::string op = invokes_[i].op;
    // Updated before the call, so the operation can schedule or cancel itself. A repeat advances
    // from its due time, not from now: due 2.0 with period 0.5, run at 2.03, is next due at 2.5.
    // After a long frame it catches up by one call per frame.
    if (invokes_[i].period < 0) invokes_[i].cancelled = true;
    else invokes_[i].due += invokes_[i].period;
    const OperationInfo* info = TypeRegistry::Instance().Find(*owner)->FindOperation(op);
    Safely(*owner, op.c_str(), [&] { info->call(*owner, {}); });
  }
}

}  // namespace truck
