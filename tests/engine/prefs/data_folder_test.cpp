// Where the player's files live: an explicit folder wins, then the XDG data folder, then
// the home folder's default.
#include "engine/prefs/DataFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct FolderCase {
  const char* explicitDir;
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

TEST(DataFolderTest, ResolvesByPrecedence) {
  const FolderCase cases[] = {
      {"/srv/volley-test", "/xdg", "/home/ann", "/srv/volley-test"},
      {"relative/dir", "/xdg", "/home/ann", "relative/dir"},
      {"", "/xdg", "/home/ann", "/xdg/volley"},
      {"", "relative-xdg", "/home/ann", "/home/ann/.local/share/volley"},
      {"", "", "/home/ann", "/home/ann/.local/share/volley"},
      {"", "", "", "volley-data"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveDataFolder(c.explicitDir, c.xdgDataHome, c.home), c.expected)
        << "explicit=" << c.explicitDir << " xdg=" << c.xdgDataHome << " home=" << c.home;
  }
}

TEST(DataFolderTest, ProfileFileIsInsideTheFolder) {
  EXPECT_EQ(ProfilePath("/home/ann/.local/share/volley"),
            "/home/ann/.local/share/volley/profile.db");
}

}  // namespace
}  // namespace engine
