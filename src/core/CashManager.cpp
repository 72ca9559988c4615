/*
 * Shows the stored coin balance in a set of texts and offers the operations that change it. The
 * store is the authority and lastCashValue only remembers what was last drawn. AddCash and
 * SpendCash therefore save the new balance without touching the texts, and the poll started in
 * Awake notices the difference.
 */
#include "core/CashManager.h"

#include <algorithm>
#include <string>

#include "core/ProgressKeys.h"
#include "platform/PrefsStore.h"

namespace truck {

void CashManager::Awake() {
  lastCashValue = PrefsStore::GetInt(keys::TotalCash, 0);
  UpdateCashUI(lastCashValue);
  InvokeRepeating("CheckCashChange", kPollPeriod, kPollPeriod);
}

void CashManager::CheckCashChange() {
  const int balance = PrefsStore::GetInt(keys::TotalCash, 0);
  if (balance == lastCashValue) return;
  lastCashValue = balance;
  UpdateCashUI(balance);
}

void CashManager::UpdateCashUI(int value) {
  const std::string digits = std::to_string(value);
  for (const auto& text : cashTexts)
    if (Text* t = text.get()) t->SetText(digits);
}

int CashManager::Moved(int balance, long long amount) {
  // The sum is formed in 64 bits so it cannot wrap before the clamp: 2147483600 plus 100 gives
  // 2147483700, which is cut to 2147483647.
  const long long sum = std::max(balance, 0) + amount;
  return static_cast<int>(std::clamp<long long>(sum, 0, kMaxBalance));
}

void CashManager::AddCash(int amount) {
  if (amount <= 0) return;
  PrefsStore::SetInt(keys::TotalCash, Moved(PrefsStore::GetInt(keys::TotalCash, 0), amount));
  PrefsStore::Save();
}

bool CashManager::SpendCash(int amount) {
  const int balance = PrefsStore::GetInt(keys::TotalCash, 0);
  if (balance < amount) return false;
  // Widened before negating, because the lowest int has no positive counterpart in 32 bits.
  PrefsStore::SetInt(keys::TotalCash, Moved(balance, -static_cast<long long>(amount)));
  PrefsStore::Save();
  return true;
}

TRUCK_REGISTER_COMPONENT(CashManager, [](auto& c) {
  c.Field("cashTexts", &CashManager::cashTexts);
  c.Field("lastCashValue", &CashManager::lastCashValue);
  c.Op("AddCash", &CashManager::AddCash);
  c.Op("SpendCash", &CashManager::SpendCash);
  c.Op("CheckCashChange", &CashManager::CheckCashChange);
});

}  // namespace truck
