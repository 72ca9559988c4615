/*
 * Turns the JSON text of a server template into a flat map from key to text. ParseTemplate checks
 * the document as a whole and gives up at the first structural fault, while ReadParameters walks
 * one parameters object and drops just the entries it cannot use, noting the malformed ones in
 * keyErrors. Top-level parameters are read before the groups, and both write into the same map.
 */
#include "runtime/remoteconfig/Template.h"

#include <nlohmann/json.hpp>

namespace truck::remoteconfig {
namespace {
using nlohmann::json;

void ReadParameters(const json& params, const std::string& where, ParsedTemplate& out) {
  for (const auto& item : params.items()) {
    // Named, not a structured binding: clang 14 does not let a lambda capture one.
    const std::string& key = item.key();
    const json& p = item.value();
    auto fail = [&](const std::string& why) {
      out.keyErrors.push_back(where + "parameter '" + key + "': " + why + "; key skipped");
    };
    if (!p.is_object()) {
      fail("not an object");
      continue;
    }
    auto dv = p.find("defaultValue");
    if (dv == p.end()) {
      fail("no defaultValue");
      continue;
    }
    if (!dv->is_object()) {
      fail("defaultValue is not an object");
      continue;
    }
    // A parameter that defers to the app's own default is simply not served.
    if (auto use = dv->find("useInAppDefault"); use != dv->end() && use->is_boolean() && use->get<bool>())
      continue;
    auto v = dv->find("value");
    if (v == dv->end()) {
      fail("defaultValue has no value");
      continue;
    }
    if (!v->is_string()) {
      fail("defaultValue.value is not a string (got " + std::string(v->type_name()) + ")");
      continue;
    }
    // Plain assignment, so a later read replaces an earlier one: a key present at top level and in
    // a group ends with the group's value.
    out.values[key] = v->get<std::string>();
  }
}
}  // namespace

bool ParseTemplate(std::string_view text, ParsedTemplate& out, std::string& error) {
  // Drops what an earlier parse left behind. The failure returns all come before any parameter is
  // read, so on false `out` is empty.
  out = {};
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    // parse_error, and out_of_range for numbers beyond a double (1e999).
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  if (!doc.is_object()) {
    error = "the template is not a JSON object";
    return false;
  }
  if (auto params = doc.find("parameters"); params != doc.end()) {
    if (!params->is_object()) {
      error = "\"parameters\" is not an object";
      return false;
    }
    ReadParameters(*params, "", out);
  }
  if (auto groups = doc.find("parameterGroups"); groups != doc.end() && groups->is_object()) {
    for (const auto& [name, g] : groups->items()) {
      // A group of the wrong shape is passed over without a line in keyErrors.
      if (!g.is_object()) continue;
      if (auto params = g.find("parameters"); params != g.end() && params->is_object())
        ReadParameters(*params, "group '" + name + "': ", out);
    }
  }
  return true;
}

}  // namespace truck::remoteconfig
