/*
 * Registers a route leg's waypoints, target, target tag and speed limit as named fields of the
 * component.
 */
#include "level/RoutePath.h"

#include "platform/Fields.h"

namespace truck {

TRUCK_REGISTER_COMPONENT(RoutePath, [](auto& c) {
  c.Field("points", &RoutePath::points);
  c.Field("target", &RoutePath::target);
  c.Field("targetTag", &RoutePath::targetTag);
  c.Field("speedLimit", &RoutePath::speedLimit);
});

}  // namespace truck
