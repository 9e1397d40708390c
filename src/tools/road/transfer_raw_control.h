// The interactive road converter: one raw path made into a slide puzzle that the designer shuffles, checks
// with the replay and the hint, saves, and leaves for the next raw path.
#pragma once

#include <optional>
#include <string>

#include "tools/road/board_control.h"
#include "rules/road_convert.h"

namespace tw::road {

inline constexpr const char* kConverterRawResource = "RawLevels_5x5_S0";

class TransferRawToLevel : public RoadBoardControl {
 public:
  // Shown in place of the board when the raw path cannot be read (set with the scene).
  Ref<UIText> NoBoardText;
  Ref<UIText> PipeLevelText;  // which raw path is on the board

  void start() override;
  void update() override;

  // One shuffle step, shown on the board.
  void RandomMove();
  // Appends the layout, the answer and the solution to the slider puzzle file.
  void SaveLevelData();
  // The next raw path: PipeLevel + 1, then the scene again.
  void Next();

  bool hasBoard() const { return puzzle_.has_value(); }
  int previousBlankPosition() const { return puzzle_ ? puzzle_->previousBlankPosition() : -1; }

 protected:
  int stepWidth() const override { return kConverterGrid.step; }
  bool talkative() const override { return true; }
  SlidePuzzle* puzzle() override { return puzzle_ ? &*puzzle_ : nullptr; }
  const SlidePuzzle* puzzle() const override { return puzzle_ ? &*puzzle_ : nullptr; }

 private:
  void showNoBoard(const std::string& why);
  std::optional<SlidePuzzle> puzzle_;
};

}  // namespace tw::road
