/*
 * Takes the main camera's rotation as it stands; with no main camera the object keeps its own.
 */
#include "environment/BillBoard.h"

#include "platform/GameObject.h"
#include "platform/Rendering.h"

namespace truck {

void BillBoard::LateUpdate() {
  if (Camera* camera = Camera::main()) transform().SetRotation(camera->transform().rotation());
}

TRUCK_REGISTER_COMPONENT(BillBoard, [](auto&) {});

}  // namespace truck
