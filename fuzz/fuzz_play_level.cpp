// A level pack as the play screen reads it: a line of any text laid out as a board, dragged along its stored
// path, with a hint shown. A line the level parser takes is completed by that drag, with the path the line
// stores; a level completed is one whose board the parser takes. One headless engine serves every input: the
// play scene is rebuilt in place, and opened again only after a completion has started the celebration.

#include <filesystem>
#include <fstream>
#include <memory>

#include "fuzz_engine.h"
#include "fuzz_support.h"
#include "game/game_control.h"
#include "platform/engine.h"
#include "platform/frame_runner.h"
#include "rules/basics.h"
#include "rules/board.h"
#include "rules/play_rules.h"
#include "rules/files.h"
#include "rules/grid.h"
#include "rules/level.h"
#include "rules/text_lines.h"
#include "settings/settings.h"

namespace {

struct Game {
  std::string packDir = fuzz::makeTemp("fuzz-pack-XXXXXX");
  std::string dataDir = fuzz::makeTemp("fuzz-data-XXXXXX");
  tw::Engine engine;
  std::vector<std::int32_t> freshProgress;

  Game() {
    // The fuzzed pack comes first, so it hides the shipped Practice pack.
    std::ofstream(packDir + "/Corvale_Levels_Practice.txt");
    fuzz::startEngine(engine, dataDir, packDir);
    freshProgress = *tw::Settings::control->progressOf(1);
  }
  void frames(int n, const std::function<void()>& input = {}) {
    tw::FrameLoop loop;
    loop.maxFrames = engine.frameCount + n;
    loop.beforeStep = input;
    tw::runFrames(engine, loop);
  }
  // The play screen on the selected level: built afresh in the open scene, or the scene opened when none is
  // open, the last level was completed, or the last input's taps left for another scene.
  tw::GameControl& openLevel() {
    bool rebuilt = false;
    if (tw::GameControl* gc = tw::GameControl::control.get(); gc && !gc->isStop) {
      while (tw::GameObject* hint = engine.findAny("ObjectHintLine")) engine.destroy(hint);
      gc->resetLevel();
      frames(1);
      rebuilt = tw::GameControl::control.get() == gc && engine.sceneName() == "Game3D";
    }
    if (!rebuilt) {
      engine.openScene("Game3D");
      frames(1);
    }
    tw::GameControl* gc = tw::GameControl::control.get();
    fuzz::require(gc != nullptr, "the play scene has its controller");
    return *gc;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game& game = *new Game;
  std::string_view in = fuzz::text(data, size);
  const int level = 1 + static_cast<int>(fuzz::takeByte(in) % 3);
  // Written whole each time: the resource index keeps the path, the text is read when the board is built.
  std::ofstream(game.packDir + "/Corvale_Levels_Practice.txt", std::ios::binary | std::ios::trunc)
      .write(in.data(), static_cast<std::streamsize>(in.size()));

  tw::Settings& settings = *tw::Settings::control;
  settings.SelectedPack = 1;
  settings.SelectedLevel = level;
  settings.hints = 0;  // the hint line is shown all the same, and no hint spent means no save written
  *settings.progressOf(1) = game.freshProgress;
  game.engine.random.setSeed(size);
  game.engine.log.clearLines();  // each input's lines only, so the copy kept in memory does not grow without end
  game.engine.log.setEcho(false);
  tw::GameControl& gc = game.openLevel();

  // The line as the screen reads it (a byte-order mark before the text skipped, a carriage return kept).
  const std::vector<std::string_view> lines = tw::textLines(tw::withoutByteOrderMark(in),
                                                            {.keepCarriageReturns = true, .keepEmptyLast = true});
  const std::string line(level <= static_cast<int>(lines.size()) ? lines[level - 1] : "");
  const tw::content::ParsedLevel parsed = tw::content::parseLevel(tw::withoutLineEnd(line));
  // The board the screen lays out of it (a byte-order mark before the line skipped), or why there is none.
  const tw::play::PlayableLine playable = tw::play::playableLevelLine(line);
  const std::string& board = playable.text;
  const int n = tw::boardDimension(board);
  // A drag along the path the line stores, one cell a frame, as a player would make it, when the screen shows a
  // board: with none, the touches would land on the screen's buttons, which may leave it (some only frames
  // later, once a scene has loaded).
  const bool shown = playable.error.empty();
  const std::vector<int> path = !shown         ? std::vector<int>{}
                                : parsed.level ? parsed.level->path
                                               : tw::solutionCells(board);
  const tw::Grid grid = tw::Grid::square(n);
  std::vector<tw::Touch> touches;
  for (int cell : path) {
    if (auto px = game.engine.worldToScreen(grid.cellCenter(cell)))
      touches.push_back({0, *px, touches.empty() ? tw::TouchPhase::Began : tw::TouchPhase::Moved});
  }
  if (!touches.empty()) touches.push_back({0, touches.back().position, tw::TouchPhase::Ended});
  for (const tw::Touch& t : touches) game.frames(1, [&] { game.engine.input.touches = {t}; });
  game.frames(1);

  fuzz::require(tw::GameControl::control.get() == &gc, "a drag on the board stays on the screen", line);
  const bool completed = (*settings.progressOf(1))[static_cast<std::size_t>(level - 1)] == 1;
  if (parsed.level && !shown)
    fuzz::require(parsed.level->n > tw::play::kMaxPlayableSide, "a level the parser takes is shown if it fits", line);
  if (parsed.level && shown) {
    fuzz::require(completed, "a level the parser takes is completed by dragging its stored path", line);
    fuzz::require(gc.board().path == parsed.level->path, "the path drawn is the stored one", line);
  }
  if (completed) {
    fuzz::require(tw::content::parseLevel(board).level.has_value(), "a completed board is one the parser takes", line);
    fuzz::require(gc.isStop, "a completed level takes no more moves", line);
  }

  gc.UseLineHint();
  game.frames(1);
  return 0;
}
