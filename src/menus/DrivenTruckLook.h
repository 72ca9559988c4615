#pragma once
// The look the driven truck wears in the play scenes. The garage records, once per run, what it
// knows of every truck's looks (body material, plain and factory textures, colours, textures,
// prices); a play scene's set-up then dresses its truck from the stored selection with the same
// writes the garage makes, so the look driven is the look chosen. The play scenes define the
// same body materials ("TruckPaint{t}"), which reset to the factory paint when they load.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Rendering.h"

namespace truck::driven_look {

struct TruckLooks {
  std::shared_ptr<Material> body;  // null: the truck has no paintable body
  std::shared_ptr<Texture> plain;    // under a paint colour
  std::shared_ptr<Texture> factory;  // the factory look
  Color factoryAlbedo, factoryEmission;
  bool hasSet = false;  // a customisation set exists for the truck
  std::vector<Color> colors;
  std::vector<int> colorPrices;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<int> texturePrices;
  Color textureAlbedo{1, 1, 1, 1}, textureEmission{0.2f, 0.2f, 0.2f, 1};
};

// Replaces the recorded catalogue (the garage calls it on creation).
void Record(std::vector<TruckLooks> catalogue);
const std::vector<TruckLooks>& Catalogue();

// The ownership rule of colours and textures: the purchase key reads 1, or the price list has
// an entry for the item and it is 0.
bool Owned(std::string_view kind, int truck, int index, const std::vector<int>& prices);

// The stored selection of `truck` that may be worn: each saved item only when it is owned
// (-1 for none).
struct SavedLook {
  int color = -1;
  int texture = -1;
};
SavedLook Saved(int truck, const std::vector<int>& colorPrices, const std::vector<int>& texturePrices);

// Dresses the body material of `truck` as the garage shows it: the saved colour, then the saved
// texture over it, or the factory look when nothing is saved. False (nothing changed) when the
// run has no recorded catalogue or the truck is outside it.
bool Dress(int truck);

}  // namespace truck::driven_look
