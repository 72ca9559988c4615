#include "level/CoinFlyEffect.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace truck {

namespace {
constexpr double kSpawnGap = 0.05;  // s of game time between two coins of a burst

// A copy of a coin image: its rectangle, its image and its children's, active whatever the
// template's own state (the template usually waits hidden).
Ref<GameObject> CopyCoin(const GameObject& from, GameObject& parent) {
  Ref<GameObject> copy = GameObject::Create(from.name(), &parent);
  Transform& t = copy->transform();
  t.SetLocalPosition(from.transform().localPosition());
  t.SetLocalRotation(from.transform().localRotation());
  t.SetLocalScale(from.transform().localScale());
  if (const auto* r = from.GetComponent<UIRect>()) {
    auto& rect = copy->AddComponent<UIRect>();
    rect.anchoredPosition = r->anchoredPosition;
    rect.size = r->size;
    rect.pivot = r->pivot;
    rect.anchorMin = r->anchorMin;
    rect.anchorMax = r->anchorMax;
  }
  if (const auto* i = from.GetComponent<Image>()) {
    auto& image = copy->AddComponent<Image>();
    image.sprite = i->sprite;
    image.color = i->color;
    image.fillAmount = i->fillAmount;
    image.raycastTarget = false;  // a flying coin never takes a click meant for what lies under it
  }
  for (const auto& child : from.children())
    CopyCoin(*child, *copy)->SetActive(child->activeSelf());
  return copy;
}
}  // namespace

void CoinFlyEffect::Awake() {
  Instance = Ref<CoinFlyEffect>(std::static_pointer_cast<CoinFlyEffect>(shared_from_this()));
}

void CoinFlyEffect::PlayCoinEffect() { StartSequence(SpawnCoins()); }

Sequence CoinFlyEffect::SpawnCoins() {
  for (int i = 0; i < coinCount; ++i) {
    Ref<GameObject> coin = CopyCoin(*coinTemplate, gameObject());
    coin->transform().SetPosition(coinStartPos->transform().position());
    // The target as it is now: a later move of the rectangle is for the coins after this one.
    StartSequence(Fly(coin, coinTarget->transform().position()));
    co_await Wait(kSpawnGap);
  }
}

Sequence CoinFlyEffect::Fly(Ref<GameObject> coin, Vec3 target) {
  float t = 0;
  const Vec3 start = coin->transform().position();
  for (;;) {
    if (t >= 1) {
      Destroy(*coin);
      co_return;
    }
    t += static_cast<float>(Time::deltaTime()) / moveTime;
    coin->transform().SetPosition(start + (target - start) * std::min(1.0f, t));
    co_await NextFrame{};
  }
}

TRUCK_REGISTER_COMPONENT(CoinFlyEffect, [](auto& c) {
  c.Field("coinTemplate", &CoinFlyEffect::coinTemplate);
  c.Field("coinStartPos", &CoinFlyEffect::coinStartPos);
  c.Field("coinTarget", &CoinFlyEffect::coinTarget);
  c.Field("coinCount", &CoinFlyEffect::coinCount);
  c.Field("moveTime", &CoinFlyEffect::moveTime);
  c.Op("PlayCoinEffect", &CoinFlyEffect::PlayCoinEffect);
});

}  // namespace truck
