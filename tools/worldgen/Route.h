#pragma once
// Route geometry shared by the worlds: turns rounded along the lanes, lengths, headings, and the
// chevrons of a route arrow.
#include <vector>

#include "Json.h"

namespace worldgen {

using Path = std::vector<V3>;

// Replaces each sharp corner of a polyline by an arc: `rightRadius` for right turns,
// `leftRadius` for left ones (m), shrunk where the legs are too short. Gentle bends stay.
Path RoundTurns(const Path& corners, double rightRadius, double leftRadius);
double PathLength(const Path& p);
// Heading in degrees (0 = +z, 90 = +x) of the path where it passes closest to (x, z).
double HeadingNear(const Path& p, double x, double z);
// Points every `step` metres along the path, with their headings.
struct Station {
  V3 at;
  double heading;
};
std::vector<Station> Stations(const Path& p, double step, double skipStart);
J PathJson(const Path& p);

}  // namespace worldgen
