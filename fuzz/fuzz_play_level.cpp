// A level pack as the play screen reads it: a line of any text laid out as a board, dragged along its stored
// path, with a hint shown, in one headless engine that reopens the play scene for every input.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "rules/board.h"
#include "rules/grid.h"
#include "rules/text_lines.h"
#include "fuzz_support.h"
#include "game/game_control.h"
#include "platform/engine.h"
#include "platform/frame_runner.h"
#include "platform/resources.h"
#include "scenes/scenes.h"
#include "settings/settings.h"

namespace {

std::string makeTemp(const char* name) {
  std::string t = (std::filesystem::temp_directory_path() / name).string();
  return mkdtemp(t.data());
}

struct Game {
  std::string packDir = makeTemp("fuzz-pack-XXXXXX");
  std::string dataDir = makeTemp("fuzz-data-XXXXXX");
  tw::Engine engine;

  Game() {
    engine.screenWidth = 540;
    engine.screenHeight = 1080;
    engine.dataPath = dataDir;
    engine.systemLanguage = "en";
    engine.options["ads"] = "off";
    engine.log.setEcho(false);
    // The fuzzed pack comes first, so it hides the shipped Practice pack.
    engine.resources.addFolder(packDir);
    engine.resources.addFolder(tw::shippedResourceFolder());
    tw::registerScenes(engine);
    tw::createPersistentObjects(engine);
    engine.awakePending();
  }
  void frames(int n, const std::function<void()>& input = {}) {
    tw::FrameLoop loop;
    loop.maxFrames = engine.frameCount + n;
    loop.beforeStep = input;
    tw::runFrames(engine, loop);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game& game = *new Game;
  std::string_view in = fuzz::text(data, size);
  const int level = 1 + static_cast<int>(fuzz::takeByte(in) % 3);
  // Written whole each time: the resource index keeps the path, the text is read when the scene opens.
  std::ofstream(game.packDir + "/Corvale_Levels_Practice.txt", std::ios::binary | std::ios::trunc)
      .write(in.data(), static_cast<std::streamsize>(in.size()));

  tw::Settings& settings = *tw::Settings::control;
  settings.SelectedPack = 1;
  settings.SelectedLevel = level;
  settings.hints = 3;
  game.engine.random.setSeed(size);
  game.engine.openScene("Game3D");
  game.frames(2);

  // A drag along the path the line stores, one cell a frame, as a player would make it.
  // The play screen's reader keeps carriage returns and the piece after a final line feed.
  const std::vector<std::string_view> lines = tw::textLines(in, {.keepCarriageReturns = true, .keepEmptyLast = true});
  const std::string line(level <= static_cast<int>(lines.size()) ? lines[level - 1] : "");
  const int n = tw::boardDimension(line);
  std::vector<tw::Touch> touches;
  for (int cell : tw::solutionCells(line.substr(0, static_cast<std::size_t>(n) * n))) {
    if (auto px = game.engine.worldToScreen(tw::Grid::square(n).cellCenter(cell)))
      touches.push_back({0, *px, touches.empty() ? tw::TouchPhase::Began : tw::TouchPhase::Moved});
  }
  if (!touches.empty()) touches.push_back({0, touches.back().position, tw::TouchPhase::Ended});
  for (const tw::Touch& t : touches) game.frames(1, [&] { game.engine.input.touches = {t}; });

  if (tw::GameControl* gc = tw::GameControl::control.get()) gc->UseLineHint();
  game.frames(3);
  return 0;
}
