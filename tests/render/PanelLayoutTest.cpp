// Every panel of the menu and of both play scenes as the window lays it out at 16:9, 4:3 and
// 21:9, each shown with everything under it (any of its states): no control lies under a banner
// slot of the boot scene, every label fits its rectangle at no less than its smallest size, and
// every picture keeps the aspect of its image.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "BannerSlots.h"
#include "PlaySceneStart.h"
#include "level/PlayScenePaths.h"
#include "menus/GarageManager.h"
#include "menus/MenuFixture.h"
#include "platform/UI.h"
#include "render/Bridges.h"
#include "runtime/SceneLoader.h"

namespace truck::render {
namespace {

using testing::Screen;

std::string PathOf(const UiElement& e) { return static_cast<const Component*>(e.source)->gameObject().Path(); }
bool Under(const std::string& path, const std::string& panel) {
  return path == panel || path.rfind(panel + "/", 0) == 0;
}
bool Control(const UiElement& e) {
  using K = UiElement::Kind;
  return e.kind == K::Button || e.kind == K::Toggle || e.kind == K::Slider || e.kind == K::InputField;
}

// Width over height of a content picture, read from its PNG header; 0 when unknown.
float PictureAspect(const std::string& sprite) {
  std::ifstream in(ContentDir() / "textures" / (sprite + ".png"), std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
  auto be = [&](int i) { return (std::uint32_t(h[i]) << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
  const float w = static_cast<float>(be(16)), ht = static_cast<float>(be(20));
  return ht > 0 ? w / ht : 0;
}

void ShowAll(GameObject& o) {
  o.SetActive(true);
  for (const auto& child : o.children()) ShowAll(*child);
}

class PanelLayoutTest : public testing::MenuTest {
 protected:
  static void SetUpTestSuite() { font_ = Font::LoadDefault().release(); }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }

  // Shows `panel` alone on its canvas, everything under it active.
  void ShowAlone(GameObject& canvas, GameObject& panel) {
    for (GameObject* at = &panel; at != &canvas && at->parent(); at = at->parent()) {
      for (const auto& sibling : at->parent()->children())
        if (sibling.get() != at) sibling->SetActive(false);
      at->parent()->SetActive(true);
    }
    ShowAll(panel);
  }

  // The checks at every screen shape; `banners` also checks the controls against the banners.
  void Check(GameObject& canvas, GameObject& shown, bool banners) {
    const std::string panel = shown.Path();
    for (const Screen& s : testing::kScreens) {
      ShowAlone(canvas, shown);  // again: a panel's own code may have hidden parts of it meanwhile
      SCOPED_TRACE(panel + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
      std::vector<UiElement> ui;
      bridge->CollectUi(runtime, s.w, s.h, ui);
      const std::vector<Rect> slots = testing::BootBanners(s);
      std::vector<const UiElement*> controls;
      for (const UiElement& e : ui)
        if (e.source && Control(e) && Under(PathOf(e), panel)) controls.push_back(&e);
      for (const UiElement& e : ui) {
        if (!e.source || !Under(PathOf(e), panel)) continue;
        // A free text (no control's label) lies beside the controls, not under or over them.
        if (e.kind == UiElement::Kind::Text && e.handler < 0 && !e.text.empty()) {
          const GameObject* group = static_cast<const Component*>(e.source)->gameObject().parent();
          for (const UiElement* c : controls) {
            // Within its own group: a dialogue over the panel may cover the panel's controls.
            if (static_cast<const Component*>(c->source)->gameObject().parent() != group) continue;
            EXPECT_TRUE(testing::Apart(e.rect, c->rect)) << PathOf(e) << " \"" << e.text << "\" overlaps " << PathOf(*c);
          }
        }
        if (banners && Control(e)) {
          for (std::size_t b = 0; b < slots.size(); ++b) {
            EXPECT_TRUE(testing::Apart(e.rect, slots[b])) << PathOf(e) << " lies under banner slot " << b;
          }
        }
        if (e.kind == UiElement::Kind::Text && !e.text.empty()) {
          TextSettings t = e.textSettings;
          t.fontSize = font_->FitSize(e.text, e.rect.w, e.rect.h, t, t.fontSize * kMinTextFitScale);
          EXPECT_TRUE(font_->Fits(e.text, e.rect.w, e.rect.h, t))
              << PathOf(e) << " \"" << e.text << "\" does not fit " << e.rect.w << "x" << e.rect.h;
        }
        // A backdrop stretched over the screen is cut to it; a picture inside keeps its shape.
        const bool backdrop = e.rect.w >= s.w && e.rect.h >= s.h;
        if (e.kind == UiElement::Kind::Image && !e.texture.empty() && !backdrop) {
          const float want = PictureAspect(e.texture);
          if (want > 0 && e.rect.h > 0) {
            EXPECT_NEAR(e.rect.w / e.rect.h, want, want * 0.1f) << PathOf(e) << " squashes " << e.texture;
          }
        }
      }
    }
  }

  static inline Font* font_ = nullptr;
  std::unique_ptr<Bridge> bridge = MakeBridge("ui");
};

TEST_F(PanelLayoutTest, EveryMenuPanelKeepsItsControlsClearOfTheBannersAndItsLabelsInside) {
  ASSERT_NE(font_, nullptr);
  Open(false);
  GameObject& canvas = Obj("Canvas");
  std::vector<GameObject*> panels;
  for (const auto& child : canvas.children()) {
    // A group without a rectangle of its own holds panels.
    if (!child->GetComponent<UIRect>() && !child->children().empty())
      for (const auto& inner : child->children()) panels.push_back(inner.get());
    else
      panels.push_back(child.get());
  }
  ASSERT_GE(panels.size(), 18u);
  for (GameObject* panel : panels) {
    Check(canvas, *panel, true);
  }
}

TEST_F(PanelLayoutTest, EveryPlayPanelKeepsItsControlsClearOfTheBannersAndItsLabelsInside) {
  ASSERT_NE(font_, nullptr);
  using namespace playscene;
  MainMenu::levelno = MainMenu::OffroadLevelno = 0;
  GarageManager::currentTruckIndex = 0;
  for (const char* scene : {"GamePlay", "OffRoadGamePlay"}) {
    SCOPED_TRACE(scene);
    runtime.scenes().Add(scene, SceneFilePreparation(ContentDir() / "scenes" / (std::string(scene) + ".json")));
    ASSERT_NE(testing::StartSkippingIntro(runtime, scene), nullptr);
    GameObject& canvas = Obj(kCanvas);
    for (const char* panel : {kPausePanel, kLevelComplete, kLevelFail, kWeather, kNoInternet, kHud}) {
      // The driving HUD's controls have their own test, against the in-level banner.
      Check(canvas, Obj(panel), std::string(panel) != kHud);
    }
  }
}

}  // namespace
}  // namespace truck::render
