#pragma once
// Keeps coin texts showing the balance. Whoever pays or charges coins writes the balance
// itself; this polls the store twice a second and refreshes its texts when the balance moved.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace truck {

class CashManager : public Component {
 public:
  static constexpr double kPollPeriod = 0.5;  // s between balance reads
  static constexpr int kMaxBalance = 2147483647;  // coins: the store keeps the balance in 32 bits

  // The balance after `amount` coins are paid in (positive) or taken (negative), held within
  // 0..kMaxBalance instead of wrapping; a negative stored balance (which the game never writes)
  // counts as none. Everything that changes the balance goes through here.
  static int Moved(int balance, long long amount);

  Array<Ref<Text>> cashTexts;  // every text showing the balance; entries may be missing
  int lastCashValue = 0;       // the balance last shown

  void Awake() override;

  // Adds a positive amount to the balance and saves; zero or less changes nothing.
  void AddCash(int amount);
  // Pays `amount` when the balance covers it (saved) and says whether it did. The sign is not
  // checked: a negative amount raises the balance (up to kMaxBalance).
  bool SpendCash(int amount);

  void CheckCashChange();

 private:
  void UpdateCashUI(int value);
};

}  // namespace truck
