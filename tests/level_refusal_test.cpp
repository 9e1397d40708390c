// Level text the play screen cannot play is refused with the missing-level message in the player's language;
// a line that only carries a byte-order mark plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "game/game_control.h"
#include "rules/play_rules.h"
#include "harness.h"
#include "rules/wording.h"

namespace tw {
namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";
// A 4x4 level with one hole: A at the top left, the path snaking row by row.
constexpr const char* kGood = "ABCDHGFEIJKL#ONM";

TEST(PlayableLine, TheParserDecidesWhatThePlayScreenBuilds) {
  struct Case {
    std::string line;
    std::string text;   // what is built, when it plays
    std::string error;  // a fragment of the reason, when it does not
  };
  const Case cases[] = {
      {kGood, kGood, ""},
      {std::string(kBom) + kGood, kGood, ""},
      {std::string(kGood) + "\r", kGood, ""},
      {std::string(kGood) + "xyz", kGood, ""},  // only the first N x N characters count
      {"ABCDHGFEIJKL#OAM", "", "2 starts 'A'"},
      {"ABCDHGFEIJKL#OMN", "", "broken path"},
      {"ABCDHGFEIJKL#ON?", "", "stray character"},
      {std::string(49, '#').replace(0, 1, "A"), "", "7 columns wide, at most 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    play::PlayableLine p = play::playableLevelLine(c.line);
    if (c.error.empty()) {
      EXPECT_EQ(p.error, "");
      EXPECT_EQ(p.text, c.text);
    } else {
      EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
  }
}

// A resource folder whose Practice text holds the given lines, searched before the shipped one.
struct CustomPack {
  test::TempDir dir;
  explicit CustomPack(const std::vector<std::string>& lines) {
    std::ofstream out(dir.path() + "/Corvale_Levels_Practice.txt", std::ios::binary);
    for (auto& l : lines) out << l << '\n';
  }
};

TEST(LevelRefusal, LinesThatCannotBePlayedShowTheMessageInThePlayersLanguage) {
  struct Case {
    std::string line;
    const char* lang;
    Language language;
    const char* reason;
  };
  const Case cases[] = {
      {"ABCDHGFEIJKL#OAM", "ja_JP", Language::Japanese, "2 starts 'A'"},
      {"ABCDHGFEIJKL#OMN", "de_DE", Language::German, "broken path"},
      {std::string(49, '#').replace(0, 1, "A"), "zh_TW", Language::ChineseTraditional, "7 columns wide"},
      {"ABCDHGFEIJKL#OAM", "en_US", Language::English, "2 starts 'A'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " " + c.lang);
    CustomPack pack({c.line});
    test::EngineHarness h(540, 1080, "off", {pack.dir.path()});
    h.engine->systemLanguage = c.lang;
    h.open("Game3D");
    h.frames(2);
    GameObject* message = h.engine->find("LevelMissingText");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->component<UIText>().text, levelMissingWording(c.language));
    EXPECT_TRUE(test::logMentions(h.engine->log, c.reason));
    EXPECT_EQ(h.engine->findWithTag("start"), nullptr);
    EXPECT_EQ(h.engine->find("Dot0"), nullptr);
  }
}

TEST(LevelRefusal, ALineWithAByteOrderMarkPlays) {
  CustomPack pack({std::string(kBom) + kGood, kGood});
  test::EngineHarness h(540, 1080, "off", {pack.dir.path()});
  h.open("Game3D");
  h.frames(2);
  EXPECT_EQ(h.engine->find("LevelMissingText"), nullptr);
  GameControl* gc = &*GameControl::control;
  EXPECT_EQ(gc->CurrentLevelData, kGood);
  EXPECT_EQ(gc->CurrentLevelDots, 15);
  auto cells = solutionCells(kGood);
  for (std::size_t i = 0; i < cells.size(); ++i)
    h.touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(4).cellCenter(cells[i]));
  h.frames(2);
  EXPECT_EQ(h.settings().LevelDataPractice[0], 1);
}

TEST(LevelRefusal, TheProgramShowsTheMessageInJapaneseWithLangJa) {
  CustomPack pack({"ABCDHGFEIJKL#OAM"});
  test::TempDir d;
  std::string dump = d.path() + "/d.json", shot = d.path() + "/s.png";
  auto r = test::runTrottaway({"--headless", "--ads", "off", "--lang", "ja", "--scene", "Game3D", "--resources",
                               pack.dir.path(), "--data-dir", d.path(), "--frames", "3", "--dump", dump, "--screenshot",
                               shot});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("2 starts 'A'"), std::string::npos) << r.err;
  auto j = nlohmann::json::parse(test::readText(dump));
  bool shown = false;
  for (auto& o : j["objects"])
    if (o["name"] == "LevelMissingText") {
      EXPECT_EQ(o["text"], "このレベルは遊べません");
      shown = o["activeInHierarchy"].get<bool>();
    }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace tw
