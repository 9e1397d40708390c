// The link screens' board objects, touch handling, debug texts and layout.
#include "tools/link/link_screen_control.h"

#include <algorithm>
#include <cmath>

#include "platform/ads_client_sim.h"
#include "ui/board_fit.h"
#include "ui/popups.h"

namespace tw {

// Shows a LinkBoard as scene objects and turns touches into moves on it. Each frame update()
// redoes the layout if the screen size or Dimension changed, then handleStroke() interprets the
// pointer, takeMove() stores the board an accepted move gives, and applyStep() creates and
// destroys the segment objects that step names. board_ holds the state of the rules and drawn_ the
// ids of the objects showing it, so placeBoard() and clearBoard() replace both together. The
// layout asks for the panel depths first, fits the board into the room left, then flows the
// widgets into the panels.
std::string linkLogLine(const std::string& screen, const std::string& what) { return screen + ": " + what; }

link::LinkIo linkIo(Engine& e) {
  link::LinkIo io;
  // The callbacks hold a reference to the engine, so the returned LinkIo must not be used after
  // the engine is gone.
  io.readResource = [&e](const std::string& name) { return e.resources.text(name); };
  io.log = [&e](const std::string& line) { e.log.write(line); };
  io.dataDir = e.dataPath;
  return io;
}

namespace {

// Panels are laid out around a board of this size until a board is built.
constexpr int kLayoutDimension = 6;

void setText(UIText* t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void LinkScreen::update() {
  layout();
  handleStroke();
}

void LinkScreen::Restart() { engine().loadScene(engine().sceneName()); }

void LinkScreen::updateData() {
  if (!board_) {
    setText(gameDatatext, "");
    setText(startObjecttext, "");
    setText(endObjecttext, "");
    return;
  }
  const link::LinkDrag& s = board_->drag();
  setText(gameDatatext, board_->gameDataText());
  setText(startObjecttext, s.startObject ? std::string("S").append(std::to_string(*s.startObject)) : "");
  setText(endObjecttext, s.endObject ? std::string("S").append(std::to_string(*s.endObject)) : "");
}

void LinkScreen::clearBoard() {
  for (ObjectId id : drawn_.cells) engine().destroy(id);
  for (const LiveSegment& s : drawn_.segments) engine().destroy(s.id);
  // The ids must be forgotten once their objects are destroyed, or the next clear would destroy
  // them a second time.
  drawn_ = {};
  board_.reset();
  SquareCount = 0;
  Dimension = 0;
}

void LinkScreen::placeBoard(link::LinkBoard board, const std::vector<std::string>& rows) {
  clearBoard();
  board_ = std::move(board);
  // clearBoard() has just set Dimension to 0 and grid() is built from it, so it must be set before
  // the corner cell is asked for.
  Dimension = board_->state().Dimension;
  const Vec3 corner = grid().cellCenter(0);
  StartPositionX = corner.x;
  StartPositionY = corner.y;
  const Vec3 rot = gameObject().rotation;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // Columns run to the right and rows run down: row 2, column 1 lies at the corner's x + 1 and
      // y - 2.
      const Vec3 p{StartPositionX + static_cast<float>(c), StartPositionY - static_cast<float>(r), -5};
      if (Square) {
        GameObject& sq = place(Square, p, rot);
        sq.name = std::string("S").append(std::to_string(SquareCount));
        sq.tag = "square";
        drawn_.cells.push_back(sq.handle());
      }
      const int colour = link::isUpper(rows[r][c]) ? link::colourIndex(rows[r][c]) : -1;
      if (colour >= 0 && Dots[colour]) {
        GameObject& dot = place(Dots[colour], p, rot);
        dot.name = std::string("D").append(std::to_string(SquareCount));
        drawn_.cells.push_back(dot.handle());
      }
      // Counted even where no square or dot was placed, so that names stay tied to the cell
      // number: with rows of 6, row 1, column 2 is "S8".
      ++SquareCount;
    }
  }
  GameObject* camObject = engine().find("Main Camera");
  cam = camObject ? camObject->getComponent<Camera>() : nullptr;
  // Forced, because a new board of the same dimension on the same screen would otherwise skip the
  // layout and leave the camera just looked up where it was.
  layout(true);
}

GameObject& LinkScreen::place(const Prefab& prefab, Vec3 at, Vec3 rotation) {
  GameObject& o = engine().instantiate(prefab, at, rotation);
  for (GameObject* part : o.children()) {
    // A part's position is shifted while its rotation is replaced: a part at (0.5, 0) of a
    // template placed at (3, 2) ends up at (3.5, 2).
    part->position = part->position + at;
    part->rotation = rotation;
  }
  return o;
}

Vec3 LinkScreen::cellPosition(int k) const {
  const Vec3 c = grid().cellCenter(k);
  return {c.x, c.y, -5};
}

std::optional<int> LinkScreen::rayCell(Vec2 pixel) const {
  if (!board_) return std::nullopt;
  const int cell = grid().cellBelow(engine().screenToWorld(pixel));
  return cell >= 0 ? std::optional<int>(cell) : std::nullopt;
}

std::optional<int> LinkScreen::pointCell(Vec2 pixel) const {
  if (!board_) return std::nullopt;
  const int cell = grid().cellAt(engine().screenToWorld(pixel));
  return cell >= 0 ? std::optional<int>(cell) : std::nullopt;
}

std::optional<BoardPointer> LinkScreen::pointer() { return input_.read(engine()); }

std::optional<link::Applied> LinkScreen::takeMove(const link::Move& move) {
  if (!board_) return std::nullopt;
  auto applied = link::apply(*board_, move);
  if (applied) board_ = applied->board;
  return applied;
}

void LinkScreen::handleStroke() {
  const auto p = pointer();
  if (!p || !board_ || !(p->down || p->up || p->moving)) return;
  // When one frame reports several phases, down wins over up, and up over moving.
  const PointerPhase phase = p->down ? PointerPhase::Down : p->up ? PointerPhase::Up : PointerPhase::Moved;
  const auto move = link::interpret(*board_, board_->drag(), {engine().screenToWorld(p->pixel), phase});
  if (!move) return;
  const auto applied = takeMove(*move);
  if (!applied) return;
  applyStep(applied->step);
  // Comes last, so the segments and texts already show the finished board when the screen reacts.
  if (applied->step.completed) onCompleted();
}

void LinkScreen::applyStep(const link::StepResult& step) {
  const Vec3 rot = gameObject().rotation;
  for (const link::Segment& s : step.created) {
    const int colour = link::colourIndex(s.letter);
    if (colour < 0 || !Links[colour]) continue;
    const Vec3 a = cellPosition(s.from), b = cellPosition(s.to);
    const bool vertical = a.x == b.x;
    // A segment sits halfway between its two cells: from (2, 3) to (2, 2) it is placed at (2,
    // 2.5), turned by 90 degrees because both ends have the same x.
    GameObject& o = place(Links[colour], {(a.x + b.x) / 2, (a.y + b.y) / 2, 0}, vertical ? Vec3{0, 0, 90} : rot);
    o.name = s.name();
    drawn_.segments.push_back({s, o.handle()});
  }
  // Earlier segments come first, so a removed segment whose name a new one took is the old object.
  for (const link::Segment& s : step.removed) {
    auto it = std::find_if(drawn_.segments.begin(), drawn_.segments.end(),
                           [&](const LiveSegment& l) { return l.segment == s; });
    // A segment whose colour has no template was never drawn, so there may be nothing to destroy.
    if (it == drawn_.segments.end()) continue;
    engine().destroy(it->id);
    drawn_.segments.erase(it);
  }
  if (step.check) showCheck(*step.check, true);
}

void LinkScreen::showCheck(const link::LevelCheck& check, bool joined) {
  if (!board_) return;
  // When the rule gives no line for this check, the text keeps what it showed before.
  if (auto line = link::statusLine(check, board_->state().Moves, board_->statusRule())) setText(Linestext, *line);
  if (joined) setText(checkCompltetdtext, std::to_string(check.joined));
}

std::optional<link::LevelCheck> LinkScreen::checkLevelCompleted() {
  if (!board_) return std::nullopt;
  auto check = board_->checkLevelCompleted();
  if (check) showCheck(*check, false);
  return check;
}

void LinkScreen::openLevelCompleted() {
  GameObject* o = LevelCompleted;
  if (!o) return;
  if (auto* p = o->getComponent<SettingsPopup>()) p->Open();
  else o->setActive(true);
}

void LinkScreen::layout(bool force) {
  Engine& e = engine();
  const std::pair<int, int> screen{e.screenWidth, e.screenHeight};
  // update() comes here every frame; without `force`, only a new screen size or Dimension gets
  // past this line.
  if (!force && screen == laidOutFor_ && laidOutDimension_ == Dimension) return;
  laidOutFor_ = screen;
  laidOutDimension_ = Dimension;
  const Vec2 canvas = e.canvasSize();
  const float scale = e.canvasScale();
  // Everything stays above the advert banner's strip.
  const float free = canvas.y - vantor::kBannerHeight;
  const float top = depthFor(panels[0], canvas.x), bottom = depthFor(panels[1], canvas.x);
  const float side = std::max(panels[0].minDepth, panels[1].minDepth);
  // Room for the board with the panels above and below it, or left and right of it (canvas units).
  const ScreenRect tallRoom{0, top, canvas.x, free - top - bottom};
  const ScreenRect wideRoom{side, 0, canvas.x - 2 * side, free};
  // The arrangement that leaves room for the larger square wins, and a tie goes to tall. With a
  // canvas 1080 wide, 1800 free and all depths 400, tall offers min(1080, 1000) = 1000 and wide
  // min(280, 1800) = 280, so the panels go above and below.
  const bool tall = std::min(tallRoom.w, tallRoom.h) >= std::min(wideRoom.w, wideRoom.h);
  const ScreenRect room = tall ? tallRoom : wideRoom;
  // The usual camera spans the screen's width with the board's columns; it stands while that fits.
  const int n = Dimension > 0 ? Dimension : kLayoutDimension;
  // Half the view's height in world units when n cells span the screen's width: n = 6 on 1080 x
  // 1920 gives 6 * 1920 / 2160 = 5.33. The max keeps a zero width from dividing by zero.
  const float preferred = static_cast<float>(n * e.screenHeight) / static_cast<float>(2 * std::max(1, e.screenWidth));
  const BoardView view = fitBoardView(e.screenWidth, e.screenHeight, n, preferred,
                                      {room.x * scale, room.y * scale, room.w * scale, room.h * scale});
  // The fit works in pixels and the panels in canvas units, so the room was multiplied by `scale`
  // on the way in and the board's rectangle is divided by it on the way out.
  const ScreenRect px = boardRectUnder(e.screenWidth, e.screenHeight, n, view);
  const ScreenRect board{px.x / scale, px.y / scale, px.w / scale, px.h / scale};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    GameObject* node = panels[i].node;
    auto* rect = node ? node->getComponent<UIRect>() : nullptr;
    if (!rect) continue;
    rect->anchor = {0, 0};
    rect->pivot = {0, 0};
    if (tall) {
      // Panels reach to the board's real edge, not just to the depth they asked for. Here y runs
      // down from the top, so panel 0 takes 0 to the board and panel 1 the rest down to the
      // banner's strip.
      const float y0 = i == 0 ? 0 : board.y + board.h, y1 = i == 0 ? board.y : free;
      rect->offset = {0, y0};
      rect->size = {canvas.x, std::max(0.0f, y1 - y0)};
    } else {
      const float x0 = i == 0 ? 0 : board.x + board.w, x1 = i == 0 ? board.x : canvas.x;
      rect->offset = {x0, 0};
      rect->size = {std::max(0.0f, x1 - x0), free};
    }
    // Needs the size set just above, since the widgets are scaled to fit it.
    flowPanel(*node);
  }
  // Has to follow the loop, because it places the popup by panel 0's new rectangle.
  placeNonModalPopup();
  // Without a board the panels are still laid out, but the camera is left alone.
  if (Camera* c = cam; c && Dimension > 0) {
    c->orthographicSize = view.orthographicSize;
    c->gameObject().position.x = view.x;
    c->gameObject().position.y = view.y;
  }
}

void LinkScreen::placeNonModalPopup() {
  GameObject* popup = LevelCompleted;
  GameObject* panel = panels[0].node;
  auto* rect = popup ? popup->getComponent<UIRect>() : nullptr;
  auto* area = panel ? panel->getComponent<UIRect>() : nullptr;
  if (!rect || rect->stretch || !area) return;
  constexpr float kMargin = 20;
  rect->anchor = {0, 0};
  rect->pivot = {0.5f, 0};
  // At most 760 wide, less in a narrow panel: 600 units leave 560 after both margins. The pivot is
  // at the middle, so the x offset below is the popup's centre.
  rect->size.x = std::min(760.0f, area->size.x - 2 * kMargin);
  rect->offset = {area->offset.x + area->size.x / 2, area->offset.y + kMargin};
}

namespace {

constexpr float kFlowPad = 24, kFlowGap = 14;

using FlowItems = std::vector<std::pair<GameObject*, FlowItem*>>;

FlowItems flowItemsOf(GameObject& panel) {
  FlowItems items;
  for (GameObject* child : panel.children()) {
    // Inactive children are left out, so a hidden widget leaves no gap in its row.
    if (auto* item = child->getComponent<FlowItem>(); item && child->activeSelf()) items.push_back({child, item});
  }
  return items;
}

// One row of a flowed panel at scale f: its items and their extent.
struct FlowRow {
  std::vector<std::size_t> items;
  float width = 0, height = 0;
};

std::vector<FlowRow> flowRows(const FlowItems& items, float across, float f) {
  std::vector<FlowRow> rows;
  // The padding stays the same at every scale, while the gaps between items shrink and grow with
  // f.
  const float inner = across - 2 * kFlowPad;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const FlowItem& it = *items[i].second;
    const float w = it.fullRow ? inner : it.size.x * f, h = it.size.y * f;
    // An item wraps when it would pass the right edge or when the row before it belongs to a
    // full-row item. With across = 348 and f = 1, `inner` is 300: two items 100 wide take 214, and
    // a third would make 328, so it starts a new row. An item wider than `inner` still gets a row,
    // which is why fits() in flowPanel() tests the widths itself.
    const bool wraps = !rows.empty() && !rows.back().items.empty() &&
                       (rows.back().width + kFlowGap * f + w > inner ||
                        items[rows.back().items.back()].second->fullRow);
    if (rows.empty() || it.fullRow || wraps) rows.push_back({});
    FlowRow& row = rows.back();
    row.width += (row.items.empty() ? 0 : kFlowGap * f) + w;
    row.height = std::max(row.height, h);
    row.items.push_back(i);
  }
  return rows;
}

float flowHeight(const std::vector<FlowRow>& rows, float f) {
  float total = 0;
  for (const FlowRow& r : rows) total += r.height;
  // Gaps lie only between rows, so three rows have two. The empty case is tested first because 0 -
  // 1 would wrap around in an unsigned size.
  return total + kFlowGap * f * static_cast<float>(rows.empty() ? 0 : rows.size() - 1);
}

}  // namespace

float LinkScreen::depthFor(const LinkPanel& panel, float across) const {
  GameObject* node = panel.node;
  if (!node || panel.minButtonPixels <= 0) return panel.minDepth;
  const FlowItems items = flowItemsOf(*node);
  float f = 0;
  // Finds the scale at which even the neediest button's shorter side reaches the minimum: a 100 x
  // 80 button at canvas scale 0.5 shows 40 pixels, so a minimum of 60 needs f = 1.5.
  for (const auto& [object, item] : items)
    if (object->getComponent<UIButton>())
      f = std::max(f, panel.minButtonPixels / (std::min(item->size.x, item->size.y) * engine().canvasScale()));
  if (f <= 0) return panel.minDepth;
  return std::max(panel.minDepth, flowHeight(flowRows(items, across, f), f) + 2 * kFlowPad + 1);
}

void LinkScreen::flowPanel(GameObject& panel) {
  const auto* panelRect = panel.getComponent<UIRect>();
  if (!panelRect) return;
  const Vec2 area = panelRect->size;
  constexpr float kPad = kFlowPad, kGap = kFlowGap;
  const FlowItems items = flowItemsOf(panel);
  auto rowsAt = [&](float f) { return flowRows(items, area.x, f); };
  auto heightOf = [](const std::vector<FlowRow>& rows, float f) { return flowHeight(rows, f); };
  using Row = FlowRow;
  // The largest scale, up to half as large again, at which every item fits across and all rows fit.
  auto fits = [&](const std::vector<Row>& rows, float f) {
    for (const auto& [object, item] : items) {
      if (!item->fullRow && item->size.x * f > area.x - 2 * kPad) return false;
    }
    return heightOf(rows, f) <= area.y - 2 * kPad;
  };
  float f = 1.5f;
  std::vector<Row> rows = rowsAt(f);
  // The rows are rebuilt at each step, because a smaller scale can bring more items onto one row.
  // The search ends at about 0.3 whether or not everything fits.
  while (f > 0.3f && !fits(rows, f)) {
    f -= 0.05f;
    rows = rowsAt(f);
  }
  float y = (area.y - heightOf(rows, f)) / 2;
  for (const Row& row : rows) {
    float x = (area.x - row.width) / 2;
    for (std::size_t i : row.items) {
      auto [object, item] = items[i];
      auto* rect = object->getComponent<UIRect>();
      const float w = item->fullRow ? area.x - 2 * kPad : item->size.x * f, h = item->size.y * f;
      rect->anchor = {0, 0};
      rect->pivot = {0, 0};
      // Centres the item in its row's height: one 60 high in a row of 100 starts 20 below the
      // row's top.
      rect->offset = {x, y + (row.height - h) / 2};
      rect->size = {w, h};
      // Scaled from the stored full-scale size and not from the current font size, so repeated
      // layouts don't compound.
      for (auto& [text, size] : item->fonts) {
        if (UIText* t = text) t->fontSize = size * f;
      }
      for (auto& [child, fraction] : item->insets) {
        auto* inner = child ? child->getComponent<UIRect>() : nullptr;
        if (!inner) continue;
        inner->anchor = inner->pivot = {0.5f, 0.5f};
        inner->offset = {0, 0};
        inner->size = {w * fraction, h * fraction};
      }
      x += w + kGap * f;
    }
    y += row.height + kGap * f;
  }
}

}  // namespace tw
