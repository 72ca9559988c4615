/*
 * Turns script text into command lines and plays them against a running game, pausing between
 * frames when a command asks to wait. Handlers go into a process-wide table that must be filled
 * before parsing, because ParseScript rejects a name it cannot find there. ScriptRunner::Step
 * passes each handler a ScriptCall, through which it reads checked arguments and may request a
 * wait; the runner stores that wait and resumes on a later Step. Run alternates Step with
 * Runtime::Frame. A separate list of inspectors supplies the component details in InspectObject's
 * one-line description.
 */
#include "runtime/Script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Log.h"
#include "runtime/NumberInput.h"
#include "runtime/Runtime.h"
#include "runtime/SourceFile.h"
#include "runtime/ads/SimulatedAdNetwork.h"

namespace truck {
namespace {
// The function-local static is built on first use, so commands can register from static
// initializers in other source files, whatever order those run in. The transparent std::less<>
// lets find take a string_view without building a std::string.
std::map<std::string, ScriptCommandInfo, std::less<>>& Commands() {
  static std::map<std::string, ScriptCommandInfo, std::less<>> commands;
  return commands;
}

// Pairs a test with the function that describes a component; fn runs only on components that
// accepts has approved.
struct InspectorEntry {
  std::type_index type;
  bool (*accepts)(const Component&);
  Inspector fn;
};
std::vector<InspectorEntry>& Inspectors() {
  static std::vector<InspectorEntry> list;
  return list;
}

KeyInspectorHook& KeyHook() {
  static KeyInspectorHook hook;
  return hook;
}

std::string Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Splits words; a double-quoted word keeps spaces. Throws std::invalid_argument on an open quote.
std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    if (i >= s.size()) break;
    std::string word;
    if (s[i] == '"') {
      ++i;
      bool closed = false;
      while (i < s.size()) {
        char c = s[i++];
        if (c == '\\' && i < s.size()) {
          word += s[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) throw std::invalid_argument("unclosed quote");
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') word += s[i++];
    }
    // Reached for an empty quoted word too, so "" counts as an argument. A closing quote ends the
    // word even without a space after it: "a"b gives a and b.
    out.push_back(std::move(word));
  }
  return out;
}

// Strips quotes only when the whole text is one quoted word. For example, "Hello there" loses its
// quotes, but "a" "b" also begins and ends with a quote, splits into two words and is returned
// unchanged.
std::string Unquote(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    auto words = SplitWords(text);
    if (words.size() == 1) return words[0];
  }
  return text;
}
constexpr double kWaitNoticePeriod = 10;  // s of clock time between "still waiting" lines

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g s", s);
  return buf;
}

// What keeps the game from going on, for a wait's messages: a full-screen advert, a scene load.
std::string WhatHoldsTheGame(Runtime& runtime) {
  std::string out;
  if (const auto* net = ads::SimulatedAdNetwork::Of(runtime))
    if (const auto shown = net->OnScreen())
      out += std::string("; an advert still on screen (") + ads::FormatName(shown->format) +
             (shown->closeAvailable ? ", waiting for its close button" : "") + ")";
  if (runtime.LoadPending()) out += "; a scene still loading";
  return out;
}
}  // namespace

// ---------------------------------------------------------------- ScriptCall

const std::string& ScriptCall::Arg(std::size_t i) const {
  // The index counts from 0 but the message counts from 1: a missing args[0] is reported as
  // argument 1.
  if (i >= args.size())
    throw ScriptError(command + " needs an argument " + std::to_string(i + 1) + " (see docs)");
  return args[i];
}

double ScriptCall::Number(std::size_t i) const {
  // Within ±1e15, where a double still holds every whole number.
  constexpr NumberRange kScriptNumber{-1e15, 1e15};
  const std::string& s = Arg(i);
  std::string why;
  if (auto v = ParseNumber(s, kScriptNumber, why)) return *v;
  throw ScriptError(command + ": '" + s + "' is not a number");
}

int ScriptCall::Int(std::size_t i) const {
  const std::string& s = Arg(i);
  std::string why;
  if (auto v = ParseWholeNumber(s, INT_MIN, INT_MAX, why)) return static_cast<int>(*v);
  throw ScriptError(command + ": '" + s + "' is not a whole number from " + std::to_string(INT_MIN) +
                    " to " + std::to_string(INT_MAX));
}

// Both bounds are inclusive. The error shows the registered usage text, or just the command's name
// if it is not in the table.
void ScriptCall::ExpectArgs(std::size_t min, std::size_t max) const {
  if (args.size() < min || args.size() > max) {
    const ScriptCommandInfo* info = FindScriptCommand(command);
    throw ScriptError("wrong arguments; usage: " + (info ? info->usage : command));
  }
}

GameObject& ScriptCall::Object(const std::string& path) const {
  GameObject* o = runtime.FindAny(path);
  if (!o) throw ScriptError("no object at " + path);
  return *o;
}

// Works on the raw rest of the line rather than on args, so spacing inside the text survives: for
// the rest "Main Menu" Hello  there, the result keeps both spaces between the last two words.
std::string ScriptCall::TextAfterFirstArg() const {
  // `rest` starts with the first argument, possibly quoted.
  std::string_view r = rest;
  std::size_t i = 0;
  if (!r.empty() && r[0] == '"') {
    ++i;
    while (i < r.size() && r[i] != '"') i += (r[i] == '\\') ? 2 : 1;
    ++i;
  } else {
    while (i < r.size() && r[i] != ' ' && r[i] != '\t') ++i;
  }
  if (i >= r.size()) return {};
  return Unquote(Trim(r.substr(i)));
}

// ---------------------------------------------------------------- registry

bool RegisterScriptCommand(std::string name, std::string usage, ScriptHandler handler) {
  // The key is copied first because name is moved into the entry in the next statement.
  std::string key = name;
  Commands()[key] = {std::move(name), std::move(usage), std::move(handler)};
  return true;
}

// Returns nullptr for an unknown name. The pointer stays valid while other commands are added,
// since map nodes do not move; registering the same name again overwrites the entry in place.
const ScriptCommandInfo* FindScriptCommand(std::string_view name) {
  auto it = Commands().find(name);
  return it == Commands().end() ? nullptr : &it->second;
}

std::vector<const ScriptCommandInfo*> ScriptCommands() {
  std::vector<const ScriptCommandInfo*> out;
  for (const auto& [_, info] : Commands()) out.push_back(&info);
  return out;
}

// ---------------------------------------------------------------- inspection

std::string FormatNumber(double v) {
  // Values that would print as zero lose their sign here: -0.0004 gives 0.000, while -0.0006 still
  // gives -0.001.
  if (std::fabs(v) < 0.0005) v = 0;  // no "-0.000"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

std::string QuoteText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The leading space separates entries and also lets the finished text follow a heading directly,
// as InspectObject does.
void Inspection::Key(std::string_view key) {
  text_ += ' ';
  text_ += key;
  text_ += '=';
}
void Inspection::Add(std::string_view key, bool v) { AddRaw(key, v ? "true" : "false"); }
void Inspection::Add(std::string_view key, long long v) { AddRaw(key, std::to_string(v)); }
void Inspection::Add(std::string_view key, double v) { AddRaw(key, FormatNumber(v)); }
void Inspection::Add(std::string_view key, std::string_view v) { AddRaw(key, QuoteText(v)); }
void Inspection::Add(std::string_view key, const Vec3& v) {
  AddRaw(key, "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")");
}
void Inspection::AddRaw(std::string_view key, std::string_view text) {
  Key(key);
  text_ += text;
}

bool RegisterInspector(std::type_index type, bool (*accepts)(const Component&), Inspector fn) {
  Inspectors().push_back({type, accepts, std::move(fn)});
  return true;
}

// Gives one line such as: object "Canvas/Play" active=true/false ... | Button enabled=true. The
// two active values are the object's own flag and its state within the hierarchy.
std::string InspectObject(const GameObject& object) {
  Inspection head;
  head.AddRaw("active", std::string(object.activeSelf() ? "true" : "false") + "/" +
                            (object.activeInHierarchy() ? "true" : "false"));
  head.Add("position", object.transform().position());
  head.Add("rotation", object.transform().eulerAngles());
  head.Add("children", object.childCount());
  std::string line = "object " + QuoteText(object.Path()) + head.text();
  for (const auto& c : object.components()) {
    if (c->IsDestroyed()) continue;
    Inspection parts;
    parts.Add("enabled", c->enabled());
    // Every matching inspector adds its part, in registration order, so one component can be
    // described by several.
    for (const auto& e : Inspectors())
      if (e.accepts(*c)) e.fn(*c, parts);
    line += " | " + std::string(c->ClassName()) + parts.text();
  }
  return line;
}

void SetKeyInspector(KeyInspectorHook hook) { KeyHook() = std::move(hook); }
const KeyInspectorHook& KeyInspector() { return KeyHook(); }

// ---------------------------------------------------------------- parsing

Script ParseScript(std::string_view text, std::string file) {
  Script script;
  script.file = file;
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= gives empty text, or the piece after a final newline, one more pass, which is skipped
  // as blank. Without a further newline pos becomes size + 1, which ends the loop.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    std::string line = Trim(raw);
    // A # starts a comment only as the first non-blank character; later in a line it is part of
    // the arguments.
    if (line.empty() || line[0] == '#') continue;
    ScriptLine sl;
    sl.line = lineNo;
    std::size_t sp = line.find_first_of(" \t");
    sl.command = line.substr(0, sp);
    sl.rest = sp == std::string::npos ? std::string() : Trim(line.substr(sp));
    // Checking names here means a misspelt command stops the script before any of its lines has
    // run.
    if (!FindScriptCommand(sl.command))
      throw ScriptError(file + ":" + std::to_string(lineNo) + ": unknown command '" + sl.command +
                        "'");
    try {
      sl.args = SplitWords(sl.rest);
    } catch (const std::invalid_argument& e) {
      throw ScriptError(file + ":" + std::to_string(lineNo) + ": " + e.what());
    }
    script.lines.push_back(std::move(sl));
  }
  return script;
}

std::string ReadScriptFile(const std::string& path) {
  std::string text, error;
  if (!ReadSourceFile(path, text, error)) throw ScriptError("cannot read script " + path + ": " + error);
  return text;
}

Script LoadScriptFile(const std::string& path) { return ParseScript(ReadScriptFile(path), path); }

// ---------------------------------------------------------------- running

ScriptRunner::ScriptRunner(Runtime& runtime, Script script)
    : runtime_(runtime), script_(std::move(script)) {
  // Default output. Flushing after each line lets a program reading through a pipe see it at once.
  print = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
}

// Runs commands back to back until one asks to wait, the script ends, a command fails or the game
// is quitting. Call it once per frame; after finishing it does nothing.
void ScriptRunner::Step() {
  if (finished_) return;
  const double now = runtime_.clock().Seconds();
  // Absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1, and
  // without the margin a 1 s wait would last one frame longer.
  constexpr double kEpsilon = 1e-9;
  // A negative value means no timed wait. This wait comes before the condition, so a command that
  // sets both has its condition first tested once the seconds are over.
  if (waitUntilClock_ >= 0) {
    if (now + kEpsilon < waitUntilClock_) return;
    waitUntilClock_ = -1;
  }
  if (waitUntil_) {
    bool done = false;
    try {
      done = waitUntil_();
    } catch (const std::exception& e) {
      error_ = script_.file + ":" + std::to_string(waitLine_) + ": " + e.what();
    }
    if (!error_.empty()) {
      finished_ = true;
      return;
    }
    // The condition is tested before the deadline, so one that comes true on the very last frame
    // still succeeds.
    if (!done) {
      if (now + kEpsilon >= waitDeadline_) {
        error_ = script_.file + ":" + std::to_string(waitLine_) + ": timed out after " + Seconds(waitDeadline_ - waitStart_) +
                 " waiting for " + waitingFor_ + WhatHoldsTheGame(runtime_);
        finished_ = true;
      } else if (!runtime_.clock().IsVirtual() && now >= waitNoticeAt_) {
        // On a real clock a long wait says so as it goes, so that a window never sits silent.
        Log::Info("[Script] " + script_.file + ":" + std::to_string(waitLine_) + ": still waiting for " +
                  waitingFor_ + " after " + Seconds(now - waitStart_) + WhatHoldsTheGame(runtime_));
        waitNoticeAt_ = now + kWaitNoticePeriod;
      }
      return;
    }
    waitUntil_ = nullptr;
  }
  while (next_ < script_.lines.size()) {
    // next_ moves on before the handler runs, so the Step after a wait continues with the
    // following line instead of repeating this one.
    const ScriptLine& sl = script_.lines[next_++];
    const ScriptCommandInfo* info = FindScriptCommand(sl.command);
    // The call starts with no wait and a 60 s timeout; the handler may change these, and they are
    // read back after it returns.
    ScriptCall call{runtime_, script_.file, sl.line, sl.command, sl.args, sl.rest, 0, {}, 60, print, {}};
    try {
      if (!info) throw ScriptError("unknown command '" + sl.command + "'");
      info->handler(call);
    } catch (const std::exception& e) {
      error_ = script_.file + ":" + std::to_string(sl.line) + ": " + e.what();
      finished_ = true;
      return;
    }
    if (onCommand) onCommand(call);
    // Quitting ends the script without an error and drops any wait the command has just requested.
    if (runtime_.QuitRequested()) {
      finished_ = true;
      return;
    }
    if (call.waitSeconds > 0 || call.waitUntil) {
      waitLine_ = sl.line;
      if (call.waitSeconds > 0) waitUntilClock_ = now + call.waitSeconds;
      if (call.waitUntil) {
        waitUntil_ = std::move(call.waitUntil);
        // The timeout starts after the fixed delay: at clock time 10 with waitSeconds 2 and the
        // default 60, the condition is tested from 12 and times out at 72.
        waitDeadline_ = now + call.waitSeconds + call.waitTimeout;
        waitStart_ = now;
        waitNoticeAt_ = now + kWaitNoticePeriod;
        waitingFor_ = call.waitingFor.empty() ? "'" + sl.command + (sl.rest.empty() ? "" : " " + sl.rest) + "'"
                                              : call.waitingFor;
      }
      return;
    }
  }
  finished_ = true;
}

// The first Step comes before any frame, so a script without waits finishes with no frame run.
// Limits are checked before each frame, and reaching one leaves the loop without setting an error.
bool ScriptRunner::Run(std::optional<long long> maxFrames, std::optional<double> maxSeconds) {
  const double start = runtime_.clock().Seconds();
  long long frames = 0;
  Step();
  while (!finished_ && !runtime_.QuitRequested()) {
    if (maxFrames && frames >= *maxFrames) break;
    if (maxSeconds && runtime_.clock().Seconds() - start + 1e-9 >= *maxSeconds) break;
    runtime_.Frame();
    ++frames;
    Step();
  }
  if (Failed()) Log::Error("script failed: " + error_);
  return !Failed();
}

}  // namespace truck
