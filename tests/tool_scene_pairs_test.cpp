// Each batch tool beside the scene it stands for, both run as the program: on the same resources, seed and
// data folder they write the same files and log the same lines, and a failed write stops both the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "cli_helpers.h"
#include "rules/road_raw_paths.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using test::linesOf;
using test::readText;
using test::runTrottaway;

// A line-form collection of levels 1 to 120 that are all `board`.
std::string linkCollection(const std::string& board) {
  std::string text;
  for (int level = 1; level <= 120; ++level) text += "Level " + std::to_string(level) + "\n" + board + "\n";
  return text;
}

// The files a run left in the data folder, without the save record the scenes keep there.
std::map<std::string, std::string> outputIn(const std::string& dir) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("TrottawayData.data")) continue;
    files[name] = entry.is_directory() ? "(a folder)" : readText(entry.path());
  }
  return files;
}

struct Pair {
  const char* tool;
  const char* scene;
  std::vector<std::string> toolArgs;
  const char* script;  // the scene's input script, "" for a scene that works by itself
  int frames;
  // Puts the fixture's resources in `res` and whatever the data folder holds before the run in `data`.
  std::function<void(const std::string& res, const std::string& data)> setUp;
  bool fails;  // a write fails part-way
};

struct Outcome {
  test::RunResult run;
  std::vector<std::string> log;
  std::map<std::string, std::string> files;
};

class ToolScenePairs : public ::testing::Test {
 protected:
  test::TempDir d;
  std::string resFolder = d.path() + "/res", dataFolder = d.path() + "/data";

  // A fresh data folder for each run, at the same path, so that lines naming it read the same.
  Outcome run(const Pair& p, bool asTool) {
    fs::remove_all(resFolder);
    fs::remove_all(dataFolder);
    fs::create_directories(resFolder);
    fs::create_directories(dataFolder);
    p.setUp(resFolder, dataFolder);
    const std::string log = d.path() + "/run.log";
    std::vector<std::string> args;
    if (asTool) {
      args = {"tool", p.tool};
      args.insert(args.end(), p.toolArgs.begin(), p.toolArgs.end());
    } else {
      args = {"--headless", "--scene", p.scene, "--ads", "off", "--frames", std::to_string(p.frames)};
      if (*p.script) {
        test::writeText(d.path() + "/script.txt", p.script);
        args.insert(args.end(), {"--input", d.path() + "/script.txt"});
      }
    }
    args.insert(args.end(), {"--resources", resFolder, "--data-dir", dataFolder, "--seed", "7", "--log", log});
    Outcome out{runTrottaway(args), linesOf(readText(log)), outputIn(dataFolder)};
    return out;
  }
};

TEST_F(ToolScenePairs, EachToolWritesAndLogsWhatItsSceneDoes) {
  // Twenty roads spread over each start cell's 10,000: most resources keep a level or two.
  const auto sixBySix = [](const std::string& res, const std::string&) {
    for (int s = 0; s < 36; ++s) {
      const std::string all = road::rawPathsFrom(6, s);
      std::string some;
      for (std::size_t k = 0; k < 20; ++k) some += all.substr(k * 499 * 37, 37);
      test::writeText(res + "/" + road::rawPathFileName(6, s), some);
    }
  };
  const auto nothing = [](const std::string&, const std::string&) {};
  const Pair pairs[] = {
      {"generate-raw", "AutoCreatePipeLineLevels", {}, "", 40, nothing, false},
      {"generate-raw",
       "AutoCreatePipeLineLevels",
       {},
       "",
       40,
       [](const std::string&, const std::string& data) { fs::create_directories(data + "/RawLevels_6x6_S2.txt"); },
       true},
      // A data folder that is a plain file: nothing can be written, and no line says otherwise.
      {"generate-raw",
       "AutoCreatePipeLineLevels",
       {},
       "",
       40,
       [](const std::string&, const std::string& data) {
         fs::remove_all(data);
         test::writeText(data, "not a folder");
       },
       true},
      {"convert-6x6", "AutoTransferRawToLevel", {}, "at 1 call Go\n", 3, sixBySix, false},
      {"convert-6x6",
       "AutoTransferRawToLevel",
       {},
       "at 1 call Go\n",
       3,
       [&](const std::string& res, const std::string& data) {
         sixBySix(res, data);
         fs::create_directories(data + "/Levels_6x6_S1.txt");
       },
       true},
      {"convert-4x4", "AutoTransferRawToLevel_ChangeFixed", {}, "at 1 call Go\n", 3, nothing, false},
      {"scan-records",
       "GenBestMoveData",
       {},
       "",
       2,
       [](const std::string& res, const std::string&) {
         test::writeText(res + "/Levels_5x5_Hard.txt", "Level 1 (Move:3)\nbbbbbbbbbbbbbbbbbbbbbbbHb\n");
       },
       false},
      {"check-links",
       "AutoGenerateLevel",
       {},
       "",
       2,
       [](const std::string& res, const std::string&) {
         std::string text = test::sourceText("resources/link/LinkLevels7x7.txt");
         const std::size_t level5 = text.find("Level 5\n") + 8;
         text[text.find_first_of("abcdefghijklmnop", level5)] = '#';
         test::writeText(res + "/LinkLevels7x7.txt", text);
       },
       false},
      {"count-pairs",
       "ModifyLevels",
       {},
       "",
       2,
       [](const std::string& res, const std::string& data) {
         test::writeText(res + "/DunmereLevels9x9.txt", linkCollection("AB" + std::string(76, '#') + "AB#"));
         test::writeText(data + "/DunmereLevelLineData.txt", "{1,}\n");
       },
       false},
      {"count-pairs",
       "ModifyLevels",
       {},
       "",
       2,
       [](const std::string& res, const std::string& data) {
         test::writeText(res + "/DunmereLevels9x9.txt", linkCollection("AB" + std::string(76, '#') + "AB#"));
         fs::create_directories(data + "/DunmereLevelLineData.txt");
       },
       true},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(p.tool) + (p.fails ? " with a write that fails" : ""));
    const Outcome tool = run(p, true);
    const Outcome scene = run(p, false);
    EXPECT_EQ(scene.run.status, 0) << scene.run.err;
    ASSERT_FALSE(tool.log.empty());
    // The scene logs its start (the save record) first; from the run's first line on, the logs are one.
    const auto first = std::find(scene.log.begin(), scene.log.end(), tool.log.front());
    EXPECT_EQ(std::vector<std::string>(first, scene.log.end()), tool.log);
    EXPECT_EQ(scene.files, tool.files);
    if (std::string(p.tool) == "convert-6x6" && !p.fails) {
      EXPECT_TRUE(tool.files.contains("Levels_6x6_S1.txt")) << "the file the failing case blocks is written";
    }
    const bool done = tool.log.back() == "Done" || tool.log.back() == "Done!!";
    if (p.fails) {
      EXPECT_EQ(tool.run.status, 1);
      EXPECT_FALSE(done) << tool.log.back();
      EXPECT_EQ(tool.run.err, "trottaway tool " + std::string(p.tool) + ": " + tool.log.back() + "\n");
      for (const std::string& line : scene.log) EXPECT_TRUE(line != "Done" && line != "Done!!");
    } else {
      EXPECT_TRUE(done) << tool.log.back();
      // scan-records names the short collection it found as a problem, and check-links the bad level it
      // found, and each exits 1 after the whole pass.
      const bool found = std::string(p.tool) == "scan-records" || std::string(p.tool) == "check-links";
      EXPECT_EQ(tool.run.status, found ? 1 : 0) << tool.run.err;
    }
  }
}

}  // namespace
}  // namespace tw
