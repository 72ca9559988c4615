/*
 * Keeps the catalogue given to Record and paints trucks from the player's stored choices. Record
 * also puts Dress into the session, so code that knows only the session can have a truck painted.
 * Dress finds the truck's entry, lets Saved drop choices that are not owned, and falls back to the
 * factory look.
 */
#include "menus/DrivenTruckLook.h"

#include "core/ProgressKeys.h"
#include "core/Session.h"
#include "menus/TruckCustomization.h"
#include "platform/PrefsStore.h"

namespace truck::driven_look {

namespace {
std::vector<TruckLooks>& Recorded() {
  static std::vector<TruckLooks> catalogue;
  return catalogue;
}
}  // namespace

// Replaces the whole earlier catalogue, so references into it from Catalogue must not be kept
// across this call.
void Record(std::vector<TruckLooks> catalogue) {
  Recorded() = std::move(catalogue);
  session.dressTruck = &Dress;
}
const std::vector<TruckLooks>& Catalogue() { return Recorded(); }

bool Owned(std::string_view kind, int truck, int index, const std::vector<int>& prices) {
  if (PrefsStore::GetInt(keys::LookPurchased(kind, truck, index), 0) == 1) return true;
  return index >= 0 && index < static_cast<int>(prices.size()) && prices[static_cast<std::size_t>(index)] == 0;
}

// A stored choice that is not owned is passed over, leaving that field at its default.
SavedLook Saved(int truck, const std::vector<int>& colorPrices, const std::vector<int>& texturePrices) {
  SavedLook look;
  const int c = PrefsStore::GetInt(keys::SelectedColor(truck), -1);
  const int x = PrefsStore::GetInt(keys::SelectedTexture(truck), -1);
  if (c >= 0 && Owned(keys::KindColor, truck, c, colorPrices)) look.color = c;
  if (x >= 0 && Owned(keys::KindTexture, truck, x, texturePrices)) look.texture = x;
  return look;
}

bool Dress(int truck) {
  const auto& catalogue = Recorded();
  if (truck < 0 || truck >= static_cast<int>(catalogue.size())) return false;
  const TruckLooks& t = catalogue[static_cast<std::size_t>(truck)];
  if (!t.body) return false;
  const SavedLook look = Saved(truck, t.colorPrices, t.texturePrices);
  const bool colour = t.hasSet && look.color >= 0 && look.color < static_cast<int>(t.colors.size());
  const bool texture = t.hasSet && look.texture >= 0 && look.texture < static_cast<int>(t.textures.size()) &&
                       t.textures[static_cast<std::size_t>(look.texture)];
  // Colour and texture are independent: when both are valid the colour is painted first, then the
  // texture.
  if (colour) body_look::PaintColor(*t.body, t.colors[static_cast<std::size_t>(look.color)], t.plain);
  if (texture)
    body_look::PaintTexture(*t.body, t.textures[static_cast<std::size_t>(look.texture)], t.textureAlbedo,
                            t.textureEmission);
  // Runs only when neither choice was painted.
  if (!colour && !texture && t.factory)
    body_look::PaintFactory(*t.body, t.factory, t.factoryAlbedo, t.factoryEmission);
  return true;
}

}  // namespace truck::driven_look
