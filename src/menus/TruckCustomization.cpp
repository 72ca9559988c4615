/*
 * Looks up prices for one truck's colours and textures and writes a chosen look onto a body
 * material. The price methods hand a list and an index to two small helpers, so colours and
 * textures follow the same rules. The painters turn emission on, and where they set a texture they
 * use it for both the main and the emission map, so the glow follows the picture on the body.
 */
#include "menus/TruckCustomization.h"

namespace truck {

namespace {
constexpr const char* kEmissionKeyword = "_EMISSION";
constexpr const char* kEmissionMap = "_EmissionMap";
constexpr const char* kEmissionColor = "_EmissionColor";

// PriceIn and FreeIn part ways outside the list: with prices {0, 500}, index 0 costs 0 and is
// free, while index 2 also costs 0 but is not free by price.
int PriceIn(const Array<int>& prices, int i) { return i >= 0 && i < prices.Length() ? prices[i] : 0; }
bool FreeIn(const Array<int>& prices, int i) { return i >= 0 && i < prices.Length() && prices[i] == 0; }
}  // namespace

int TruckCustomization::ColorPrice(int i) const { return PriceIn(colorPrices, i); }
int TruckCustomization::TexturePrice(int i) const { return PriceIn(texturePrices, i); }
bool TruckCustomization::ColorFreeByPrice(int i) const { return FreeIn(colorPrices, i); }
bool TruckCustomization::TextureFreeByPrice(int i) const { return FreeIn(texturePrices, i); }

namespace body_look {

void PaintColor(Material& body, const Color& color, const std::shared_ptr<truck::Texture>& plain) {
  // Without a plain texture both maps stay as they are, and the colour tints whatever the body
  // already carries.
  if (plain) {
    body.SetMainTexture(plain);
    body.SetTexture(kEmissionMap, plain);
  }
  body.SetColor(color);
  body.EnableKeyword(kEmissionKeyword);
  // Alpha is scaled too: {1, 0.5, 0, 1} glows as {0.2, 0.1, 0, 0.2}.
  const float s = TruckCustomization::kPaintEmissionShare;
  body.SetColor(kEmissionColor, {color.r * s, color.g * s, color.b * s, color.a * s});
}

void PaintTexture(Material& body, const std::shared_ptr<truck::Texture>& texture, const Color& albedo,
             const Color& emission) {
  body.SetMainTexture(texture);
  body.EnableKeyword(kEmissionKeyword);
  body.SetTexture(kEmissionMap, texture);
  body.SetColor(albedo);
  body.SetColor(kEmissionColor, emission);
}

void PaintFactory(Material& body, const std::shared_ptr<truck::Texture>& factory, const Color& albedo,
             const Color& emission) {
  body.SetMainTexture(factory);
  body.SetColor(albedo);
  body.EnableKeyword(kEmissionKeyword);
  body.SetTexture(kEmissionMap, factory);
  if (body.HasProperty(kEmissionColor)) body.SetColor(kEmissionColor, emission);
}

}  // namespace body_look

TRUCK_REGISTER_COMPONENT(TruckCustomization, [](auto& c) {
  c.Field("panel", &TruckCustomization::panel);
  c.Field("colorButtons", &TruckCustomization::colorButtons);
  c.Field("textureButtons", &TruckCustomization::textureButtons);
  c.Field("watchAdButton", &TruckCustomization::watchAdButton);
  c.Field("buyButton", &TruckCustomization::buyButton);
  c.Field("selectButton", &TruckCustomization::selectButton);
  c.Field("selectWithAdButton", &TruckCustomization::selectWithAdButton);
  c.Field("customizationPriceText", &TruckCustomization::customizationPriceText);
  c.Field("availableColors", &TruckCustomization::availableColors);
  c.Field("colorPrices", &TruckCustomization::colorPrices);
  c.Field("availableTextures", &TruckCustomization::availableTextures);
  c.Field("texturePrices", &TruckCustomization::texturePrices);
  c.Field("textureAlbedoColor", &TruckCustomization::textureAlbedoColor);
  c.Field("textureEmissionColor", &TruckCustomization::textureEmissionColor);
});

}  // namespace truck
