#include "PhysicsFixture.h"

namespace truck::testing {
namespace {

// Writes "<own object> enter|exit <other object> <other tag>" for every trigger callback.
class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(Journal& j) : journal(j) {}
  void OnTriggerEnter(GameObject& other) override {
    journal.Add(gameObject().name() + " enter " + other.name() + " " + other.tag());
    if (deactivateOtherOnEnter) other.SetActive(false);
  }
  void OnTriggerExit(GameObject& other) override {
    journal.Add(gameObject().name() + " exit " + other.name() + " " + other.tag());
  }
  Journal& journal;
  bool deactivateOtherOnEnter = false;
};

class TriggerTest : public PhysicsTest {
 protected:
  // A weightless box body tagged "Player" that slides along +z at 5 m/s from z = 0, and a
  // trigger volume tagged "Gate" at z = 10.
  void BuildCrossing(float gateZ = 10) {
    Build([&, gateZ] {
      auto gate = GameObject::Create("Gate");
      gate->SetTag("Gate");
      gate->transform().SetPosition({0, 0, gateZ});
      auto& box = gate->AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {4, 4, 2};
      gateRecorder = &gate->AddComponent<ContactRecorder>(journal);

      auto mover = GameObject::Create("Mover");
      mover->SetTag("Player");
      mover->AddComponent<BoxCollider>();
      moverBody = &mover->AddComponent<Rigidbody>();
      moverBody->useGravity = false;
      moverBody->SetVelocity({0, 0, 5});
      moverRecorder = &mover->AddComponent<ContactRecorder>(journal);
    });
  }
  GameObject& gate() { return gateRecorder->gameObject(); }
  GameObject& mover() { return moverBody->gameObject(); }

  ContactRecorder* gateRecorder = nullptr;
  ContactRecorder* moverRecorder = nullptr;
  Rigidbody* moverBody = nullptr;
};

TEST_F(TriggerTest, EnterAndExitOncePerCrossingOnBothObjects) {
  BuildCrossing();
  Run(4);  // from z = 0 to z = 20
  EXPECT_EQ(journal.events, (std::vector<std::string>{
                                "Gate enter Mover Player", "Mover enter Gate Gate",
                                "Gate exit Mover Player", "Mover exit Gate Gate"}));
  // Back through it: one more enter and exit.
  moverBody->SetVelocity({0, 0, -5});
  Run(4);
  EXPECT_EQ(journal.events.size(), 8u);
  EXPECT_EQ(journal.events[4], "Gate enter Mover Player");
  EXPECT_EQ(journal.events[7], "Mover exit Gate Gate");
}

TEST_F(TriggerTest, DeactivatedTriggerStopsReporting) {
  BuildCrossing();
  Run(2);  // inside
  ASSERT_EQ(journal.events.size(), 2u);
  gate().SetActive(false);
  Run(2);  // leaves while the trigger is off
  gate().SetActive(true);
  Run(1);
  EXPECT_EQ(journal.events.size(), 2u);  // no exit, no new contact
}

TEST_F(TriggerTest, ObjectDeactivatedInsideGivesNoLateExit) {
  BuildCrossing();
  Run(2);
  ASSERT_EQ(journal.events.size(), 2u);
  mover().SetActive(false);
  Run(1);
  mover().transform().SetPosition({0, 0, 30});
  mover().SetActive(true);
  Run(1);
  EXPECT_EQ(journal.events.size(), 2u);

  // Switched back on while still inside: a fresh contact, reported once.
  mover().SetActive(false);
  mover().transform().SetPosition({0, 0, 10});
  moverBody->SetVelocity({});
  mover().SetActive(true);
  Run(1);
  EXPECT_EQ(journal.events, (std::vector<std::string>{
                                "Gate enter Mover Player", "Mover enter Gate Gate",
                                "Gate enter Mover Player", "Mover enter Gate Gate"}));
}

TEST_F(TriggerTest, TriggerSwitchedOffByItsEnterHandlerReportsNothingMore) {
  BuildCrossing();
  moverRecorder->deactivateOtherOnEnter = true;  // the mission script's "trigger off"
  Run(4);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"Gate enter Mover Player",
                                                      "Mover enter Gate Gate"}));
  EXPECT_FALSE(gate().activeSelf());
  EXPECT_EQ(world().TriggerPairCount(), 0u);
}

TEST_F(TriggerTest, CallbacksOfOneStepComeInAFixedOrder) {
  // Two gates entered in the same step, built in the opposite order of their names.
  Build([&] {
    for (const char* name : {"GateB", "GateA"}) {
      auto gate = GameObject::Create(name);
      gate->SetTag(name);
      gate->transform().SetPosition({0, 0, 3});
      auto& box = gate->AddComponent<BoxCollider>();
      box.isTrigger = true;
      gate->AddComponent<ContactRecorder>(journal);
    }
    auto mover = GameObject::Create("Mover");
    mover->AddComponent<BoxCollider>();
    auto& rb = mover->AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.SetVelocity({0, 0, 5});
  });
  Run(0.6);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"GateB enter Mover Untagged",
                                                      "GateA enter Mover Untagged"}));
}

TEST_F(TriggerTest, TriggerOnABodyRidesWithItAndIgnoresItsOwnBody) {
  Rigidbody* car = nullptr;
  Build([&] {
    auto o = GameObject::Create("Car");
    o->SetTag("Traffic");
    o->transform().SetPosition({0, 0.5f, 0});
    o->AddComponent<BoxCollider>();
    auto& zone = o->AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 2, 6};
    zone.center = {0, 0, 4};
    car = &o->AddComponent<Rigidbody>();
    car->useGravity = false;
    car->SetVelocity({0, 0, 5});
    o->AddComponent<ContactRecorder>(journal);

    auto post = GameObject::Create("Post");
    post->SetTag("Player");
    post->transform().SetPosition({0, 0.5f, 40});
    post->AddComponent<BoxCollider>();
    auto& rb = post->AddComponent<Rigidbody>();
    rb.isKinematic = true;
  });
  Run(5);  // the zone (4 m ahead of the car) reaches the post at 40 m after about 6.6 s
  EXPECT_TRUE(journal.events.empty());
  Run(2.5);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"Car enter Post Player"}));
}

}  // namespace
}  // namespace truck::testing
