// Coins: the profile's balance with its floor at 0, the sound of a loss and the count of a
// gain, the analytics of every change; and a collected coin item, which flies to the coin
// counter and is worth one coin when it lands.
#include <gtest/gtest.h>

#include "engine/services/FakeAnalytics.h"
#include "game/items/ItemField.h"

namespace game {
namespace {

using testing_items::CountPlayed;
using testing_items::ItemField;

// LastEarnedCoin adds up the gains and a loss leaves it alone: 500 to 530 makes it 30, the drops
// to 480 and 0 keep it there, and 0 to 5 makes it 35. The steps share one profile, so each row
// starts from the balance of the row before and their order matters.
TEST(CoinBalanceTest, SetterFloorsAtZeroAndTellsLossFromGain) {
  ItemField f;
  profile::GameData& gd = profile::GameData::Instance();
  EXPECT_EQ(gd.Coin(), 500) << "a fresh profile";
  // The store has no COIN key yet, so GetInt hands back the default of -1; reading the fresh
  // balance must not create the key.
  EXPECT_EQ(f.store.GetInt("COIN", -1), -1) << "read without a write";
  struct Step {
    int set;
    int stored;
    bool sound;
    int earned;  ///< LastEarnedCoin afterwards
  } steps[] = {
      {500, 500, true, 0},  // no change still sounds
      {530, 530, false, 30}, {480, 480, true, 30}, {-20, 0, true, 30}, {5, 5, false, 35},
  };
  for (const Step& s : steps) {
    // CountPlayed takes the whole list of requested clips, so this call, whose result is dropped,
    // clears it and the count below covers this step alone.
    CountPlayed("Coin");
    gd.SetCoin(s.set);
    EXPECT_EQ(gd.Coin(), s.stored) << s.set;
    EXPECT_EQ(f.store.GetInt("COIN", -1), s.stored) << s.set;
    EXPECT_EQ(CountPlayed("Coin"), s.sound ? 1 : 0) << s.set;
    EXPECT_EQ(gd.LastEarnedCoin, s.earned) << s.set;
  }
}

TEST(CoinBalanceTest, GetAndUseLogTheirPlacement) {
  ItemField f;
  profile::GameData& gd = profile::GameData::Instance();
  gd.GetCoin(80, "DailyMission_80");
  EXPECT_EQ(gd.Coin(), 580);
  // Lowers the balance so that the next use overshoots: 30 - 100 would be -70 and is stored as 0.
  // This plain set adds no analytics record, so only two are expected below.
  gd.SetCoin(30);
  gd.UseCoin(100, "Revive_100");
  EXPECT_EQ(gd.Coin(), 0) << "never below 0; callers check the price first";
  const auto& records = f.fakes.analytics->Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "GetCoin");
  EXPECT_EQ(records[0].params.at("Placement"), "DailyMission_80");
  EXPECT_EQ(records[1].name, "UseCoin");
  EXPECT_EQ(records[1].params.at("Placement"), "Revive_100");
}

TEST(CoinItemTest, CollectedCoinFliesToTheCounterAndGrantsOneCoin) {
  ItemField f;
  ItemScript* coin = f.Item(ItemType::Coin, 2, -4);
  f.Place();
  profile::GameData& gd = profile::GameData::Instance();
  coin->UseItem(nullptr);
  EXPECT_TRUE(coin->GetIsUsed());
  EXPECT_TRUE(coin->GetIsMove());
  engine::Node* node = coin->GetNode();
  EXPECT_EQ(f.items->ChildCount(), 1) << "the container keeps it while a pass may be walking it";
  f.Frame();
  EXPECT_EQ(node->Parent(), f.overlay->GetNode()) << "it flies over the interface";
  EXPECT_EQ(f.items->ChildCount(), 0);
  // Column 2 lies at x = 130 (65 units a column) and the counter at x = -275. The first frame
  // covers a tenth of the way: 130 - 40.5 = 89.5.
  EXPECT_NEAR(node->ScenePosition().x, 130 + (-275 - 130) * 0.1f, 0.01f) << "from where it was";
  // The handle turns false once the node is gone, which the raw pointer cannot show.
  engine::Handle<engine::Node> flying = node;
  float lastY = node->LocalPosition().y;
  int frames = 0;
  while (flying && frames < 240) {
    f.Frame();
    ++frames;
    // The coin can land in the frame just run. The node is then gone and the coin granted, so the
    // checks below must not be reached.
    if (!flying) break;
    EXPECT_EQ(gd.Coin(), 500) << "nothing granted before it lands";
    EXPECT_GT(flying->LocalPosition().y, lastY) << "heading up to the counter";
    lastY = flying->LocalPosition().y;
  }
  ASSERT_FALSE(flying) << "removed when it lands";
  EXPECT_GT(lastY, 490 - 12);
  EXPECT_EQ(gd.Coin(), 501);
  EXPECT_EQ(gd.LastEarnedCoin, 1);
  ASSERT_EQ(f.fakes.analytics->Records().size(), 1u);
  EXPECT_EQ(f.fakes.analytics->Records()[0].params.at("Placement"), "CoinItem_1");
}

TEST(CoinItemTest, BallPassingOverACoinCollectsIt) {
  ItemField f;
  ItemScript* coin = f.Item(ItemType::Coin, 0, 0);
  f.Place();
  coin->UseItem(f.Ball());
  engine::Handle<engine::Node> flying = coin->GetNode();
  ASSERT_TRUE(f.RunUntil([&] { return !flying; }, 240));
  EXPECT_EQ(profile::GameData::Instance().Coin(), 501);
}

}  // namespace
}  // namespace game
