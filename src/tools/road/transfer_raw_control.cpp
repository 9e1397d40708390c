// The interactive road converter.
#include "tools/road/transfer_raw_control.h"

#include <cmath>

#include "settings/settings.h"
#include "rules/road_convert.h"
#include "rules/text_lines.h"
#include "rules/road_records.h"

namespace tw::road {

// Clears the last board's state first, so each early return leaves puzzle_ empty, which the other
// methods read as having no board.
void TransferRawToLevel::start() {
  selection = {};
  moveCount = 0;
  SliderLevelSolution.clear();
  puzzle_.reset();
  if (UIText* t = NoBoardText) t->gameObject().setActive(false);

  auto text = engine().resources.text(kConverterRawResource);
  if (!text) {
    showNoBoard(std::string("The raw path resource ") + kConverterRawResource + " is missing.");
    return;
  }
  const auto lines = textLines(*text);
  const int level = Settings::control ? Settings::control->PipeLevel : 0;
  if (UIText* t = PipeLevelText) t->text = "Raw path " + std::to_string(level);
  if (level < 0 || static_cast<std::size_t>(level) >= lines.size()) {
    showNoBoard("No raw path " + std::to_string(level) + ": " + kConverterRawResource + " holds " +
                std::to_string(lines.size()) + " (PipeLevel 0 to " +
                std::to_string(static_cast<int>(lines.size()) - 1) + ").");
    return;
  }
  CurrentLevelData = std::string(lines[level]);
  // The root is cut to a whole number: 25 characters give 5, and so would 30, so Dimension alone
  // doesn't prove the line is square.
  Dimension = static_cast<int>(std::sqrt(static_cast<double>(CurrentLevelData.size())));
  engine().log.write("Dimension:" + std::to_string(Dimension));
  engine().log.write("Raw Data:" + *text);
  if (std::string problem = rawLineProblem(CurrentLevelData, kConverterGrid.step); !problem.empty()) {
    showNoBoard("Raw path " + std::to_string(level) + " of " + kConverterRawResource + ": " + problem + ".");
    return;
  }
  PreparedLevel prepared = prepareLevel(CurrentLevelData, kConverterGrid, kConverterEmptyCells, engine().random);
  AnswerData = prepared.answer;
  OriginalLevelData = prepared.original;
  // The puzzle must exist before the next two calls: moves() and levelData() read it, and without
  // it fall back to moveCount and LevelData, which start() leaves without this board's data.
  puzzle_.emplace(kConverterGrid, prepared.answer, prepared.original);
  showMoveCount();
  CreateLevel();
}

void TransferRawToLevel::showNoBoard(const std::string& why) {
  engine().log.write(why);
  if (UIText* t = NoBoardText) {
    t->text = why;
    t->gameObject().setActive(true);
  }
}

void TransferRawToLevel::update() {
  if (UIText* t = message) t->text = "Previous Blank Position:" + std::to_string(previousBlankPosition());
  // A tap that completes the blank and tile pair runs ManualMove() through textChange(), within
  // this same frame.
  if (puzzle_) handleTap();
}

void TransferRawToLevel::RandomMove() {
  if (!puzzle_) {
    engine().log.write("RandomMove: no board to shuffle");
    return;
  }
  auto move = puzzle_->randomMove(engine().random, 1);
  if (!move) {
    engine().log.write("Done!");
    return;
  }
  // The shown tiles are kept apart from the puzzle, so the move it returns has to be repeated on
  // them.
  slideDisplayedTile(move->from, move->to);
  showMoveCount();
}

// A replay works on a copy of the layout, so saving during one still writes the puzzle's own
// layout and slides. Saving twice appends two records.
void TransferRawToLevel::SaveLevelData() {
  if (!puzzle_) {
    engine().log.write("SaveLevelData: no board to save");
    return;
  }
  FileResult r = appendDataFile(engine(), std::string(kSliderPuzzleFile),
                                sliderPuzzleRecordText(levelData(), AnswerData, sliderLevelSolution()));
  if (!r) engine().log.write(r.error);
}

// PipeLevel lives in Settings, where start() reads it after the reload. At kMaxPipeLevel the same
// path loads again, and without Settings start() uses path 0.
void TransferRawToLevel::Next() {
  if (Settings* s = Settings::control.get(); s && s->PipeLevel < Settings::kMaxPipeLevel) ++s->PipeLevel;
  engine().loadScene("TransferRawToLevel");
}

}  // namespace tw::road
