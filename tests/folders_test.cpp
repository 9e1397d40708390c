// The data and cache folders from the environment, and the data folder kept out of the shipped resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "harness.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

// An environment of the given variables only.
EnvironmentLookup environment(const std::map<std::string, std::string>& values) {
  return [values](const char* name) -> const char* {
    auto it = values.find(name);
    return it == values.end() ? nullptr : it->second.c_str();
  };
}

TEST(Folders, DataAndCacheFoldersFollowTheXdgRules) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* data;  // expected path, or "" for an error
    const char* cache;
  };
  const Case cases[] = {
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/trottaway", "/home/ann/.cache/trottaway"},
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}}, "/d/trottaway", "/c/trottaway"},
      // Relative or empty XDG values are ignored.
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "d"}, {"XDG_CACHE_HOME", "./c"}},
       "/home/ann/.local/share/trottaway",
       "/home/ann/.cache/trottaway"},
      {{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", ""}},
       "/home/ann/.local/share/trottaway",
       "/home/ann/.cache/trottaway"},
      // An absolute XDG value needs no HOME.
      {{{"XDG_DATA_HOME", "/d"}}, "/d/trottaway", ""},
      // No usable HOME: no folder, and no guess such as the working folder.
      {{}, "", ""},
      {{{"HOME", ""}}, "", ""},
      {{{"HOME", "ann"}, {"XDG_DATA_HOME", "rel"}}, "", ""},
  };
  for (const Case& c : cases) {
    std::string where;
    for (auto& [k, v] : c.env) where += k + "='" + v + "' ";
    UserFolder data = defaultDataFolder(environment(c.env)), cache = defaultCacheFolder(environment(c.env));
    EXPECT_EQ(data.path, c.data) << where;
    EXPECT_EQ(cache.path, c.cache) << where;
    EXPECT_EQ(data.error.empty(), *c.data != '\0') << where << data.error;
    EXPECT_EQ(cache.error.empty(), *c.cache != '\0') << where << cache.error;
  }
  EXPECT_NE(defaultDataFolder(environment({})).error.find("HOME is not set"), std::string::npos);
}

TEST(Folders, ADataFolderInTheShippedResourcesIsRefused) {
  test::TempDir t;
  const fs::path root = t.path();
  fs::create_directories(root / "share/games/trottaway/levels");
  fs::create_directories(root / "share/games/trottaway-old");
  fs::create_symlink(root / "share/games/trottaway", root / "link");
  const std::string resources = (root / "share/games/trottaway").string();
  struct Case {
    fs::path data;
    bool clash;
  };
  const Case cases[] = {
      {root / "share/games/trottaway", true},
      {root / "share/games/trottaway/", true},
      {root / "share/games/trottaway/levels", true},
      {root / "share/games/trottaway/not-yet-made", true},
      {root / "share/games/../games/trottaway", true},
      {root / "link", true},  // the same folder through a link
      {root / "link/levels", true},
      {root / "share/trottaway", false},            // the XDG data folder for the same prefix
      {root / "share/games/trottaway-old", false},  // shares the name's beginning, not the tree
      {root / "share/games", false},                // holds the resources; what is written there is never read as one
      {root, false},
  };
  for (const Case& c : cases) {
    std::string clash = dataFolderClash(c.data.string(), resources);
    EXPECT_EQ(!clash.empty(), c.clash) << c.data << ": " << clash;
    if (c.clash) {
      EXPECT_NE(clash.find("--data-dir"), std::string::npos) << clash;
    }
  }
  EXPECT_NE(dataFolderClash((root / "link").string(), resources + "/"), "");
}

}  // namespace
}  // namespace tw
