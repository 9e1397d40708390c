// The road converters' shared board: placing it, sliding its tiles, replaying, selecting and laying out.
#include "tools/road/board_control.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "rules/basics.h"
#include "rules/files.h"
#include "rules/road_tiles.h"
#include "rules/text_lines.h"
#include "platform/ads_client_sim.h"
#include "ui/board_fit.h"

namespace tw::road {

namespace {

// The letters come in the fixed order up, down, left, right, so a set of ports has just one
// spelling in the picture names.
std::string portLetters(char code) {
  std::string s;
  for (unsigned p : {kUp, kDown, kLeft, kRight})
    if (tilePorts(code) & p) s += portLetter(p);
  return s;
}

// A float as the tools log it: no trailing zeros ("-2", "2.5").
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Returns n rows even when the layout is too short. Ten characters with n = 4 give rows of 4, 4, 2
// and 0 characters, so callers must check a row's length before they index it.
std::vector<std::string> splitRows(const std::string& layout, int n) {
  std::vector<std::string> rows;
  for (int i = 0; i < n; ++i)
    rows.push_back(static_cast<std::size_t>(i * n) < layout.size() ? layout.substr(i * n, n) : std::string());
  return rows;
}

// The ratio is height over width: 1080 by 1920 gives 1.78 and counts as tall. A width of 0 is
// taken as 1 to avoid dividing by zero.
bool isTall(const Engine& e) { return static_cast<double>(e.screenHeight) / std::max(1, e.screenWidth) >= 1.55; }

// A board of n cells a side fills the width of a tall screen; other screens show 1.9 board heights.
void fitCamera(Engine& e, int n) {
  GameObject* camObj = e.find("Main Camera");
  Camera* cam = camObj ? camObj->getComponent<Camera>() : nullptr;
  if (!cam) return;
  const int w = std::max(1, e.screenWidth), h = e.screenHeight;
  // orthographicSize is half the visible height in world units. For n = 6 on 1080 by 1920 it is 6
  // * 1920 / 2160 = 5.33, which makes the visible width exactly 6 cells.
  cam->orthographicSize = isTall(e) ? static_cast<float>(n * h) / (2.0f * w) : static_cast<float>(n) * 0.95f;
}

}  // namespace

// An empty string means the code has no picture. A tile without ports gets no trailing underscore,
// just its tag.
std::string tilePicture(char code) {
  if (!placesTile(code) && code != 'b') return "";
  std::string ports = portLetters(code);
  return "road_" + std::string(tileTag(code)) + (ports.empty() ? "" : "_" + ports);
}

std::string hintPicture(char code) {
  if (!placesHint(code)) return "";
  return "road_hint_" + std::string(tileTag(code)) + "_" + portLetters(code);
}

std::string RoadBoardControl::levelData() const {
  const SlidePuzzle* p = puzzle();
  return p ? p->levelData() : LevelData;
}

std::string RoadBoardControl::sliderLevelSolution() const {
  const SlidePuzzle* p = puzzle();
  return p ? p->sliderLevelSolution() : SliderLevelSolution;
}

int RoadBoardControl::moves() const {
  const SlidePuzzle* p = puzzle();
  return p ? p->moveCount() : moveCount;
}

GameObject* RoadBoardControl::tileAt(int k) const {
  if (k < 0 || k >= static_cast<int>(shown_.tiles.size())) return nullptr;
  return engine().get(shown_.tiles[static_cast<std::size_t>(k)]);
}

bool RoadBoardControl::slideDisplayedTile(int from, int to) {
  GameObject* tile = tileAt(from);
  if (!tile) return false;
  const Vec2 d = displayStep(from, to, stepWidth());
  tile->position.x += d.x;
  tile->position.y += d.y;
  // The tile now shows on the cell it stands over (the batch converters' slides can go by another row width).
  const auto cell = static_cast<std::size_t>(from);
  const ObjectId id = std::exchange(shown_.tiles[cell], ObjectId{});
  const char code = std::exchange(shown_.board.layout[cell], '#');
  const int onto = placement().cellAt(tile->position);
  if (onto >= 0) {
    shown_.tiles[static_cast<std::size_t>(onto)] = id;
    shown_.board.layout[static_cast<std::size_t>(onto)] = code;
  }
  return true;
}

void RoadBoardControl::setGeometry() {
  const Vec3 corner = placement().cellCenter(0);
  StartPositionX = corner.x;
  StartPositionY = corner.y;
  SquareCount = 0;
}

void RoadBoardControl::CreateLevel() {
  // A new board replaces the one shown before, so no stale tile shows through its empty cells.
  if (Dimension <= 0) {
    engine().log.write("CreateLevel: no level to show yet");
    return;
  }
  for (ObjectId id : shown_.placed) engine().destroy(id);
  const int n = Dimension;
  const std::string layout = levelData();
  shown_ = {roadBoard(layout, n, n), std::vector<ObjectId>(static_cast<std::size_t>(n * n)), {}};
  shown_.board.layout.resize(static_cast<std::size_t>(n * n), '#');
  currentLeveldatabyline = splitRows(layout, n);
  setGeometry();
  engine().log.write("Start X:" + number(StartPositionX));
  engine().log.write("Start Y:" + number(StartPositionY));
  const Vec3 rotation = gameObject().rotation;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < n; ++c) {
      const Vec3 centre = placement().cellCenter(SquareCount);
      if (Square) {
        GameObject& sq = engine().instantiate(Square, {centre.x, centre.y, -1}, rotation);
        sq.name = std::string("S").append(std::to_string(SquareCount));
        shown_.placed.push_back(sq.handle());
      }
      const std::string& row = currentLeveldatabyline[i];
      const char code = c < static_cast<int>(row.size()) ? row[c] : '#';
      auto t = Component_.find(code);
      if (placesTile(code) && t != Component_.end() && t->second) {
        GameObject& tile = engine().instantiate(t->second, {centre.x, centre.y, -3}, rotation);
        tile.name = "Component" + std::to_string(SquareCount) + "_" + std::to_string(i) + "_" + std::to_string(c);
        shown_.placed.push_back(tile.handle());
        shown_.tiles[static_cast<std::size_t>(SquareCount)] = tile.handle();
      } else {
        shown_.board.layout[static_cast<std::size_t>(SquareCount)] = '#';  // the cell shows no tile
      }
      ++SquareCount;
    }
  }
  // A scene laid out for its window fits the camera with its panels; a bare board keeps the tools' rule.
  if (auto* l = gameObject().getComponent<RoadToolLayout>()) l->relayout();
  else fitCamera(engine(), n);
}

void RoadBoardControl::UseLineHint() {
  if (Dimension <= 0) {
    engine().log.write("UseLineHint: no level to show yet");
    return;
  }
  const int n = Dimension;
  currentAnswerdatabyline = splitRows(AnswerData, n);
  setGeometry();
  const Vec3 rotation = gameObject().rotation;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < n; ++c) {
      const std::string& row = currentAnswerdatabyline[i];
      const char code = c < static_cast<int>(row.size()) ? row[c] : '#';
      auto t = Hint_.find(code);
      if (placesHint(code) && t != Hint_.end() && t->second) {
        const Vec3 centre = placement().cellCenter(SquareCount);
        GameObject& hint = engine().instantiate(t->second, {centre.x, centre.y, -3}, rotation);
        hint.name = "Hint" + std::to_string(SquareCount) + "_" + std::to_string(i) + "_" + std::to_string(c);
        shown_.placed.push_back(hint.handle());
      }
      ++SquareCount;
    }
  }
}

void RoadBoardControl::AutoSolving() {
  const std::string solution = sliderLevelSolution();
  if (solution.empty()) {
    engine().log.write("AutoSolving: no slide made yet, nothing to replay");
    return;
  }
  if (replayRunning_) {
    engine().log.write("AutoSolving: a replay is already running");
    return;
  }
  const auto slides = parseSolution(solution);
  if (!slides) {
    engine().log.write("AutoSolving: the slides are not move records each followed by \",\": '" + solution + "'");
    return;
  }
  AutoSolvingData.clear();
  for (Move m : *slides) AutoSolvingData.push_back(moveRecord(m));
  replayRunning_ = true;
  // The replay goes over a copy of the layout: the puzzle itself keeps its shuffled layout and records.
  startCoroutine(replay(roadBoard(levelData(), Dimension, stepWidth()), backwardsReplay(*slides)));
}

Task RoadBoardControl::replay(RoadBoard board, std::vector<Move> steps) {
  co_await waitSeconds(0.2);
  if (talkative()) engine().log.write("AutoSolving Length" + std::to_string(steps.size()));
  for (Move slide : steps) {
    if (auto next = apply(board, slide)) {
      board = std::move(*next);
      slideDisplayedTile(slide.from, slide.to);
    }
    co_await waitSeconds(1.0);
  }
  replayRunning_ = false;
}

void RoadBoardControl::textChange() {
  if (UIText* t = textManualSelectBlank) t->text = std::to_string(selection.blank);
  if (UIText* t = textManualSelectItem) t->text = std::to_string(selection.tile);
  if (selection.blank != -1 && selection.tile != -1) ManualMove();
}

void RoadBoardControl::ManualMove() {
  if (selection.blank == -1 || selection.tile == -1) return;
  if (talkative()) engine().log.write("P1");
  const Move slide{selection.tile, selection.blank};
  SlidePuzzle* p = puzzle();
  if (p && p->manualMove(slide.to, slide.from)) {
    if (talkative()) engine().log.write("P2");
    slideDisplayedTile(slide.from, slide.to);
    showMoveCount();
  }
  selection = {};
  if (UIText* t = textManualSelectBlank) t->text = "-1";
  if (UIText* t = textManualSelectItem) t->text = "-1";
}

void RoadBoardControl::showMoveCount() {
  if (UIText* t = textMoveCount) t->text = "Move: " + std::to_string(moves());
}

void RoadBoardControl::handleTap() {
  // A press on a button is not a tap on the board.
  const auto pointer = input_.read(engine());
  if (!pointer || !pointer->down) return;
  // What the board shows decides: the replay moves shown tiles away from the puzzle's layout.
  const PointerEvent event{engine().screenToWorld(pointer->pixel), PointerPhase::Down};
  const auto tap = interpret(shown_.board, selection, event);
  if (!tap) return;
  engine().log.write("Position:" + std::to_string(tap->cell));
  if (tap->ui == selection && !tap->move) return;
  selection = tap->ui;
  textChange();
}

// Layout. The camera puts the board in the room the panels leave above the banner; texts and buttons then
// take the room above and below it, or beside it.

void RoadToolLayout::update() {
  const RoadBoardControl* b = board;
  const int n = b && b->Dimension > 0 ? b->Dimension : defaultDimension;
  // Layout work is done only when the screen size or the number of cells differs from what was
  // last laid out.
  if (engine().screenWidth != laidWidth_ || engine().screenHeight != laidHeight_ || n != laidDimension_) relayout();
}

namespace {

constexpr float kMargin = 24, kGap = 16, kButtonHeight = 150, kMinButtonWidth = 300, kColumn = 700;

// Puts a UI node at `a` (canvas units, from the top left of its parent).
void place(GameObject* o, const LayoutArea& a) {
  auto* r = o->getComponent<UIRect>();
  if (!r) return;
  r->anchor = {0, 0};
  r->pivot = {0, 0};
  r->offset = {a.x, a.y};
  r->size = {std::max(0.0f, a.w), std::max(0.0f, a.h)};
}

}  // namespace

void RoadToolLayout::relayout() {
  Engine& e = engine();
  const RoadBoardControl* b = board;
  const int n = b && b->Dimension > 0 ? b->Dimension : defaultDimension;
  laidWidth_ = e.screenWidth;
  laidHeight_ = e.screenHeight;
  laidDimension_ = n;
  const LayoutPlan plan = planLayout();
  placeCamera(plan, n);
  const std::optional<LayoutArea> boardArea = boardAreaOf(n);
  if (!boardArea) return;
  const auto [textArea, buttonArea] = panelAreas(plan, *boardArea);
  // Columns beside the board have room to spare: texts and labels grow with them, up to half again.
  const float textScale = plan.stacked ? 1.0f : std::clamp(textArea.w / 700.0f, 1.0f, 1.5f);
  layTexts(plan, textArea, textScale);
  layButtons(plan, buttonArea);
}

float RoadToolLayout::rowSpan(const GameObject* row) const { return row == MessageRow.get() ? 2.0f : 1.0f; }

// Texts above and buttons below the board (a phone, or a square window), or texts left and buttons right of
// it: whichever leaves the larger board, each panel at the size it needs.
RoadToolLayout::LayoutPlan RoadToolLayout::planLayout() const {
  const Engine& e = engine();
  LayoutPlan plan;
  plan.tall = isTall(e);
  plan.canvas = e.canvasSize();
  // Nothing goes into the advert banner's strip along the bottom.
  plan.bottom = plan.canvas.y - vantor::kBannerHeight;
  if (const GameObject* texts = TextPanel)
    for (const GameObject* row : texts->children()) plan.textRows += rowSpan(row);
  const GameObject* buttons = ButtonPanel;
  plan.count = buttons ? static_cast<int>(buttons->children().size()) : 0;
  const int stackColumns = std::clamp(static_cast<int>((plan.canvas.x - 2 * kMargin + kGap) / (kMinButtonWidth + kGap)),
                                      1, std::max(1, std::min(3, plan.count)));
  const int stackRows = (plan.count + stackColumns - 1) / stackColumns;
  const float textNeed = plan.textRows * rowHeight + 2 * kMargin;
  const float buttonNeed = plan.count == 0 ? 0 : stackRows * (kButtonHeight + kGap) - kGap + 2 * kMargin;
  plan.stackRoom = {0, textNeed, plan.canvas.x, plan.bottom - textNeed - buttonNeed};
  plan.sideRoom = {kColumn, 0, plan.canvas.x - 2 * kColumn, plan.bottom};
  plan.stacked = plan.tall ||
                 std::min(plan.stackRoom.w, plan.stackRoom.h) >= std::min(plan.sideRoom.w, plan.sideRoom.h);
  return plan;
}

// A phone keeps the tools' camera, the board across the screen's width; others fit it to its room.
void RoadToolLayout::placeCamera(const LayoutPlan& plan, int n) {
  Engine& e = engine();
  GameObject* camObj = e.find("Main Camera");
  auto* cam = camObj ? camObj->getComponent<Camera>() : nullptr;
  if (!cam) return;
  if (plan.tall) {
    fitCamera(e, n);
    camObj->position.x = camObj->position.y = 0;
    return;
  }
  const float s = e.canvasScale();
  const ScreenRect room = plan.stacked ? plan.stackRoom : plan.sideRoom;
  const BoardView view = fitBoardView(e.screenWidth, e.screenHeight, n, static_cast<float>(n) * 0.95f,
                                      {room.x * s, room.y * s, room.w * s, room.h * s});
  cam->orthographicSize = view.orthographicSize;
  camObj->position.x = view.x;
  camObj->position.y = view.y;
}

// The board's rectangle in canvas units, as the camera shows it.
std::optional<LayoutArea> RoadToolLayout::boardAreaOf(int n) const {
  const Engine& e = engine();
  const float s = e.canvasScale();
  auto topLeft = e.worldToScreen({-n * 0.5f, n * 0.5f, 0});
  auto bottomRight = e.worldToScreen({n * 0.5f, -n * 0.5f, 0});
  if (!topLeft || !bottomRight) return std::nullopt;
  const float x0 = topLeft->x / s, y0 = topLeft->y / s;
  return LayoutArea{x0, y0, bottomRight->x / s - x0, bottomRight->y / s - y0};
}

std::pair<LayoutArea, LayoutArea> RoadToolLayout::panelAreas(const LayoutPlan& plan, const LayoutArea& shown) const {
  const float bx0 = shown.x, by0 = shown.y, bx1 = shown.x + shown.w, by1 = shown.y + shown.h;
  const Vec2 canvas = plan.canvas;
  if (plan.stacked)
    return {{kMargin, kMargin, canvas.x - 2 * kMargin, by0 - 2 * kMargin},
            {kMargin, by1 + kMargin, canvas.x - 2 * kMargin, plan.bottom - by1 - 2 * kMargin}};
  return {{kMargin, kMargin, bx0 - 2 * kMargin, plan.bottom - 2 * kMargin},
          {bx1 + kMargin, kMargin, canvas.x - bx1 - 2 * kMargin, plan.bottom - 2 * kMargin}};
}

// Every text under `o` at `f` times the size the scene gave it.
void RoadToolLayout::scaleFonts(GameObject* o, float f) {
  if (auto* t = o->getComponent<UIText>()) {
    auto [it, fresh] = baseFontSize_.try_emplace(o->id(), t->fontSize);
    t->fontSize = it->second * f;
  }
  for (GameObject* child : o->children()) scaleFonts(child, f);
}

// The text rows down the text area, each caption and value side by side at the row's size.
void RoadToolLayout::layTexts(const LayoutPlan& plan, const LayoutArea& area, float textScale) {
  GameObject* texts = TextPanel;
  if (!texts) return;
  place(texts, area);
  const float rh = plan.textRows <= 0 ? 0 : std::min(rowHeight * textScale, area.h / plan.textRows);
  float y = 0;
  for (GameObject* row : texts->children()) {
    const float h = rh * rowSpan(row);
    place(row, {0, y, area.w, h});
    y += h;
    scaleFonts(row, textScale);
    float x = 0;
    for (GameObject* part : row->children()) {
      auto* r = part->getComponent<UIRect>();
      if (!r) continue;
      auto [it, fresh] = baseWidth_.try_emplace(part->id(), r->size.x);
      r->size = {it->second * textScale, h};
      r->offset.x = x;
      x += r->size.x;
    }
  }
}

// Stacked: a grid as wide as the screen, buttons at least 300 units wide. Beside the board: the fewest
// columns whose buttons, up to 600 units wide and growing with it, fit the height.
void RoadToolLayout::layButtons(const LayoutPlan& plan, const LayoutArea& area) {
  GameObject* buttons = ButtonPanel;
  const int count = plan.count;
  if (!buttons || count <= 0) return;
  place(buttons, area);
  int columns = std::clamp(static_cast<int>((area.w + kGap) / (kMinButtonWidth + kGap)), 1, std::min(3, count));
  float bw = 0, labelScale = 1, bh = 0;
  auto size = [&](int cols) {
    const int rows = (count + cols - 1) / cols;
    bw = (area.w - kGap * static_cast<float>(cols - 1)) / static_cast<float>(cols);
    if (!plan.stacked) bw = std::min(bw, 600.0f);
    labelScale = plan.stacked ? 1.0f : std::clamp(bw / 330.0f, 1.0f, 1.5f);
    bh = kButtonHeight * labelScale;
    return rows * (bh + kGap) - kGap <= area.h;
  };
  if (!plan.stacked) {
    columns = 1;
    while (!size(columns) && columns < std::min(3, count)) ++columns;
  }
  size(columns);
  const int rows = (count + columns - 1) / columns;
  bh = std::min(bh, (area.h - kGap * static_cast<float>(rows - 1)) / static_cast<float>(rows));
  const auto& list = buttons->children();
  for (int i = 0; i < count; ++i) {
    const int r = i / columns, c = i % columns;
    place(list[i], {c * (bw + kGap), r * (bh + kGap), bw, bh});
    for (GameObject* label : list[i]->children()) {
      if (auto* lr = label->getComponent<UIRect>()) lr->size = {bw - 24, bh * 0.7f};
      scaleFonts(label, labelScale);
    }
  }
}

// The loader keeps a reference to the engine and must not be used after the engine is gone.
ResourceLoader engineResources(Engine& e) {
  return [&e](const std::string& name) { return e.resources.text(name); };
}

FileResult appendDataFile(Engine& e, const std::string& name, std::string_view text) {
  const std::vector<std::string_view> lines = textLines(text, {.keepCarriageReturns = true});
  return appendLines(e.dataPath + "/" + name, std::vector<std::string>(lines.begin(), lines.end()));
}

}  // namespace tw::road
