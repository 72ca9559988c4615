/*
 * Overwrites only the members found in the scene data, each narrowed from the reader's number to
 * float, with no range check.
 */
#include "level/CameraSettings.h"

namespace truck {

void FieldTraits<CameraSettings>::Read(FieldReader& r, CameraSettings& value) {
  if (FieldReader* m = r.Member("distance")) value.distance = static_cast<float>(m->ReadNumber());
  if (FieldReader* m = r.Member("height")) value.height = static_cast<float>(m->ReadNumber());
  if (FieldReader* m = r.Member("pitchAngle"))
    value.pitchAngle = static_cast<float>(m->ReadNumber());
}

}  // namespace truck
