// The tool screens at four window shapes with the advert banner showing: the board between the panels and
// clear of the banner, every bottom-row cell taking taps at its centre and its lower edge, every widget
// on screen, clear of the banner and off the board.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/ads_client_sim.h"
#include "rules/grid.h"
#include "tools/link/link_screen_control.h"
#include "tools/road/board_control.h"
#include "ui/board_fit.h"
#include "ui/board_input.h"

namespace tw {
namespace {

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{540, 1080}, {1080, 1080}, {1280, 800}, {1920, 1080}};

std::string shapeName(Shape s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f && b.y < a.y + a.h - 0.5f;
}

// Opens a tool scene with the simulated network and runs until the banner shows.
std::unique_ptr<test::EngineHarness> openWithBanner(const std::string& scene, Shape shape) {
  auto h = std::make_unique<test::EngineHarness>(shape.w, shape.h, "sim");
  h->open(scene);
  h->frames(45);
  return h;
}

ScreenRect bannerRect(test::EngineHarness& h) {
  GameObject* banner = h.engine->find(vantor::kBannerView);
  EXPECT_NE(banner, nullptr) << "the banner is not showing";
  return banner ? h.engine->screenRectOf(*banner) : ScreenRect{};
}

// The board's square on screen, from the centres of its first and last cell squares.
ScreenRect boardRect(Engine& e, int n) {
  GameObject* first = e.find("S0");
  GameObject* last = e.find("S" + std::to_string(n * n - 1));
  EXPECT_TRUE(first && last);
  if (!first || !last) return {};
  auto a = e.worldToScreen(first->position), b = e.worldToScreen(last->position);
  const float cell = (b->x - a->x) / static_cast<float>(n - 1);
  return {a->x - cell / 2, a->y - cell / 2, cell * static_cast<float>(n), cell * static_cast<float>(n)};
}

// Every widget is on screen and clear of the banner and the board.
void expectWidgetsClear(Engine& e, const ScreenRect& banner, const ScreenRect& board,
                        const std::vector<GameObject*>& widgets) {
  for (GameObject* o : widgets) {
    const ScreenRect r = e.screenRectOf(*o);
    SCOPED_TRACE(o->name);
    EXPECT_GE(r.x, -0.5f);
    EXPECT_GE(r.y, -0.5f);
    EXPECT_LE(r.x + r.w, static_cast<float>(e.screenWidth) + 0.5f);
    EXPECT_LE(r.y + r.h, banner.y + 0.5f) << "reaches into the banner";
    EXPECT_FALSE(overlaps(r, board)) << "covers the board";
  }
}

// Where a finger on bottom-row cell k lands: its centre, 10 pixels above its lower edge and 1 pixel above it.
std::vector<Vec2> bottomRowPoints(const ScreenRect& board, int n, int column) {
  const float cell = board.w / static_cast<float>(n);
  const float x = board.x + (static_cast<float>(column) + 0.5f) * cell, lower = board.y + board.h;
  return {{x, lower - cell / 2}, {x, lower - 10}, {x, lower - 1}};
}

TEST(ToolBoardFit, ThePreferredCameraStandsWhileTheBoardFitsItsRoomOtherwiseTheBoardFillsIt) {
  struct Case {
    const char* what;
    int width, height, n;
    float preferred;
    ScreenRect room;
    float side, cx, cy;  // the board's side and centre on screen
  };
  const Case cases[] = {
      // A phone whose room holds the board across the width: its size stands, centred in the room.
      {"fits", 540, 1080, 6, 6.0f, {0, 200, 540, 600}, 540, 270, 500},
      // The same board in a shallower room fills the room's height with a quarter cell each side.
      {"too deep", 540, 1080, 6, 6.0f, {0, 200, 540, 455}, 420, 270, 427.5f},
      // A wide room left and right of panels: the room's narrower side decides.
      {"too wide", 1920, 1080, 5, 5.0f * 1080 / (2 * 1920.0f), {600, 0, 720, 990}, 720 * 5 / 5.5f, 960, 495},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoardView view = fitBoardView(c.width, c.height, c.n, c.preferred, c.room);
    const ScreenRect board = boardRectUnder(c.width, c.height, c.n, view);
    EXPECT_NEAR(board.w, c.side, 0.01f);
    EXPECT_NEAR(board.x + board.w / 2, c.cx, 0.01f);
    EXPECT_NEAR(board.y + board.h / 2, c.cy, 0.01f);
  }
}

struct LinkCase {
  const char* scene;
  int n;  // the player's first shipped level, or the editors' size button
};

class LinkScreenWithBanner : public ::testing::TestWithParam<Shape> {};

TEST_P(LinkScreenWithBanner, EveryBottomRowCellTakesTapsAtItsCentreAndLowerEdge) {
  const Shape shape = GetParam();
  for (const LinkCase& c : {LinkCase{"CreateLevels", 0}, LinkCase{"Auto", 6}, LinkCase{"Create", 9}}) {
    SCOPED_TRACE(std::string(c.scene) + " at " + shapeName(shape));
    auto h = openWithBanner(c.scene, shape);
    Engine& e = *h->engine;
    if (c.n > 0) {
      ASSERT_TRUE(e.callOperation("create" + std::to_string(c.n) + "x" + std::to_string(c.n)));
      ASSERT_TRUE(e.callOperation(std::string(c.scene) == "Auto" ? "CreateValueC" : "CreateValue_W"));
      h->frames(1);
    }
    GameObject* host = e.find(c.scene);
    ASSERT_NE(host, nullptr);
    const int n = host->component<LinkScreen>().Dimension;
    ASSERT_GT(n, 0);
    const ScreenRect banner = bannerRect(*h);
    const ScreenRect board = boardRect(e, n);
    EXPECT_LE(board.y + board.h, banner.y + 0.5f) << "the board reaches into the banner";
    std::vector<GameObject*> widgets;
    for (GameObject* o : e.liveObjects())
      if (o->getComponent<FlowItem>() && o->activeInHierarchy()) widgets.push_back(o);
    expectWidgetsClear(e, banner, board, widgets);

    const Grid grid = Grid::square(n);
    for (int column = 0; column < n; ++column) {
      const int k = (n - 1) * n + column;
      for (Vec2 p : bottomRowPoints(board, n, column)) {
        SCOPED_TRACE("cell " + std::to_string(k) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(e.uiTargetAt(p), nullptr);
        if (c.n == 0) {
          EXPECT_EQ(grid.cellBelow(e.screenToWorld(p)), k);
          continue;
        }
        // A setup tap puts the selection on the cell; the next tap there takes it away again.
        const std::string placed = "D" + std::to_string(k);
        h->touchPixel(TouchPhase::Began, p);
        h->touchPixel(TouchPhase::Ended, p);
        EXPECT_NE(e.find(placed), nullptr) << "the tap placed nothing";
        h->touchPixel(TouchPhase::Began, p);
        h->touchPixel(TouchPhase::Ended, p);
        h->frames(1);
        EXPECT_EQ(e.find(placed), nullptr) << "the second tap left it";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FourShapes, LinkScreenWithBanner, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return shapeName(shape.param); });

class RoadScreenWithBanner : public ::testing::TestWithParam<Shape> {};

TEST_P(RoadScreenWithBanner, TheBoardAndEveryWidgetKeepAboveTheBannerAndBottomRowCellsTakeTaps) {
  const Shape shape = GetParam();
  struct Case {
    const char* scene;
    int n;
  };
  for (const Case& c : {Case{"TransferRawToLevel", 5}, Case{"AutoTransferRawToLevel", 6},
                        Case{"AutoTransferRawToLevel_ChangeFixed", 4}}) {
    SCOPED_TRACE(std::string(c.scene) + " at " + shapeName(shape));
    auto h = openWithBanner(c.scene, shape);
    Engine& e = *h->engine;
    if (c.n != 5) {
      // The batch scenes show a board once CreateLevel runs on what their fields hold.
      auto* board = e.find(c.scene)->getComponent<road::RoadBoardControl>();
      ASSERT_NE(board, nullptr);
      board->Dimension = c.n;
      board->LevelData = std::string(static_cast<std::size_t>(c.n * c.n), 'B');
      ASSERT_TRUE(e.callOperation("CreateLevel"));
      h->frames(1);
    }
    const ScreenRect banner = bannerRect(*h);
    const ScreenRect board = boardRect(e, c.n);
    EXPECT_LE(board.y + board.h, banner.y + 0.5f) << "the board reaches into the banner";
    EXPECT_GE(board.y, -0.5f);
    std::vector<GameObject*> widgets;
    for (const char* panel : {"TextPanel", "ButtonPanel"})
      for (GameObject* row : e.find(panel)->children()) widgets.push_back(row);
    expectWidgetsClear(e, banner, board, widgets);
    // Texts stay readable: at least 16 pixels high.
    for (GameObject* row : e.find("TextPanel")->children()) {
      if (auto* t = row->getComponent<UIText>()) {
        EXPECT_GE(t->fontSize * e.canvasScale(), 16) << row->name;
      }
    }
    // The message row has room for a message of a hundred characters (a failed write names its file and
    // why), counted at half an em a character, in the lines its box holds.
    {
      GameObject* message = e.find("message");
      ASSERT_NE(message, nullptr);
      const ScreenRect r = e.screenRectOf(*message);
      const float px = message->component<UIText>().fontSize * e.canvasScale();
      const float lines = std::floor(r.h / (1.3f * px));
      EXPECT_GE(std::max(lines, 1.0f) * r.w, 100 * 0.5f * px) << "a " << r.w << "x" << r.h << " box at " << px << " px";
    }
    if (std::string(c.scene) != "TransferRawToLevel") continue;
    // Taps select: "Position:" and the cell go to the log.
    for (int column = 0; column < c.n; ++column) {
      const int k = (c.n - 1) * c.n + column;
      for (Vec2 p : bottomRowPoints(board, c.n, column)) {
        SCOPED_TRACE("cell " + std::to_string(k) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        const std::size_t before = e.log.lines().size();
        h->touchPixel(TouchPhase::Began, p);
        h->touchPixel(TouchPhase::Ended, p);
        bool logged = false;
        for (std::size_t i = before; i < e.log.lines().size(); ++i)
          logged |= e.log.lines()[i] == "Position:" + std::to_string(k);
        EXPECT_TRUE(logged);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FourShapes, RoadScreenWithBanner, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return shapeName(shape.param); });

// The road editor on a phone-sized window with its largest board: every key a finger can hit, every tile icon
// inside its key, every text large enough to read.
TEST(RoadEditorOnAPhone, KeysAreLargeIconsStayInsideAndTextsAreReadable) {
  test::EngineHarness h(540, 1080, "sim");
  h.open("Create");
  h.frames(2);
  ASSERT_TRUE(h.engine->callOperation("create9x9"));
  ASSERT_TRUE(h.engine->callOperation("updateData"));
  h.frames(45);
  Engine& e = *h.engine;
  int keys = 0;
  for (GameObject* o : e.liveObjects()) {
    if (!o->activeInHierarchy()) continue;
    const std::string& name = o->name;
    if (name.starts_with("CreateValue") && name.ends_with("Button")) {
      const ScreenRect key = e.screenRectOf(*o);
      EXPECT_GE(std::min(key.w, key.h), 44.0f) << name;
      ++keys;
      if (GameObject* icon = e.find(name.substr(0, name.size() - 6) + "Icon")) {
        const ScreenRect in = e.screenRectOf(*icon);
        EXPECT_TRUE(in.x >= key.x && in.y >= key.y && in.x + in.w <= key.x + key.w && in.y + in.h <= key.y + key.h)
            << name << " draws its tile outside the key";
      }
    }
    if (auto* text = o->getComponent<UIText>()) {
      EXPECT_GE(text->fontSize * e.canvasScale(), 12.0f) << name << " \"" << text->text << "\"";
    }
  }
  EXPECT_EQ(keys, 11 + 22) << "the letters and every road code";
}

}  // namespace
}  // namespace tw
