#pragma once
// One truck's customisation set: its panel with a row of paint colours and a row of body
// textures, their prices and the panel's offer buttons. The component sits on the panel's object
// in the menu scene; the garage (GarageManager) links its buttons and applies its looks.
//
// The looks themselves are a few writes to the truck's body material, shared here with the play
// scenes so that the look shown in the garage is the look driven.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace truck {

class TruckCustomization : public Component {
 public:
  static constexpr float kPaintEmissionShare = 0.2f;  // emission of a paint colour, share of it

  Ref<GameObject> panel;
  Array<Ref<Button>> colorButtons;    // one per colour; child 0 lock icon, child 1 selected mark
  Array<Ref<Button>> textureButtons;  // one per texture; children as above
  Ref<Button> watchAdButton;
  Ref<Button> buyButton;
  Ref<Button> selectButton;
  Ref<Button> selectWithAdButton;  // offered instead of selectButton until an advert was watched
  Ref<Text> customizationPriceText;
  Array<Color> availableColors;
  Array<int> colorPrices;  // coins; 0 = free. May be empty (every colour free)
  Array<std::shared_ptr<Texture>> availableTextures;
  Array<int> texturePrices;  // coins; 0 = free. May be empty
  Color textureAlbedoColor{1, 1, 1, 1};        // main colour under a body texture
  Color textureEmissionColor{0.2f, 0.2f, 0.2f, 1};  // emission under a body texture

  // Price of colour / texture i: its entry when there is one, else 0.
  int ColorPrice(int i) const;
  int TexturePrice(int i) const;
  // Free by its price entry (an index past the price list is not free by price).
  bool ColorFreeByPrice(int i) const;
  bool TextureFreeByPrice(int i) const;
};

// The writes that put a look on a body material.
namespace body_look {
// A paint colour over the plain body texture (when there is one); it glows at a fifth of itself.
void PaintColor(Material& body, const Color& color, const std::shared_ptr<Texture>& plain);
// A body texture with the set's main and emission colours.
void PaintTexture(Material& body, const std::shared_ptr<truck::Texture>& texture, const Color& albedo,
             const Color& emission);
// The factory look: the factory texture with the material's colours as first loaded.
void PaintFactory(Material& body, const std::shared_ptr<truck::Texture>& factory, const Color& albedo,
             const Color& emission);
}  // namespace body_look

}  // namespace truck
