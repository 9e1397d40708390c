// The play screen, the menus and the celebration on every window shape, also when the shape changes.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "rules/board.h"
#include "rules/grid.h"
#include "game/camera_fit.h"
#include "game/game_control.h"
#include "harness.h"
#include "platform/sdl/sdl_backend.h"
#include "ui/backdrop.h"

namespace tw {
namespace {

struct Shape {
  int width, height;
};

struct Board {
  int pack, level, n;
};
// The first level of each size in the shipped packs.
constexpr Board kBoards[] = {{2, 1, 4}, {3, 1, 5}, {5, 1, 6}};

std::string sizeName(Shape s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Opens the play screen with the banner loaded (it keeps its place on this screen).
std::unique_ptr<test::EngineHarness> openBoard(Shape shape, const Board& b) {
  auto h = std::make_unique<test::EngineHarness>(shape.width, shape.height, "sim");
  h->open("Game3D", [&](Settings& s) {
    s.SelectedPack = b.pack;
    s.SelectedLevel = b.level;
  });
  h->frames(45);
  return h;
}

// Every widget that a finger on a cell could hit: what takes touches, the bars and the banner.
void expectCellsClear(test::EngineHarness& h, int n) {
  Engine& e = *h.engine;
  std::vector<std::pair<std::string, ScreenRect>> bars;
  for (const char* name : {"TopBar", "BottomBar", "AdBannerView"})
    if (GameObject* o = e.find(name)) bars.emplace_back(name, e.screenRectOf(*o));
  ASSERT_EQ(bars.size(), 3u) << "the banner has not loaded";
  for (int cell = 0; cell < n * n; ++cell) {
    auto px = e.worldToScreen(Grid::square(n).cellCenter(cell));
    ASSERT_TRUE(px.has_value());
    SCOPED_TRACE("cell " + std::to_string(cell) + " at " + std::to_string(px->x) + "," + std::to_string(px->y));
    EXPECT_TRUE(px->x >= 0 && px->y >= 0 && px->x < e.screenWidth && px->y < e.screenHeight);
    GameObject* target = e.uiTargetAt(*px);
    EXPECT_EQ(target, nullptr) << target->name;
    for (auto& [name, r] : bars) EXPECT_FALSE(r.contains(*px)) << name;
  }
}

// Drags the stored solution cell by cell, every point computed through the camera.
void dragSolution(test::EngineHarness& h, const std::string& level) {
  int n = boardDimension(level);
  auto cells = solutionCells(level.substr(0, n * n));
  for (std::size_t i = 0; i < cells.size(); ++i)
    h.touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(n).cellCenter(cells[i]));
  h.touchWorld(TouchPhase::Ended, Grid::square(n).cellCenter(cells.back()));
  h.frames(2);
}

// One case per window shape and board size, so a failure names both.
struct ShapeAndBoard {
  Shape shape;
  Board board;
};

class EveryShape : public ::testing::TestWithParam<ShapeAndBoard> {};

TEST_P(EveryShape, EveryCellIsOnScreenClearOfTheBarsAndTheSolutionDragCompletes) {
  const auto& [shape, b] = GetParam();
  auto h = openBoard(shape, b);
  ASSERT_EQ(GameControl::control->Dimension, b.n);
  expectCellsClear(*h, b.n);
  dragSolution(*h, test::packLine(b.pack, b.level));
  EXPECT_EQ((*h->settings().progressOf(b.pack))[b.level - 1], 1);
  EXPECT_EQ((*h->settings().progressOf(b.pack))[b.level], 0);
}

std::vector<ShapeAndBoard> everyShapeAndBoard() {
  std::vector<ShapeAndBoard> out;
  for (Shape shape : {Shape{1080, 1080}, Shape{1920, 1080}, Shape{1280, 800}, Shape{540, 1080}})
    for (const Board& b : kBoards) out.push_back({shape, b});
  return out;
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, EveryShape, ::testing::ValuesIn(everyShapeAndBoard()),
                         [](const ::testing::TestParamInfo<ShapeAndBoard>& test) {
                           return sizeName(test.param.shape) + "_board" + std::to_string(test.param.board.n);
                         });

TEST(WindowShapes, PhoneShapesKeepTheCentredCameraOfTheShapeRule) {
  const struct {
    Shape shape;
    float size;
  } cases[] = {{{540, 1080}, 6.0f}, {{1080, 2160}, 6.0f}, {{1536, 2048}, 8.0f * 2048 / (2 * 1536)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(sizeName(c.shape));
    auto h = openBoard(c.shape, kBoards[2]);
    Camera* cam = h->engine->mainCamera();
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.size);
    EXPECT_FLOAT_EQ(cam->gameObject().position.y, 0);
  }
}

TEST(WindowShapes, TheFitPlacesTheBoardInTheMiddleOfTheFreeBand) {
  // A square screen whose band runs from row 200 to row 800: a 6x6 board and its margin fill the 600 rows.
  CameraFit fit = fitBoardCamera(1000, 1000, 6, 200, 800);
  float ppu = 1000 / (2 * fit.orthographicSize);
  EXPECT_NEAR(ppu, 600 / 6.5f, 1e-3);
  EXPECT_NEAR(fit.y, 0, 1e-4);  // the band is centred already
  // A band lower than the screen's middle moves the camera up, so the board comes down onto the band.
  CameraFit low = fitBoardCamera(1000, 1000, 6, 300, 900);
  float lowPpu = 1000 / (2 * low.orthographicSize);
  EXPECT_NEAR(500 + low.y * lowPpu, 600, 1e-2);
  // A tall screen whose band holds the rule's board keeps the rule; a band too short for it does not.
  CameraFit roomy = fitBoardCamera(400, 900, 6, 100, 800);
  EXPECT_FLOAT_EQ(roomy.orthographicSize, orthographicSizeFor(400, 900));
  EXPECT_FLOAT_EQ(roomy.y, 0);
  CameraFit squeezed = fitBoardCamera(400, 900, 6, 300, 600);
  EXPECT_NEAR(900 / (2 * squeezed.orthographicSize), 300 / 6.5f, 1e-3);
}

TEST(WindowShapes, ABoardOpenedTallFollowsTheWindowWhenItTurnsWide) {
  auto h = openBoard({540, 1080}, kBoards[2]);
  h->engine->screenWidth = 1920;
  h->engine->screenHeight = 1080;
  h->frames(2);
  expectCellsClear(*h, 6);
  // The banner strip spans the new width too.
  EXPECT_FLOAT_EQ(h->engine->screenRectOf(*h->engine->find("AdBannerView")).w, 1920);
  dragSolution(*h, test::packLine(kBoards[2].pack, kBoards[2].level));
  EXPECT_EQ(h->settings().LevelDataHard[0], 1);
}

// The backdrop covers the view on every shape, in the menus and through the celebration's perspective view.
void expectCovered(Engine& e, const std::string& name) {
  GameObject* bg = e.findAny(name);
  ASSERT_NE(bg, nullptr);
  auto* sr = bg->getComponent<SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  ViewRect view = visibleWorldRect(e, bg->position.z);
  EXPECT_LE(bg->position.x - sr->size.x / 2, view.lowerLeft.x);
  EXPECT_GE(bg->position.x + sr->size.x / 2, view.lowerLeft.x + view.size.x);
  EXPECT_LE(bg->position.y - sr->size.y / 2, view.lowerLeft.y);
  EXPECT_GE(bg->position.y + sr->size.y / 2, view.lowerLeft.y + view.size.y);
}

TEST(WindowShapes, BackgroundsCoverTheViewOnEveryShapeAndThroughTheCelebration) {
  for (Shape shape : {Shape{540, 1080}, Shape{1080, 1080}, Shape{1920, 1080}, Shape{1280, 800}, Shape{3000, 600}}) {
    SCOPED_TRACE(sizeName(shape));
    test::EngineHarness menu(shape.width, shape.height);
    menu.open("Start");
    menu.frames(2);
    expectCovered(*menu.engine, "MenuBackground");
    auto* sr = menu.engine->findAny("MenuBackground")->getComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite, shape.width > shape.height ? "MenuBackgroundWide" : "MenuBackground");

    auto h = openBoard(shape, kBoards[0]);
    expectCovered(*h->engine, "BoardBackground");
    dragSolution(*h, test::packLine(kBoards[0].pack, kBoards[0].level));
    h->frames(200);  // the bus run and the celebration
    ASSERT_FALSE(h->engine->mainCamera()->orthographic);
    expectCovered(*h->engine, "BoardBackground");
  }
}

// Colour of the pixel at (x, y) of a PNG.
SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  Uint32 p = 0;
  std::memcpy(&p, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  SDL_Color c{};
  SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

TEST(WindowShapes, AWideStartScreenShowsItsHillsAlongTheBottom) {
  test::TempDir d;
  std::string shot = d.path() + "/start.png";
  auto r = test::runTrottaway({"--headless", "--ads", "off", "--size", "1920x1080", "--data-dir", d.path(), "--frames",
                               "3", "--screenshot", shot});
  ASSERT_EQ(r.status, 0) << r.err;
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr);
  int green = 0;
  for (int x = 0; x < s->w; x += 16) {
    SDL_Color c = pixelAt(s, x, s->h - 8);
    green += c.g > c.r + 30 && c.g > c.b + 30;
  }
  EXPECT_GT(green, (s->w / 16) * 9 / 10) << "the bottom row is not grass";
  SDL_FreeSurface(s);
}

TEST(WindowShapes, TheDumpGivesEachWidgetItsRectangleOnScreen) {
  test::TempDir d;
  auto r = test::runTrottaway({"--headless", "--ads", "off", "--size", "1080x1080", "--scene", "Game3D", "--data-dir",
                               d.path(), "--frames", "3", "--dump", d.path() + "/d.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(test::readText(d.path() + "/d.json"));
  EXPECT_EQ(j["screen"], nlohmann::json({1080, 1080}));
  int widgets = 0;
  for (auto& o : j["objects"]) {
    if (o.contains("rect")) {
      ++widgets;
      ASSERT_TRUE(o.contains("screenRect")) << o["name"];
      ASSERT_EQ(o["screenRect"].size(), 4u);
    }
    if (o["name"] == "Canvas") {
      EXPECT_EQ(o["screenRect"], nlohmann::json({0, 0, 1080, 1080}));
    }
    // The bottom bar: 1000 x 150 canvas units, 190 above the bottom edge, on a canvas scaled by 1080 / 1920.
    if (o["name"] == "BottomBar") {
      const double k = 1080.0 / 1920;
      EXPECT_NEAR(o["screenRect"][2].get<double>(), 1000 * k, 0.01);
      EXPECT_NEAR(o["screenRect"][1].get<double>() + o["screenRect"][3].get<double>(), 1080 - 190 * k, 0.01);
    }
    EXPECT_FALSE(o.contains("screenRect") && !o.contains("rect")) << o["name"];
  }
  EXPECT_GT(widgets, 20);
}

TEST(WindowShapes, TheWindowStartsAtThePhoneShapeFittedToTheDisplay) {
  EXPECT_EQ(phoneWindowSize(1000, 800), std::make_pair(360, 720));
  EXPECT_EQ(phoneWindowSize(1920, 1040), std::make_pair(468, 936));
  EXPECT_EQ(phoneWindowSize(600, 2000), std::make_pair(540, 1080));  // a narrow display: the width decides
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir d;
  std::string cmd = test::windowCommand("1000x800", "--ads off --scene Game3D --frames 5 --data-dir " +
                                                        test::quoteArg(d.path()) + " --dump " +
                                                        test::quoteArg(d.path() + "/d.json"));
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto j = nlohmann::json::parse(test::readText(d.path() + "/d.json"));
  EXPECT_EQ(j["screen"], nlohmann::json({360, 720}));
}

}  // namespace
}  // namespace tw
