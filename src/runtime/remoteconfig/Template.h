#pragma once
// The server template format, as an operator exports it from a remote-config console:
//   {"parameters": {"key": {"defaultValue": {"value": "text"}, "valueType": "BOOLEAN"}, ...},
//    "parameterGroups": {"name": {"parameters": {...}}}, "conditions": [...], "version": {...}}
// Only default values are served; conditions, conditional values and the version are ignored.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace truck::remoteconfig {

struct ParsedTemplate {
  std::map<std::string, std::string> values;
  // One line per parameter that was skipped because it is malformed.
  std::vector<std::string> keyErrors;
};

// False (with `error`) when the document as a whole is unusable: not JSON, not an object, or
// "parameters" that is not an object.
bool ParseTemplate(std::string_view text, ParsedTemplate& out, std::string& error);

}  // namespace truck::remoteconfig
