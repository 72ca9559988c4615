/*
 * Runs the field readers that component registration produces, with an in-memory tree standing in
 * for a data source. Holder registers a float, a vector, an array of references and a reference to
 * its own type; the test finds each field by name through TypeRegistry and hands its read function
 * a Node built for that shape. All reads go into the same Holder, and the checks cover the stored
 * values as well as the errors for a bad index and a short vector.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestRuntime.h"
#include "platform/Fields.h"

namespace truck {
namespace {

// A reader over a tiny in-memory tree, enough to drive the field templates.
struct Node : FieldReader {
  enum Kind { Null, Num, Str, List, Obj } kind = Null;
  double num = 0;
  std::string str;
  std::vector<Node> items;
  std::shared_ptr<GameObject> object;

  bool IsNull() override { return kind == Null; }
  bool ReadBool() override { return num != 0; }
  long long ReadInt() override { return static_cast<long long>(num); }
  double ReadNumber() override {
    if (kind != Num) throw FieldError("expected a number");
    return num;
  }
  std::string ReadString() override { return str; }
  std::shared_ptr<GameObject> ReadObject() override { return object; }
  // A missing object gives a null reference, while an object without a matching component throws,
  // so unset and wrong references stay distinct.
  std::shared_ptr<Component> ReadComponent(const char*, bool (*m)(const Component&)) override {
    if (!object) return nullptr;
    for (auto& c : object->components())
      if (m(*c)) return c;
    throw FieldError("no such component");
  }
  std::size_t ArraySize() override { return items.size(); }
  FieldReader& Element(std::size_t i) override { return items.at(i); }
  FieldReader* Member(const char*) override { return nullptr; }
};
Node N(double v) { Node n; n.kind = Node::Num; n.num = v; return n; }
Node L(std::vector<Node> v) { Node n; n.kind = Node::List; n.items = std::move(v); return n; }

class Holder : public Component {
 public:
  float speed = 0;
  Vec3 offset;
  Array<Ref<GameObject>> targets;
  Ref<Holder> peer;
};
TRUCK_REGISTER_COMPONENT(Holder, [](auto& c) {
  c.Field("speed", &Holder::speed);
  c.Field("offset", &Holder::offset);
  c.Field("targets", &Holder::targets);
  c.Field("peer", &Holder::peer);
});

using FieldsTest = testing::RuntimeTest;
TEST_F(FieldsTest, RegisteredFieldsReadScalarsVectorsArraysAndReferences) {
  LoadBuilt("S", [] {
    GameObject::Create("A")->AddComponent<Holder>();
    GameObject::Create("B");
  });
  Holder& h = *runtime.Find("A")->GetComponent<Holder>();
  const TypeInfo* info = TypeRegistry::Instance().Find("Holder");
  ASSERT_NE(info, nullptr);

  Node speed = N(12.5);
  info->FindField("speed")->read(h, speed);
  EXPECT_FLOAT_EQ(h.speed, 12.5f);

  Node offset = L({N(1), N(2), N(3)});
  info->FindField("offset")->read(h, offset);
  EXPECT_EQ(h.offset, Vec3(1, 2, 3));

  Node b;
  b.object = runtime.Find("B")->shared_from_this();
  // Left at its defaults it reads as null: the array keeps a slot for it, giving length 2 with the
  // second reference unset.
  Node nul;
  Node targets = L({b, nul});
  info->FindField("targets")->read(h, targets);
  ASSERT_EQ(h.targets.Length(), 2);
  EXPECT_EQ(h.targets[0].get(), runtime.Find("B"));
  EXPECT_FALSE(h.targets[1].IsSet());
  EXPECT_THROW(h.targets[2], IndexOutOfRangeError);

  Node self;
  self.object = runtime.Find("A")->shared_from_this();
  info->FindField("peer")->read(h, self);
  EXPECT_EQ(h.peer.get(), &h);

  // Two numbers cannot fill a Vec3. Fetching a third through Element would raise std::out_of_range
  // from at(), so expecting FieldError requires the short list itself to be refused.
  Node bad = L({N(1), N(2)});
  EXPECT_THROW(info->FindField("offset")->read(h, bad), FieldError);
}

}  // namespace
}  // namespace truck
