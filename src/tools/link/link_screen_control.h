// What the three link screens share on the engine side: the board's scene objects mirrored from a
// LinkBoard, the hit test, the per-frame touch handling, the debug texts and the screen layout.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "rules/link_board.h"
#include "rules/link_lines.h"
#include "rules/link_passes.h"
#include "ui/board_input.h"

namespace tw {

// One widget of a link screen's panel, laid out in rows by its panel. Its size and the font sizes of the
// texts on it and its children are the ones it has at full scale; a panel that is too small shrinks all.
class FlowItem : public Component {
 public:
  Vec2 size{100, 100};
  bool fullRow = false;                              // takes a row of its own, as wide as the panel
  std::vector<std::pair<Ref<UIText>, float>> fonts;  // texts it scales, with their full-scale sizes
  // Children kept centred on it at this fraction of its size: an icon that must stay inside its button.
  std::vector<std::pair<Ref<GameObject>, float>> insets;
};

// A UI panel beside the board: above and below it on tall screens, left and right on wide ones. Both keep
// above the advert banner's strip.
struct LinkPanel {
  Ref<GameObject> node;
  float minDepth = 400;  // canvas units the panel needs across the board's edge (beside it: the larger of both)
  // Above or below the board, the panel grows until each of its buttons is at least this many pixels across;
  // 0 leaves it at minDepth.
  float minButtonPixels = 0;
};

class LinkScreen : public Component {
 public:
  // Templates set by the scene: the cell square, the dots and the segments of the sixteen colours.
  Prefab Square;
  std::array<Prefab, link::kColourCount> Dots;   // DotA ... DotP
  std::array<Prefab, link::kColourCount> Links;  // LinkA ... LinkP

  Ref<UIText> Linestext;
  Ref<UIText> checkCompltetdtext;
  Ref<UIText> gameDatatext;
  Ref<UIText> startObjecttext;
  Ref<UIText> endObjecttext;
  Ref<GameObject> LevelCompleted;
  Ref<Camera> cam;

  // Two panels: above and below the board, or left and right of it.
  std::array<LinkPanel, 2> panels;

  int Dimension = 0;
  float StartPositionX = 0, StartPositionY = 0;
  int SquareCount = 0;

  void update() override;
  void updateData();
  void Restart();

  // The live board; nothing before a board is built.
  const link::LinkBoard* board() const { return board_ ? &*board_ : nullptr; }

 protected:
  // Builds the scene objects of a board from its rows (dots for "A" to "P"), replacing any board there.
  void placeBoard(link::LinkBoard board, const std::vector<std::string>& rows);
  void clearBoard();
  // The first cell straight down from a screen pixel (a touch above the board finds its column's top cell).
  std::optional<int> rayCell(Vec2 pixel) const;
  // The cell under a screen pixel.
  std::optional<int> pointCell(Vec2 pixel) const;
  // The board takes the move when it may; nothing (and no change) when it is refused or there is no board.
  std::optional<link::Applied> takeMove(const link::Move& move);
  // Instantiates a template at a position and turn; parts built around the origin go along with it.
  GameObject& place(const Prefab& prefab, Vec3 at, Vec3 rotation);
  // Position of the cell square of cell k (its centre on the board's grid, z = -5).
  Vec3 cellPosition(int k) const;
  Grid grid() const { return Grid::square(Dimension); }
  // This frame's pointer when the gesture is the board's (a tap on a button is no board tap); read once a
  // frame.
  std::optional<BoardPointer> pointer();
  // Runs the line drawing for this frame's pointer.
  void handleStroke();
  // Mirrors a step's segments into scene objects and its check into the texts.
  void applyStep(const link::StepResult& step);
  // The status line of a check, by the board's status rule, and with `joined` the count of joined pairs.
  void showCheck(const link::LevelCheck& check, bool joined);
  // Checks the board at once (the player's start); returns the counts.
  std::optional<link::LevelCheck> checkLevelCompleted();
  // What a release that left the board complete does: each screen's own reaction.
  virtual void onCompleted() {}
  void layout(bool force = false);
  void openLevelCompleted();

  std::optional<link::LinkBoard> board_;

 private:
  // A popup that is not full screen (the editors') lies over the top of the first panel, off the board.
  void placeNonModalPopup();
  void flowPanel(GameObject& panel);
  // Canvas units a panel above or below the board needs, `across` wide, for its buttons' minimum size.
  float depthFor(const LinkPanel& panel, float across) const;

  // What the screen shows of the board, kept apart from the board itself: the squares and dots, and each live
  // segment's object in creation order.
  struct LiveSegment {
    link::Segment segment;
    ObjectId id;
  };
  struct Drawn {
    std::vector<ObjectId> cells;
    std::vector<LiveSegment> segments;
  };
  Drawn drawn_;
  BoardInput input_;
  std::pair<int, int> laidOutFor_{0, 0};
  int laidOutDimension_ = -1;
};

// The link screens write their messages with this prefix to the debug log.
std::string linkLogLine(const std::string& screen, const std::string& what);

// The engine's resources, debug log and data folder as the link rules read and write them.
link::LinkIo linkIo(Engine& e);

}  // namespace tw
