// The typed rules every preference store must follow, run over the in-memory, the SQLite and
// the profile store (holding its file, or playing on its copy) alike: round trips, defaults, reads
// of another type, replacement, deletion, and keys that look like SQL or are not ASCII.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/RetryingPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {
namespace {

using test::TempDir;

// Each factory struct offers the same static Make(const TempDir&), which the fixture calls as
// Factory::Make(dir_). That shared shape is what lets one test body run over every store. This one
// needs no file, so it leaves the folder unused.
struct MemoryStore {
  static std::unique_ptr<PreferenceStore> Make(const TempDir&) {
    return std::make_unique<MemoryPreferenceStore>();
  }
};

struct SqliteStore {
  static std::unique_ptr<PreferenceStore> Make(const TempDir& dir) {
    auto opened = SqlitePreferenceStore::Open(dir.Path() / "profile.db");
    // Every test gets a new folder, so any status but CreatedNew means the test would not start
    // from an empty store. EXPECT is used because gtest's ASSERT macros return without a value and
    // cannot stand in a function that returns one.
    EXPECT_EQ(opened.status, SqlitePreferenceStore::OpenStatus::CreatedNew) << opened.error;
    // The explicit move is needed: the store is a member of a local, not a local itself, so it
    // would not be moved implicitly, and a unique_ptr cannot be copied.
    return std::move(opened.store);
  }
};

// The profile store holding its file.
struct RetryingHeldStore {
  static std::unique_ptr<PreferenceStore> Make(const TempDir& dir) {
    auto [store, report] = RetryingPreferenceStore::Open(dir.Path() / "profile.db");
    EXPECT_TRUE(report.taken) << report.error;
    EXPECT_TRUE(store->Saving());
    // A structured binding is not moved implicitly on return, so std::move is needed here too.
    return std::move(store);
  }
};

// The profile store playing on its copy: the file's folder cannot be made.
struct RetryingCopyStore {
  static std::unique_ptr<PreferenceStore> Make(const TempDir& dir) {
    // A plain file named "file" takes the place of the parent folder. No folder can be created
    // under that path, whatever rights the user running the tests has.
    test::WriteBytes(dir.Path() / "file", "x");
    auto [store, report] = RetryingPreferenceStore::Open(dir.Path() / "file" / "profile.db",
                                                         std::chrono::milliseconds(0));
    EXPECT_FALSE(report.taken);
    // Without these two checks the suite could quietly run over a store that holds its file,
    // repeating RetryingHeldStore and leaving the copy untested.
    EXPECT_FALSE(store->Saving());
    return std::move(store);
  }
};

// gtest builds a new fixture for each test, so no test sees keys written by another.
template <typename Factory>
class PreferenceStoreTest : public ::testing::Test {
 protected:
  PreferenceStoreTest() {
    // Switched off before Make, so that opening the store is covered as well. The setting outlives
    // the fixture, which is why the destructor turns it on again.
    log::SetConsole(false);
    store_ = Factory::Make(dir_);
  }
  ~PreferenceStoreTest() override { log::SetConsole(true); }

  PreferenceStore& Store() { return *store_; }

 private:
  // Declared before store_ because members are destroyed in reverse order: the store is destroyed
  // first, and only then is its folder deleted.
  TempDir dir_;
  std::unique_ptr<PreferenceStore> store_;
};

struct StoreNames {
  template <typename T>
  static std::string GetName(int) {
    // These names replace the type's index in the test names, as in PreferenceStoreTest/Memory.
    // The last return covers both remaining types, so a type added to Stores needs its own branch
    // or it will be reported as "RetryingCopy".
    if (std::is_same_v<T, MemoryStore>) return "Memory";
    if (std::is_same_v<T, SqliteStore>) return "Sqlite";
    return std::is_same_v<T, RetryingHeldStore> ? "RetryingHeld" : "RetryingCopy";
  }
};

using Stores = ::testing::Types<MemoryStore, SqliteStore, RetryingHeldStore, RetryingCopyStore>;
TYPED_TEST_SUITE(PreferenceStoreTest, Stores, StoreNames);

// Writes a value through the setter of its type.
void Put(PreferenceStore& store, std::string_view key, const PreferenceValue& value) {
  if (const int* i = std::get_if<int>(&value))
    store.SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&value))
    store.SetFloat(key, *f);
  else
    store.SetString(key, std::get<std::string>(value));
}

// Expects `key` to read back as `value` through the getter of its type, bit for bit.
void ExpectStored(PreferenceStore& store, std::string_view key, const PreferenceValue& value) {
  SCOPED_TRACE(std::string(key));
  EXPECT_TRUE(store.HasKey(key));
  if (const int* i = std::get_if<int>(&value)) {
    // The default is the complement of the expected value and so differs from it for every int: -1
    // for 0, 0 for -1. A getter that falls back to its default can never pass.
    EXPECT_EQ(store.GetInt(key, ~*i), *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    // Bits, so that -0 and +0 or a rounded denormal are told apart.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key, 12345.f)), std::bit_cast<uint32_t>(*f))
        << store.GetFloat(key, 12345.f) << " vs " << *f;
  } else {
    EXPECT_EQ(store.GetString(key, "<default>"), std::get<std::string>(value));
  }
}

struct Entry {
  std::string key;
  PreferenceValue value;
};

std::vector<Entry> ValuesOfEveryType() {
  using std::numeric_limits;
  // The limits and signed zero show up narrowing or rounding on the way through storage. "EMPTY"
  // must count as present, "MOMENT" must stay text although it is all digits, and "EMBEDDED_ZERO"
  // is given its length of 3 because a plain literal would end at the zero byte.
  return {
      {"COIN", 500},
      {"ZERO", 0},
      {"NEGATIVE", -1},
      {"INT_MAX", numeric_limits<int>::max()},
      {"INT_MIN", numeric_limits<int>::min()},
      {"TENTH", 0.1f},
      {"MINUS_HALF", -2.5f},
      {"NEG_ZERO", -0.0f},
      {"FLT_MAX", numeric_limits<float>::max()},
      {"DENORMAL", numeric_limits<float>::denorm_min()},
      {"INFINITY", numeric_limits<float>::infinity()},
      {"NEG_INFINITY", -numeric_limits<float>::infinity()},
      {"EMPTY", std::string()},
      {"SCORE1_STAGE", std::string(R"({"items":[3,5,9]})")},
      {"MOMENT", std::string("638412345678901234")},
      {"KOREAN", std::string("코인을 모았습니다")},
      {"EMBEDDED_ZERO", std::string("a\0b", 3)},
      {"LONG", std::string(100000, 'x')},
  };
}

TYPED_TEST(PreferenceStoreTest, EveryTypeReadsBackAsWritten) {
  auto entries = ValuesOfEveryType();
  for (const auto& e : entries) Put(this->Store(), e.key, e.value);
  // Read only after all writes, so one key's write clobbering another would show.
  for (const auto& e : entries) ExpectStored(this->Store(), e.key, e.value);
}

TYPED_TEST(PreferenceStoreTest, NanReadsBackAsNan) {
  this->Store().SetFloat("NAN", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(this->Store().HasKey("NAN"));
  // NaN is unequal even to itself, so isnan is asked instead of comparing values. Which NaN comes
  // back is left open, and the default of 1 makes a fallback fail.
  EXPECT_TRUE(std::isnan(this->Store().GetFloat("NAN", 1.f)));
}

TYPED_TEST(PreferenceStoreTest, AbsentKeysReadTheDefault) {
  PreferenceStore& s = this->Store();
  EXPECT_FALSE(s.HasKey("COIN"));
  EXPECT_EQ(s.GetInt("COIN"), 0);
  EXPECT_EQ(s.GetInt("COIN", 500), 500);
  EXPECT_EQ(s.GetFloat("VOLUME"), 0.f);
  EXPECT_EQ(s.GetFloat("VOLUME", 0.75f), 0.75f);
  EXPECT_EQ(s.GetString("FirstOpen"), "");
  EXPECT_EQ(s.GetString("SCORE1_STAGE", "{}"), "{}");
  // Reading never creates the key.
  EXPECT_FALSE(s.HasKey("COIN"));
}

TYPED_TEST(PreferenceStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
  // All three go under the same key, so each round also replaces a value of another type. A store
  // that converted would answer GetInt with 7 after 7.5f was written, where -9 is expected.
  const Entry written[] = {{"K", 7}, {"K", 7.5f}, {"K", std::string("7")}};
  for (const Entry& w : written) {
    SCOPED_TRACE(w.value.index());
    PreferenceStore& s = this->Store();
    Put(s, w.key, w.value);
    EXPECT_TRUE(s.HasKey("K"));
    // No conversion: "7", 7 and 7.5 are strangers to each other's getters.
    EXPECT_EQ(s.GetInt("K", -9), std::holds_alternative<int>(w.value) ? 7 : -9);
    EXPECT_EQ(s.GetFloat("K", -9.f), std::holds_alternative<float>(w.value) ? 7.5f : -9.f);
    EXPECT_EQ(s.GetString("K", "def"), std::holds_alternative<std::string>(w.value) ? "7" : "def");
  }
}

TYPED_TEST(PreferenceStoreTest, SettingReplacesTheValueAndItsType) {
  // The key goes from int to string to float and back to int. After each change of type the former
  // type's getter must give its default, so a store that kept one value per type would be caught.
  PreferenceStore& s = this->Store();
  s.SetInt("K", 1);
  s.SetInt("K", 2);
  EXPECT_EQ(s.GetInt("K"), 2);
  s.SetString("K", "two");
  EXPECT_EQ(s.GetInt("K", -1), -1);
  EXPECT_EQ(s.GetString("K"), "two");
  s.SetFloat("K", 2.f);
  EXPECT_EQ(s.GetString("K", "none"), "none");
  EXPECT_EQ(s.GetFloat("K"), 2.f);
  s.SetInt("K", 3);
  EXPECT_EQ(s.GetFloat("K", -1.f), -1.f);
  EXPECT_EQ(s.GetInt("K"), 3);
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
  PreferenceStore& s = this->Store();
  s.SetInt("SKILL1", 2);
  s.SetInt("SKILL2", 3);
  s.DeleteKey("SKILL1");
  EXPECT_FALSE(s.HasKey("SKILL1"));
  EXPECT_EQ(s.GetInt("SKILL1", 2), 2);
  EXPECT_EQ(s.GetInt("SKILL2"), 3);
  s.DeleteKey("SKILL1");  // already gone: nothing happens
  s.DeleteKey("NEVER_SET");
  EXPECT_EQ(s.GetInt("SKILL2"), 3);
}

TYPED_TEST(PreferenceStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
  PreferenceStore& s = this->Store();
  for (const auto& e : ValuesOfEveryType()) Put(s, e.key, e.value);
  s.DeleteAll();
  // Asking for each key again, not just one, shows that values of all three types were cleared.
  for (const auto& e : ValuesOfEveryType()) EXPECT_FALSE(s.HasKey(e.key)) << e.key;
  s.SetInt("COIN", 10);
  EXPECT_EQ(s.GetInt("COIN"), 10);
}

// Keys that would break a store splicing them into SQL, or folding case or Unicode.
std::vector<std::string> AwkwardKeys() {
  // Several keys are near twins, differing only in case, a trailing space or the last letter.
  // "A\0B" comes before "A" so that a store cutting keys at the zero byte would overwrite the
  // first with the second and read 117 where 116 is expected.
  return {
      "it's",
      "\"quoted\"",
      "'); DROP TABLE prefs; --",
      "' OR '1'='1",
      "%",
      "_",
      "COIN",
      "coin",
      "COIN ",
      "isNotificationOn",
      "IsNotificationOn",
      "STAGE_BONUS_5_N",
      "STAGE_BONUS_5_P",
      "코인",
      "코인 ",
      "",
      std::string("A\0B", 3),
      "A",
  };
}

TYPED_TEST(PreferenceStoreTest, KeysAreStoredLiterally) {
  PreferenceStore& s = this->Store();
  auto keys = AwkwardKeys();
  // Each key gets its own number, so a mix-up names the culprit: if case were folded, "COIN" would
  // read 107, the value of "coin", instead of 106.
  for (size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], static_cast<int>(i) + 100);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(s.GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key [" << keys[i] << "]";
  // Never written: a prefix of a stored key, another casing of one, and the first character of a
  // Korean one.
  EXPECT_FALSE(s.HasKey("COI"));
  EXPECT_FALSE(s.HasKey("Coin"));
  EXPECT_FALSE(s.HasKey("코"));
  // As an SQL LIKE pattern "%" matches every key, so the two keys checked below survive only if
  // the deletion compares literally.
  s.DeleteKey("%");
  EXPECT_FALSE(s.HasKey("%"));
  EXPECT_TRUE(s.HasKey("_"));
  EXPECT_TRUE(s.HasKey("COIN"));
}

}  // namespace
}  // namespace engine
