// The generated models under content/models: each must be a well-formed binary glTF whose
// accessors, indices and pictures stay inside its buffer, within its texture budget, and carry
// the named parts the scenes reach (wheels, lamps, mirrors, seats, limbs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One model file taken apart: the parsed JSON and the binary chunk it points into. `error` is
// empty on success; after a failure the other two may be unfilled, so callers check it first.
struct Glb {
  json doc;
  std::vector<unsigned char> bin;
  std::string error;
};

// Copies four bytes in the host's order, which suits the little-endian fields of a .glb on a
// little-endian machine. The caller makes sure that `at + 4` is within the data.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

// Checks the container from front to back, each length before the bytes that depend on it, and
// returns at the first mismatch.
Glb Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Glb g;
  // 28 bytes is the least possible: a 12-byte header and two chunk headers of 8. The size test
  // comes first because the others read inside those bytes.
  if (b.size() < 28 || std::memcmp(b.data(), "glTF", 4) != 0 || U32(b, 4) != 2 || U32(b, 8) != b.size()) {
    g.error = "bad header";
    return g;
  }
  const std::uint32_t jl = U32(b, 12);
  // The JSON text starts at byte 20. Asking for 8 more bytes after it makes room for the next
  // chunk's header, which is read below.
  if (std::memcmp(&b[16], "JSON", 4) != 0 || 20 + jl + 8 > b.size() || jl % 4) {
    g.error = "bad JSON chunk";
    return g;
  }
  // The final `false` turns exceptions off: bad JSON gives a discarded value, caught below with
  // the BIN checks.
  g.doc = json::parse(b.begin() + 20, b.begin() + 20 + jl, nullptr, false);
  const std::uint32_t bl = U32(b, 20 + jl);
  // The exact sum makes BIN the last chunk, with nothing after it.
  if (g.doc.is_discarded() || std::memcmp(&b[24 + jl], "BIN\0", 4) != 0 || 28 + jl + bl != b.size()) {
    g.error = "bad BIN chunk";
    return g;
  }
  g.bin.assign(b.begin() + 28 + jl, b.end());
  return g;
}

std::vector<fs::path> Models() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(fs::path(TRUCK_SOURCE_DIR) / "content/models"))
    if (e.path().extension() == ".glb") out.push_back(e.path());
  // Directory order is unspecified; sorting gives failures the same order on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

// A node without a name adds an empty string. `doc` is const, so `nodes` must exist: reading a
// missing key can't create it.
std::set<std::string> NodeNames(const json& doc) {
  std::set<std::string> names;
  for (const auto& n : doc["nodes"]) names.insert(n.value("name", ""));
  return names;
}

TEST(Models, EveryModelIsWellFormedWithinItsBufferAndTextureBudget) {
  const auto models = Models();
  // An empty or half-filled directory would otherwise pass, as the loop would have little to
  // check.
  ASSERT_GT(models.size(), 40u);
  for (const auto& path : models) {
    SCOPED_TRACE(path.filename().string());
    const Glb g = Read(path);
    ASSERT_EQ(g.error, "");
    const json& d = g.doc;
    ASSERT_EQ(d["asset"]["version"], "2.0");
    // The lengths must be equal, so any padding of the BIN chunk has to be counted in the buffer's
    // own length.
    ASSERT_EQ(d["buffers"][0]["byteLength"].get<std::size_t>(), g.bin.size());
    // Must come before the index and picture checks, which read g.bin directly at these offsets.
    for (const auto& v : d["bufferViews"])
      ASSERT_LE(v["byteOffset"].get<std::size_t>() + v["byteLength"].get<std::size_t>(), g.bin.size());
    std::size_t triangles = 0;
    for (const auto& mesh : d["meshes"])
      for (const auto& prim : mesh["primitives"]) {
        ASSERT_LT(prim["material"].get<std::size_t>(), d["materials"].size());
        const auto& pos = d["accessors"][prim["attributes"]["POSITION"].get<std::size_t>()];
        for (const char* attr : {"NORMAL", "TEXCOORD_0"})
          ASSERT_EQ(d["accessors"][prim["attributes"][attr].get<std::size_t>()]["count"], pos["count"]) << attr;
        const auto& idx = d["accessors"][prim["indices"].get<std::size_t>()];
        const auto& view = d["bufferViews"][idx["bufferView"].get<std::size_t>()];
        // Indices are read from the start of their view, whose offset is `at`.
        const std::size_t count = idx["count"], vertices = pos["count"], at = view["byteOffset"];
        // Three indices make a triangle, so 36 of them add 12 to the total.
        ASSERT_EQ(count % 3, 0u);
        triangles += count / 3;
        // 5125 is glTF's code for 32-bit unsigned indices. Any other type is read as 16-bit, so 36
        // indices need 144 bytes or 72.
        const bool wide = idx["componentType"] == 5125;
        ASSERT_GE(view["byteLength"].get<std::size_t>(), count * (wide ? 4 : 2));
        for (std::size_t i = 0; i < count; ++i) {
          std::uint32_t k = 0;
          if (wide)
            std::memcpy(&k, &g.bin[at + i * 4], 4);
          else
            k = static_cast<std::uint32_t>(g.bin[at + i * 2] | (g.bin[at + i * 2 + 1] << 8));
          // An index equal to the vertex count is already one too far: with 24 vertices the last
          // valid one is 23.
          ASSERT_LT(k, vertices);
        }
      }
    EXPECT_GT(triangles, 0u);
    // The limit is for the whole file, summed over its meshes.
    EXPECT_LE(triangles, 15000u);
    for (const auto& img : d.value("images", json::array())) {
      const auto& view = d["bufferViews"][img["bufferView"].get<std::size_t>()];
      // A PNG: its signature, then the IHDR chunk with the width and height (big-endian).
      const std::size_t at = view["byteOffset"];
      ASSERT_GE(view["byteLength"].get<std::size_t>(), 24u);
      ASSERT_EQ(std::memcmp(&g.bin[at], "\x89PNG\r\n\x1a\n", 8), 0) << img["name"];
      auto be = [&](std::size_t o) { return (g.bin[o] << 24) | (g.bin[o + 1] << 16) | (g.bin[o + 2] << 8) | g.bin[o + 3]; };
      const int w = be(at + 16), h = be(at + 20);
      EXPECT_GT(w, 0);
      // The longer side counts: 512 by 256 passes, 1024 by 64 does not.
      EXPECT_LE(std::max(w, h), 512) << img["name"];
    }
    for (const auto& n : d["nodes"])
      for (const auto& c : n.value("children", json::array())) ASSERT_LT(c.get<std::size_t>(), d["nodes"].size());
  }
}

TEST(Models, VehiclesFiguresAnimalsAndGateLeavesCarryThePartsScenesReach) {
  const std::vector<std::string> truckParts = {"Cab", "WheelFL", "WheelFR", "WheelRL1", "WheelRR1", "HeadLights", "BrakeLights",
                                               "LeftIndicator", "RightIndicator", "LeftMirror", "RightMirror", "Wipers",
                                               "SteeringWheel", "DriverSeat", "CompanionSeat", "DoorL", "DoorR", "FifthWheel",
                                               "FuelTankL", "Exhaust", "MarkerLights", "Windscreen"};
  const std::vector<std::string> trailerParts = {"WheelL1", "WheelR1", "WheelL2", "WheelR2", "LegL", "LegR", "Kingpin", "TailLights"};
  const std::vector<std::string> personParts = {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"};
  // The lists are minimums: a model may have more nodes, but a renamed or missing one fails.
  // Renaming a part in a model means changing it here too.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"truck_cabover", truckParts},      {"truck_longnose", truckParts},  {"truck_heavy", truckParts},
      {"trailer_container", trailerParts}, {"trailer_logs", trailerParts}, {"trailer_flatbed", trailerParts},
      {"companion0", personParts},        {"companion1", personParts},     {"companion2", personParts},
      {"driver", personParts},            {"car_saloon", {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
      {"cow", {"Head", "LegFL", "LegBR", "Tail"}}, {"goat", {"Head", "LegFL", "Tail"}}, {"hen", {"Head", "LegL"}},
      {"trafficlight", {"Red", "Amber", "Green"}},
      {"gate_leaf", {"Frame", "Bar", "Post"}}};
  for (const auto& [model, parts] : cases) {
    SCOPED_TRACE(model);
    const Glb g = Read(fs::path(TRUCK_SOURCE_DIR) / "content/models" / (model + ".glb"));
    ASSERT_EQ(g.error, "");
    const auto names = NodeNames(g.doc);
    // A missing part doesn't stop the loop, so one run lists them all; a file that can't be read
    // ends the test above.
    for (const auto& p : parts) EXPECT_TRUE(names.count(p)) << p;
  }
}

}  // namespace
