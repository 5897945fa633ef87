// Worlds side by side: which world is current (a lone one, a scope's, a running frame's, per
// thread), the one instance of a class per world, each world's own random draws, extensions
// and in-memory resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldLocal.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Notes the world current while it ticks.
struct Probe : Cloneable<Probe, Behaviour> {
  World* seen = nullptr;
  void Update() override { seen = World::Current(); }
};

// A class with one instance per world.
struct Manager : Cloneable<Manager, Behaviour> {
  void OnCreate() override { WorldLocal<Manager>::Set(this); }
  void OnDestroy() override { WorldLocal<Manager>::Clear(this); }
  bool WantsUpdate() const override { return false; }
};

TEST(WorldCurrentTest, LoneWorldScopesAndFrames) {
  ASSERT_EQ(World::Current(), nullptr);
  auto a = std::make_unique<World>();
  EXPECT_EQ(World::Current(), a.get()) << "a lone world is current without ceremony";
  World b;
  EXPECT_EQ(World::Current(), a.get()) << "a second world does not take over";
  {
    World::Scope inB(b);
    EXPECT_EQ(World::Current(), &b);
    {
      World::Scope inA(*a);
      EXPECT_EQ(World::Current(), a.get());
    }
    EXPECT_EQ(World::Current(), &b) << "scopes nest";
  }
  EXPECT_EQ(World::Current(), a.get());

  // A frame makes its world current for the components it ticks, and puts back the one before.
  Probe* pa = a->SceneRoot().CreateChild("Probe")->AddComponent<Probe>();
  Probe* pb = b.SceneRoot().CreateChild("Probe")->AddComponent<Probe>();
  b.RunFrame(1.0 / 60, InputFrame{});
  a->RunFrame(1.0 / 60, InputFrame{});
  EXPECT_EQ(pb->seen, &b);
  EXPECT_EQ(pa->seen, a.get());
  EXPECT_EQ(World::Current(), a.get());

  // A world that ends stops being current; the other is not made current behind the caller.
  a.reset();
  EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldCurrentTest, CurrentIsPerThread) {
  World mine;
  World* seenThere = &mine;
  bool ownThere = false;
  std::thread other([&] {
    seenThere = World::Current();
    World theirs;
    ownThere = World::Current() == &theirs;
  });
  other.join();
  EXPECT_EQ(seenThere, nullptr) << "this thread's world is not current on another";
  EXPECT_TRUE(ownThere);
  EXPECT_EQ(World::Current(), &mine);
}

TEST(WorldLocalTest, EachWorldKeepsItsOwnInstance) {
  World a, b;
  Manager* ma = a.SceneRoot().CreateChild("M")->AddComponent<Manager>();
  Manager* mb = b.SceneRoot().CreateChild("M")->AddComponent<Manager>();
  EXPECT_EQ(WorldLocal<Manager>::Of(a), ma);
  EXPECT_EQ(WorldLocal<Manager>::Of(b), mb);
  EXPECT_EQ(WorldLocal<Manager>::Get(), ma);
  {
    World::Scope inB(b);
    EXPECT_EQ(WorldLocal<Manager>::Get(), mb);
  }
  mb->GetNode()->DestroyImmediate();
  EXPECT_EQ(WorldLocal<Manager>::Of(b), nullptr);
  EXPECT_EQ(WorldLocal<Manager>::Of(a), ma) << "the other world's instance stays";
  // A newer instance replaces the old one; the old one going later does not clear it.
  Manager* again = a.SceneRoot().CreateChild("M2")->AddComponent<Manager>();
  ma->GetNode()->DestroyImmediate();
  EXPECT_EQ(WorldLocal<Manager>::Of(a), again);
}

TEST(WorldRandomTest, DrawsInOneWorldLeaveTheOtherAlone) {
  World a, b;
  a.Rng().Seed(7);
  b.Rng().Seed(7);
  for (int i = 0; i < 5; ++i) a.Rng().Next();
  Random fresh(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.Rng().Next(), fresh.Next());
}

TEST(WorldExtensionTest, MadeOnceFoundLaterEndedNewestFirst) {
  std::vector<std::string> ended;
  struct Named : WorldExtension {
    std::vector<std::string>* log = nullptr;
    std::string name;
    ~Named() override {
      if (log) log->push_back(name);
    }
  };
  struct First : Named {};
  struct Second : Named {};
  {
    World w;
    EXPECT_EQ(w.FindExt<First>(), nullptr);
    First& f = w.Ext<First>();
    EXPECT_EQ(&w.Ext<First>(), &f);
    EXPECT_EQ(w.FindExt<First>(), &f);
    Second& s = w.Ext<Second>();
    f.log = s.log = &ended;
    f.name = "first";
    s.name = "second";
    World other;
    EXPECT_EQ(other.FindExt<First>(), nullptr) << "extensions are per world";
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
}

TEST(WorldResourcesTest, TextsShadowFilesInTheirWorldOnly) {
  World a, b;
  Resources::AddText(a, "Stages/stage999", "{\"items\":[]}");
  EXPECT_EQ(Resources::ReadText("Stages/stage999").value_or(""), "{\"items\":[]}");
  {
    World::Scope inB(b);
    EXPECT_FALSE(Resources::Exists("Stages/stage999"));
  }
  Resources::RemoveText(a, "Stages/stage999");
  EXPECT_FALSE(Resources::Exists("Stages/stage999"));
}

}  // namespace
}  // namespace engine
