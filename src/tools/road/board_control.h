// The road board that every road converter scene shows: tile and hint pictures, placing the board, the
// displayed slides, the solving replay, the manual selection, the screen layout, and the batch runs' files.
#pragma once

#include <map>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "rules/files.h"
#include "rules/road_batch.h"
#include "rules/road_board.h"
#include "rules/road_lines.h"
#include "rules/road_shuffle.h"
#include "ui/board_input.h"

namespace tw::road {

// Picture of a tile code, named after its tag and its ports in the order U, D, L, R ("road_middle_DR" for
// "W", "road_start_R" for "r", "road_blank" for "B"); "" for codes that place nothing.
std::string tilePicture(char code);
// Picture of the hint tile laid over a road code ("road_hint_middle_DR"); "" where no hint is placed.
std::string hintPicture(char code);
inline constexpr const char* kSquarePicture = "road_square";

// The board and its operations, shared by the interactive and the batch converters.
class RoadBoardControl : public Component {
 public:
  // Templates set with the scene: one per code that places a tile (Component_u ... Component_Z), one hint
  // per road code (Hint_u ... Hint_Z), and the background square.
  std::map<char, Prefab> Component_;  // Component_['u'] is the template Component_u
  std::map<char, Prefab> Hint_;
  Prefab Square;

  Ref<UIText> message, textMoveCount, textManualSelectBlank, textManualSelectItem;

  std::string CurrentLevelData;
  int Dimension = 0;
  // The record a batch converter shows: its layout, answer, original layout, slides and their count. The
  // interactive converter's puzzle keeps its own layout, slides and count (levelData() and the rest read it).
  std::string LevelData, AnswerData, OriginalLevelData, SliderLevelSolution;
  int moveCount = 0;
  std::vector<std::string> currentLeveldatabyline, currentAnswerdatabyline, AutoSolvingData;
  float StartPositionX = 0, StartPositionY = 0;  // centre of cell 0
  int SquareCount = 0;
  RoadBoardUi selection;  // the empty cell and the tile picked by taps

  // The layout, the slides made so far (records each followed by ",") and their count: the puzzle's when
  // there is one, else the record's.
  std::string levelData() const;
  std::string sliderLevelSolution() const;
  int moves() const;

  // Places a square on every cell and a tile on every cell that holds one; sets the camera.
  void CreateLevel();
  // Lays the answer's road tiles over the board as hint tiles, which take no taps.
  void UseLineHint();
  // Replays the recorded slides backwards on the displayed tiles: 0.2 s, then one slide a second.
  void AutoSolving();
  // Shows both selections and applies the manual slide once both are set.
  void textChange();
  void ManualMove();

  // The tile displayed on cell k, or null for a cell that shows none.
  GameObject* tileAt(int k) const;
  // Moves the tile displayed on cell `from` one unit toward `to`; false when the cell shows none.
  bool slideDisplayedTile(int from, int to);
  bool replayRunning() const { return replayRunning_; }

 protected:
  // Row width for the displayed slides (5 in the interactive converter, N or 4 in the batch ones).
  virtual int stepWidth() const { return Dimension; }
  // The interactive converter logs the replay length and the manual move's steps; the batch ones do not.
  virtual bool talkative() const { return false; }
  // The puzzle the manual moves act on, when there is one.
  virtual SlidePuzzle* puzzle() { return nullptr; }
  virtual const SlidePuzzle* puzzle() const { return nullptr; }
  void showMoveCount();
  // The pointer pressed this frame on the board: selects an empty cell or a movable tile (tap input).
  void handleTap();

 private:
  // What the board shows: the layout as its tiles stand (a replay moves them away from the puzzle's layout),
  // the tile object on each cell, and every object placed for it.
  struct Shown {
    RoadBoard board;
    std::vector<ObjectId> tiles;
    std::vector<ObjectId> placed;
  };
  Grid placement() const { return Grid::square(Dimension); }
  // The corner cell and SquareCount back to 0, for the current Dimension.
  void setGeometry();
  Task replay(RoadBoard board, std::vector<Move> steps);
  bool replayRunning_ = false;
  BoardInput input_;
  Shown shown_;
};

// A rectangle in canvas units, from the top left.
struct LayoutArea {
  float x = 0, y = 0, w = 0, h = 0;
};

// Keeps a tool scene readable at any window shape: texts above and buttons below the board on phones and
// square windows, beside it on wide ones, all above the advert banner's strip, buttons on a grid and texts
// in a column, none overlapping; re-laid when the window changes.
class RoadToolLayout : public Component {
 public:
  Ref<RoadBoardControl> board;  // its Dimension sizes the board; 0 uses defaultDimension
  int defaultDimension = 5;
  Ref<GameObject> TextPanel, ButtonPanel;  // UI nodes; their children are laid out in order
  Ref<GameObject> MessageRow;              // a text row twice as deep as the others, so a long message wraps
  float rowHeight = 96;                    // canvas units per text row
  void start() override { relayout(); }
  void update() override;
  void relayout();

 private:
  // What the layout decides before placing anything: the room each arrangement leaves the board.
  struct LayoutPlan {
    bool tall = false, stacked = false;
    Vec2 canvas;
    float bottom = 0;    // the canvas height above the banner's strip
    float textRows = 0;  // text rows, the message row counting twice
    int count = 0;       // buttons
    ScreenRect stackRoom, sideRoom;
  };
  float rowSpan(const GameObject* row) const;
  LayoutPlan planLayout() const;
  void placeCamera(const LayoutPlan& plan, int n);
  std::optional<LayoutArea> boardAreaOf(int n) const;
  // The text area and the button area around the board.
  std::pair<LayoutArea, LayoutArea> panelAreas(const LayoutPlan& plan, const LayoutArea& shown) const;
  void scaleFonts(GameObject* o, float f);
  void layTexts(const LayoutPlan& plan, const LayoutArea& area, float textScale);
  void layButtons(const LayoutPlan& plan, const LayoutArea& area);

  int laidWidth_ = 0, laidHeight_ = 0, laidDimension_ = -1;
  std::unordered_map<std::uint64_t, float> baseFontSize_, baseWidth_;  // as the scene built them, by object
};

// The engine's text resources as a batch run reads them.
ResourceLoader engineResources(Engine& e);
// Appends `text` (whole lines, each ending in "\n") to the file `name` of the data folder.
FileResult appendDataFile(Engine& e, const std::string& name, std::string_view text);

}  // namespace tw::road

namespace tw::road {

// Port holders on the tile templates, set with the scene: the end tiles' port, the two-port tiles' ports.
class EndItemValue : public Component {
 public:
  std::string OpenPortDirection1;
};
class MiddleItemValue : public Component {
 public:
  std::string OpenPortDirection1, OpenPortDirection2;
};

}  // namespace tw::road
