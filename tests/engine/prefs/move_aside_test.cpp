// Moving a damaged database aside: the name it gets, companions travelling with it, and
// never overwriting an earlier damaged copy.
#include "engine/prefs/MoveAside.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WithSuffix;
using test::WriteBytes;

// 2024-01-02 03:04:05 UTC.
const auto kWhen = std::chrono::system_clock::from_time_t(1704164645);

TEST(MoveAsideTest, RenamesTheFileAndItsCompanionsUnderOneTimeStampedName) {
  TempDir dir;
  const fs::path file = dir.Path() / "profile.db";
  WriteBytes(file, "main");
  WriteBytes(WithSuffix(file, "-wal"), "log");
  WriteBytes(WithSuffix(file, "-shm"), "index");

  MoveAsideResult r = MoveAside(file, kWhen);
  ASSERT_TRUE(r.moved) << r.error;
  EXPECT_EQ(r.aside, dir.Path() / "profile.db.corrupt-20240102T030405Z");
  EXPECT_EQ(ReadBytes(r.aside), "main");
  EXPECT_EQ(ReadBytes(WithSuffix(r.aside, "-wal")), "log");
  EXPECT_EQ(ReadBytes(WithSuffix(r.aside, "-shm")), "index");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(WithSuffix(file, "-wal")));
  EXPECT_FALSE(fs::exists(WithSuffix(file, "-shm")));
  EXPECT_FALSE(fs::exists(WithSuffix(r.aside, "-journal")));
}

TEST(MoveAsideTest, NeverOverwritesAnEarlierDamagedCopy) {
  TempDir dir;
  const fs::path file = dir.Path() / "profile.db";
  const fs::path first = dir.Path() / "profile.db.corrupt-20240102T030405Z";
  // Taken names: the plain one by a file, "-2" through a companion only.
  WriteBytes(first, "older");
  WriteBytes(WithSuffix(first, "-2-wal"), "older log");
  WriteBytes(file, "newer");

  MoveAsideResult r = MoveAside(file, kWhen);
  ASSERT_TRUE(r.moved) << r.error;
  EXPECT_EQ(r.aside, WithSuffix(first, "-3"));
  EXPECT_EQ(ReadBytes(r.aside), "newer");
  EXPECT_EQ(ReadBytes(first), "older");
  EXPECT_EQ(ReadBytes(WithSuffix(first, "-2-wal")), "older log");
}

}  // namespace
}  // namespace engine
