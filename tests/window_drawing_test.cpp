// The window's frame pacing, the picture sizes it rasterises, and its skipping of frames that look the same.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <SDL_image.h>

#include "cli_helpers.h"
#include "drawing_fixture.h"
#include "game/game_control.h"
#include "harness.h"
#include "platform/frame_runner.h"
#include "platform/sdl/draw.h"
#include "rules/board.h"
#include "rules/grid.h"
#include "ui/backdrop.h"

namespace tw {
namespace {

TEST(FramePacer, WaitsOutTheRestOfEachFrameAndNeverHurriesAfterALateOne) {
  struct Step {
    double now;
    bool held;
    double wait;
  };
  // 10 frames a second: period 0.1 s. Each row ends a frame at `now`.
  const Step steps[] = {
      {0.00, false, 0.00},  // the first frame starts the schedule
      {0.03, false, 0.07},  // a quick frame waits for the next slot at 0.1
      {0.10, false, 0.10},  // woke on time: a whole period to 0.2
      {0.35, false, 0.00},  // late by half a frame: no wait, and the schedule keeps its slot at 0.4
      {0.36, false, 0.04},  // back on the schedule
      {0.75, false, 0.00},  // far behind: no wait, and the schedule starts afresh from 0.75
      {0.77, false, 0.08},  // so the next frame waits for 0.85, not for a slot long gone
      {0.90, true, 0.00},   // held by a blocking vsync: no wait of ours, the schedule restarts there
      {0.91, false, 0.09},
  };
  FramePacer pacer(10);
  EXPECT_DOUBLE_EQ(pacer.period(), 0.1);
  for (const Step& s : steps) EXPECT_NEAR(pacer.waitAfterFrame(s.now, s.held), s.wait, 1e-9) << "at " << s.now;
}

TEST(FramePacer, ARateItCannotKeepFallsBackToSixtyAFrameSecond) {
  for (double fps : {0.0, -5.0, 1e9}) EXPECT_DOUBLE_EQ(FramePacer(fps).period(), 1.0 / 60.0) << fps;
}

TEST(PictureSize, TheDeclaredSizeComesFromTheRootElement) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view svg;
    float w, h;  // 0, 0: none
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="2160" viewBox="0 0 1080 2160">)", 1080, 2160},
      {R"(<?xml version="1.0"?><svg width='48px' height='24px'>)", 48, 24},
      {R"(<svg viewBox="0,0,300,100">)", 300, 100},
      {R"(<svg width="100%" height="100%" viewBox="0 0 64 32">)", 64, 32},  // relative sizes: the viewBox
      {R"(<svg stroke-width="3" width="20" height="10">)", 20, 10},         // not fooled by a longer name
      {R"(<svgx width="1" height="1"></svgx><svg width="7" height="9">)", 7, 9},
      {R"(<svg width="100%" height="50%">)", 0, 0},
      {R"(<svg width="-4" height="8">)", 0, 0},
      {R"(<svg viewBox="0 0 0 10">)", 0, 0},
      {R"(<svg width="10" height=>)", 0, 0},
      // Attributes are read one after another: a value may hold any character but its quote.
      {R"(<svg class=" width='5'" width="7" height="3">)", 7, 3},
      {R"(<svg data-x="a>b" width="5" height="4">)", 5, 4},
      {R"(<svg id='say "width=9"' viewBox="0, 0, 30 ,20">)", 30, 20},
      // Numbers as SVG writes them: no hexadecimal or infinity, nothing after a NUL, nothing after the fourth.
      {R"(<svg width="0x10" height="8" viewBox="0 0 4 2">)", 4, 2},
      {R"(<svg width="inf" height="8">)", 0, 0},
      {"<svg width=\"10\" height=\"2 \0<\" viewBox=\"0 0 1 2\">"sv, 1, 2},
      {R"(<svg viewBox="0 0 30 20 40">)", 0, 0},
      {R"(<svg width="+1.5e1px" height=" 2. ">)", 15, 2},
      {"not a picture", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    auto size = svgDeclaredSize(c.svg);
    if (c.w == 0) {
      EXPECT_FALSE(size.has_value()) << c.svg;
    } else {
      ASSERT_TRUE(size.has_value()) << c.svg;
      EXPECT_FLOAT_EQ(size->first, c.w) << c.svg;
      EXPECT_FLOAT_EQ(size->second, c.h) << c.svg;
    }
  }
}

TEST(PictureSize, APictureIsRasterisedAtTheSizeItIsDrawnKeepingItsShape) {
  struct Case {
    float natW, natH, wantW, wantH;
    int w, h;
  };
  const Case cases[] = {
      {1080, 2160, 540, 1080, 540, 1080},    // a tall background on a phone screen: not 2048 wide
      {2160, 1080, 1920, 1080, 2160, 1080},  // the wide one on a desktop screen: the height needs covering
      {1080, 2160, 1920, 1080, 1920, 3840},  // the tall one stretched over a wide screen covers its width
      {256, 256, 40, 40, 40, 40},
      {256, 256, 40.3f, 39.5f, 41, 41},       // a fraction of a pixel rounds up, so the box is covered
      {480, 170, 200, 50, 200, 71},           // a button drawn wider than its shape: its width decides
      {256, 256, 0, 0, 16, 16},               // a picture shrunk to nothing still gets a texture
      {1080, 2160, 5000, 10000, 2048, 4096},  // no texture beyond 4096 a side
  };
  for (const Case& c : cases) {
    auto [w, h] = rasterSize(c.natW, c.natH, c.wantW, c.wantH);
    EXPECT_EQ(w, c.w) << c.natW << "x" << c.natH << " into " << c.wantW << "x" << c.wantH;
    EXPECT_EQ(h, c.h) << c.natW << "x" << c.natH << " into " << c.wantW << "x" << c.wantH;
  }
}

// A software renderer on a surface, as screenshots use, with the drawer under test.
using DrawerFixture = test::DrawingFixture;

TEST_F(DrawerFixture, AFrameThatLooksTheSameIsNotDrawnAgain) {
  test::EngineHarness h;
  h.open("Game3D");
  h.frames(3);
  Engine& e = *h.engine;
  EXPECT_TRUE(drawer_->drawIfChanged(e));
  EXPECT_FALSE(drawer_->drawIfChanged(e));
  EXPECT_TRUE(drawer_->drawIfChanged(e, true)) << "a forced frame is drawn";
  EXPECT_FALSE(drawer_->drawIfChanged(e));

  GameObject* sprite = nullptr;
  for (GameObject* o : e.liveObjects())
    if (!BackendAccess::isUI(e, *o) && o->activeInHierarchy() && o->getComponent<SpriteRenderer>()) sprite = o;
  ASSERT_NE(sprite, nullptr);
  sprite->position.x += 0.5f;
  EXPECT_TRUE(drawer_->drawIfChanged(e)) << "a moved picture";
  EXPECT_FALSE(drawer_->drawIfChanged(e));
  sprite->getComponent<SpriteRenderer>()->color.a *= 0.5f;
  EXPECT_TRUE(drawer_->drawIfChanged(e)) << "a faded picture";

  e.screenWidth = 1000;
  EXPECT_TRUE(drawer_->drawIfChanged(e)) << "a new window size";
  EXPECT_FALSE(drawer_->drawIfChanged(e));
}

// The colour of the drawn screen at a pixel, as 0xRRGGBB.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
  Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  Uint8 r, g, b;
  SDL_GetRGB(p, s->format, &r, &g, &b);
  return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
}

TEST_F(DrawerFixture, AFadedBackdropStillLetsTheCameraColourThrough) {
  test::EngineHarness h;
  h.open("Game3D");
  h.frames(3);
  Engine& e = *h.engine;
  GameObject* backdrop = e.find("BoardBackground");
  ASSERT_NE(backdrop, nullptr);
  auto* sprite = backdrop->getComponent<SpriteRenderer>();
  Camera* cam = e.mainCamera();
  ASSERT_NE(cam, nullptr);
  cam->background = {1, 0, 0, 1};  // pure red, nowhere in the backdrop
  const int x = 5, y = 300;        // sky, with nothing drawn over it
  drawer_->draw(e);
  Uint32 solid = pixelAt(surface_, x, y);
  EXPECT_NE(solid, 0xFF0000u) << "the opaque backdrop hides the camera colour";
  sprite->color.a = 0.5f;
  drawer_->draw(e);
  Uint32 half = pixelAt(surface_, x, y);
  EXPECT_GT(half >> 16, solid >> 16) << "half faded: more red than the backdrop alone";
  EXPECT_NE(half, 0xFF0000u) << "half faded: still some of the backdrop";
  sprite->color.a = 0;
  drawer_->draw(e);
  EXPECT_EQ(pixelAt(surface_, x, y), 0xFF0000u) << "faded out: the camera colour alone";
  sprite->color.a = 1;
  drawer_->draw(e);
  EXPECT_EQ(pixelAt(surface_, x, y), solid) << "back to opaque";
}

TEST_F(DrawerFixture, PicturesAreHeldAtTheirDrawnSizeAndDroppedOnceUnused) {
  test::EngineHarness h;
  h.open("Start");
  h.frames(10);
  drawer_->draw(*h.engine);
  // The start screen's background alone was once rasterised at 2048x4096, four times the screen's pixels.
  std::size_t screen = 540u * 1080u;
  std::size_t start = drawer_->picturePixels();
  EXPECT_GT(start, screen / 2);
  EXPECT_LT(start, 2 * screen);
  // Drawing the same frame again rasterises nothing more.
  drawer_->draw(*h.engine);
  EXPECT_EQ(drawer_->picturePixels(), start);

  // Another screen for a few seconds of frames: what only the start screen drew is let go.
  test::EngineHarness other;
  other.open("Game3D");
  for (int i = 0; i < 150; ++i) drawer_->drawIfChanged(*other.engine);
  std::size_t game = drawer_->picturePixels();
  drawer_->draw(*other.engine);
  EXPECT_EQ(drawer_->picturePixels(), game);
  test::EngineHarness again;
  again.open("Game3D");
  for (int i = 0; i < 150; ++i) drawer_->drawIfChanged(*again.engine);
  EXPECT_EQ(drawer_->picturePixels(), game) << "the same screen keeps the same pictures, no more";
}

TEST_F(DrawerFixture, AQuickFirstFrameLeavesTheLargePicturesToTheNextFrame) {
  test::EngineHarness h(1080, 1080);
  h.open("Start");
  h.frames(3);
  Engine& e = *h.engine;
  Camera* cam = e.mainCamera();
  ASSERT_NE(cam, nullptr);
  cam->background = {1, 0, 0, 1};  // pure red, nowhere in the background
  const int x = 5, y = 1075;       // the bottom left corner: the background alone
  drawer_->setQuickFirstFrame(true);
  EXPECT_TRUE(drawer_->drawIfChanged(e));
  EXPECT_EQ(pixelAt(surface_, x, y), 0xFF0000u) << "the first frame shows the camera colour where the background goes";
  const std::size_t first = drawer_->picturePixels();
  EXPECT_GT(first, 0u) << "the small pictures are in the first frame";
  EXPECT_LT(first, 500'000u) << "no large one is";
  EXPECT_TRUE(drawer_->drawIfChanged(e)) << "the next frame differs: it adds the background";
  EXPECT_NE(pixelAt(surface_, x, y), 0xFF0000u);
  EXPECT_GT(drawer_->picturePixels(), first + 1'000'000u);
  EXPECT_FALSE(drawer_->drawIfChanged(e)) << "and then the screen stands still";
}

TEST_F(DrawerFixture, APictureReachingPastTheScreenIsDrawnUpToEveryEdgeAndInItsPlace) {
  test::EngineHarness h(1080, 1080);
  h.open("Game3D");
  h.frames(3);
  Engine& e = *h.engine;
  GameObject* backdrop = e.find("BoardBackground");
  ASSERT_NE(backdrop, nullptr);
  e.mainCamera()->background = {1, 0, 0, 1};  // pure red, nowhere in the backdrop
  drawer_->draw(e);
  // The backdrop covers the square screen with its tall picture, reaching past the top and the bottom.
  const int edges[][2] = {{0, 0}, {1079, 0}, {0, 1079}, {1079, 1079}, {540, 0}, {540, 1079}, {0, 540}, {1079, 540}};
  for (auto [x, y] : edges) EXPECT_NE(pixelAt(surface_, x, y), 0xFF0000u) << "uncovered at " << x << "," << y;

  // Moved 100 pixels to the left, further off the screen: what shows is the same picture, moved.
  for (GameObject* o : e.liveObjects())
    if (o != backdrop && !o->getComponent<Camera>()) o->setActive(false);
  drawer_->draw(e);
  std::vector<Uint32> still;
  for (int y = 0; y < 1080; y += 7)
    for (int x = 100; x < 1080; x += 7) still.push_back(pixelAt(surface_, x, y));
  const float x0 = backdrop->position.x;
  backdrop->position.x = x0 - 100 / BackendAccess::pixelsPerUnitAt(e, backdrop->position);
  drawer_->draw(e);
  int same = 0, n = 0;
  for (int y = 0; y < 1080; y += 7)
    for (int x = 100; x < 1080; x += 7) same += pixelAt(surface_, x - 100, y) == still[n++];
  EXPECT_GT(same, n * 999 / 1000) << same << " of " << n << " pixels where they were, 100 to the left";
  backdrop->position.x = x0;

  // Moved so that its right edge stands in the middle of the screen and its left part off the
  // screen. (No frame runs, so the backdrop does not fit itself back.)
  auto* sprite = backdrop->getComponent<SpriteRenderer>();
  backdrop->position.x = -sprite->size.x * backdrop->scale.x / 2;
  auto edge = e.worldToScreen({0, backdrop->position.y, backdrop->position.z});
  ASSERT_TRUE(edge.has_value());
  ASSERT_GT(edge->x, 100);
  ASSERT_LT(edge->x, 980);
  drawer_->draw(e);
  int ex = static_cast<int>(std::lround(edge->x)), ey = 540;  // the camera looks straight on: one edge x at every y
  EXPECT_NE(pixelAt(surface_, 0, ey), 0xFF0000u) << "the part left on the screen is drawn from the screen's edge";
  EXPECT_NE(pixelAt(surface_, ex - 3, ey), 0xFF0000u) << "drawn up to its own edge";
  EXPECT_EQ(pixelAt(surface_, ex + 3, ey), 0xFF0000u) << "and no further";
}

TEST_F(DrawerFixture, ALineIsLaidOverTheSceneFromALayerTheSizeOfItsBoxAndTheLayerIsLetGo) {
  test::EngineHarness h(1080, 1080);
  h.open("Game3D");
  h.frames(3);
  Engine& e = *h.engine;
  drawer_->draw(e);
  const std::vector<Uint8> before(static_cast<Uint8*>(surface_->pixels),
                                  static_cast<Uint8*>(surface_->pixels) + surface_->pitch * surface_->h);
  auto untouched = [&](int x, int y) {
    return std::memcmp(static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4,
                       before.data() + y * surface_->pitch + x * 4, 4) == 0;
  };
  // A half-transparent blue line across the screen's middle, running off its right side.
  Vec3 from{-0.5f, 0, 0}, to{50, 0, 0};
  GameObject& o = e.createObject("TestLine");
  auto& line = o.addComponent<LineRenderer>();
  line.points = {from, to};
  line.width = 0.5f;
  line.startColor = line.endColor = {0, 0, 1, 0.5f};
  line.sortingOrder = 100;
  drawer_->draw(e);
  auto a = e.worldToScreen(from);
  ASSERT_TRUE(a.has_value());
  int y = static_cast<int>(a->y);
  float halfWidth = line.width * BackendAccess::pixelsPerUnitAt(e, from) / 2;
  Uint32 onLine = pixelAt(surface_, 1070, y);
  EXPECT_GT(onLine & 0xFF, onLine >> 16) << "blue laid over the scene, up to the screen's edge";
  EXPECT_NE(onLine & 0xFF, 0xFFu) << "at half strength";
  EXPECT_TRUE(untouched(1070, y - static_cast<int>(halfWidth) - 4)) << "nothing above the line";
  EXPECT_TRUE(untouched(static_cast<int>(a->x - halfWidth) - 4, y)) << "nothing before its start";
  EXPECT_GT(drawer_->layerPixels(), 0u);
  EXPECT_LT(drawer_->layerPixels(), 1080u * 1080u / 4) << "the layer covers the line's box, not the screen";

  e.destroy(o.handle());
  for (int i = 0; i < 130; ++i) drawer_->drawIfChanged(e);
  EXPECT_EQ(drawer_->layerPixels(), 0u) << "no line for a while: the layer is let go";
}

// A window on SDL's software renderer keeps its pixels between frames, so a frame that changed in a small part
// is drawn only there: the tutorial hand moving, then a path dragged over the board (its line in a layer). Each
// such frame must look exactly as the same frame drawn whole.
TEST_F(DrawerFixture, AFrameDrawnOnlyWhereItChangedLooksAsTheWholeFrameDrawnAnew) {
  test::EngineHarness h(1080, 1080);
  h.open("Game3D");
  h.frames(3);
  Engine& e = *h.engine;
  ASSERT_NE(e.find("TutorialHand"), nullptr) << "level 1 shows the tutorial hand";
  drawer_->setPartialRedraw(true);
  drawer_->draw(e);
  const std::size_t bytes = static_cast<std::size_t>(surface_->pitch) * surface_->h;
  auto* pixels = static_cast<Uint8*>(surface_->pixels);
  int compared = 0;
  auto sameAsWhole = [&](const std::string& when) {
    const std::vector<Uint8> partly(pixels, pixels + bytes);
    drawer_->draw(e);  // the same frame, drawn whole over it
    int differing = 0;
    for (std::size_t at = 0; at < bytes; at += 4) differing += std::memcmp(pixels + at, partly.data() + at, 4) != 0;
    ++compared;
    EXPECT_EQ(differing, 0) << "pixels differing " << when;
  };
  for (int f = 0; f < 40; ++f) {
    h.frames(1);
    drawer_->drawIfChanged(e);
    if (f % 8 == 7) sameAsWhole("with the hand at frame " + std::to_string(f));
  }
  auto* gc = GameControl::control.get();
  ASSERT_NE(gc, nullptr);
  const std::vector<int> cells = solutionCells(gc->CurrentLevelData);
  const Grid grid = Grid::square(gc->Dimension);
  // A picture drawn scaled (a PNG at four times a cell) under the hand, which moves over a part of it.
  GameObject& spark = e.createObject("ScaledUnderTheHand");
  spark.position = grid.cellCenter(cells[0]);
  auto& sprite = spark.addComponent<SpriteRenderer>();
  sprite.sprite = "Spark";
  sprite.size = {4, 4};
  sprite.sortingOrder = -1;
  for (int f = 0; f < 24; ++f) {
    h.frames(1);
    drawer_->drawIfChanged(e);
    if (f % 8 == 7) sameAsWhole("with the hand over a scaled picture at frame " + std::to_string(f));
  }
  e.destroy(spark.handle());
  for (std::size_t k = 0; k < cells.size() && k < 4; ++k) {
    h.touchWorld(k == 0 ? TouchPhase::Began : TouchPhase::Moved, grid.cellCenter(cells[k]));
    drawer_->drawIfChanged(e);
    sameAsWhole("with the path through " + std::to_string(k + 1) + " cells");
  }
  EXPECT_EQ(compared, 12);
}

// Drawn in bands on several threads, a large picture comes out at the size and with the pixels of one drawn
// whole, but for a rare pixel a shade apart where an edge crosses the top of a band.
TEST(PictureBands, ALargePictureDrawnInBandsLooksAsItDoesDrawnWhole) {
  struct Case {
    const char* file;
    int w, h;
  };
  const Case cases[] = {{"ui/MenuBackgroundWide.svg", 2247, 1124},
                        {"ui/MenuBackground.svg", 562, 1124},
                        {"ui/TitleLogo.svg", 507, 325},
                        {"ui/TitleLogo.svg", 900, 900},
                        {"ui/Panel.svg", 300, 260}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string svg = test::readText(std::string(TROTTAWAY_SOURCE_DIR) + "/resources/art/" + c.file);
    ASSERT_FALSE(svg.empty());
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* whole = IMG_LoadSizedSVG_RW(rw, c.w, c.h);
    SDL_RWclose(rw);
    SDL_Surface* banded = rasteriseSvg(svg, c.w, c.h);
    ASSERT_TRUE(whole && banded);
    ASSERT_EQ(banded->w, whole->w);
    ASSERT_EQ(banded->h, whole->h);
    ASSERT_EQ(banded->format->format, whole->format->format);
    long apart = 0;
    int most = 0;
    for (int y = 0; y < whole->h; ++y) {
      const Uint8* a = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch;
      const Uint8* b = static_cast<const Uint8*>(banded->pixels) + y * banded->pitch;
      for (int x = 0; x < whole->w * 4; ++x) {
        int d = std::abs(a[x] - b[x]);
        apart += d > 0;
        most = std::max(most, d);
      }
    }
    EXPECT_LE(most, 16) << "a pixel a shade apart at most";
    EXPECT_LT(apart, static_cast<long>(whole->w) * whole->h * 4 / 1000) << apart << " values apart";
    SDL_FreeSurface(whole);
    SDL_FreeSurface(banded);
  }
}

// The large pictures are drawn by librsvg where it is installed: at the size SDL_image gives, looking alike (as
// sharp: edges land within a shade or two of the same pixels), and with straight, not premultiplied, alpha.
TEST(PictureBands, LibrsvgDrawsALargePictureAtTheSameSizeAndLookingAlike) {
  const char* see = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
                    R"(<rect width="100" height="50" fill="#ff0000" fill-opacity="0.5"/></svg>)";
  SDL_Surface* half = rasteriseSvgFast(see, 200, 100);
  if (!half) GTEST_SKIP() << "librsvg is not installed";
  ASSERT_EQ(half->w, 200);
  ASSERT_EQ(half->h, 100);
  Uint8 r, g, b, a;
  SDL_GetRGBA(static_cast<const Uint32*>(half->pixels)[50 * (half->pitch / 4) + 100], half->format, &r, &g, &b, &a);
  EXPECT_EQ(r, 255) << "straight alpha: the colour is not darkened by its alpha";
  EXPECT_EQ(g, 0);
  EXPECT_NEAR(a, 128, 1);
  SDL_FreeSurface(half);

  struct Case {
    const char* file;
    int w, h;
  };
  const Case cases[] = {{"ui/MenuBackgroundWide.svg", 2247, 1124},
                        {"ui/MenuBackground.svg", 562, 1124},
                        {"ui/TitleLogo.svg", 900, 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string svg = test::readText(std::string(TROTTAWAY_SOURCE_DIR) + "/resources/art/" + c.file);
    SDL_Surface* before = rasteriseSvg(svg, c.w, c.h);
    SDL_Surface* now = rasteriseSvgFast(svg, c.w, c.h);
    ASSERT_TRUE(before && now);
    ASSERT_EQ(now->w, before->w);
    ASSERT_EQ(now->h, before->h);
    long apart = 0, total = 0;
    for (int y = 0; y < now->h; ++y)
      for (int x = 0; x < now->w; ++x) {
        Uint8 c1[4], c2[4];
        SDL_GetRGBA(static_cast<const Uint32*>(before->pixels)[y * (before->pitch / 4) + x], before->format, &c1[0],
                    &c1[1], &c1[2], &c1[3]);
        SDL_GetRGBA(static_cast<const Uint32*>(now->pixels)[y * (now->pitch / 4) + x], now->format, &c2[0], &c2[1],
                    &c2[2], &c2[3]);
        int most = 0;
        for (int k = 0; k < 4; ++k) most = std::max(most, std::abs(c1[k] - c2[k]));
        apart += most > 48;
        ++total;
      }
    EXPECT_LT(apart, total / 100) << apart << " of " << total << " pixels look different";
    SDL_FreeSurface(before);
    SDL_FreeSurface(now);
  }
}

// A line that turns a right angle has a round join and round ends: the round shape covers what a cut-off line
// leaves bare, and leaves bare the corners that a mitred join or a square end would cover.
TEST_F(DrawerFixture, ALineHasRoundJoinsAndRoundEnds) {
  test::EngineHarness h(1080, 1080);
  h.open("Game3D");
  h.frames(3);
  Engine& e = *h.engine;
  for (GameObject* o : e.liveObjects())
    if (!o->getComponent<Camera>()) o->setActive(false);
  e.mainCamera()->background = {0, 0, 0, 1};
  // From the left to a corner, then down: opaque white, wide enough to measure.
  const Vec3 start{-3, 1, 0}, corner{0, 1, 0}, end{0, -2, 0};
  GameObject& o = e.createObject("TestLine");
  auto& line = o.addComponent<LineRenderer>();
  line.points = {start, corner, end};
  line.width = 1;
  line.startColor = line.endColor = {1, 1, 1, 1};
  drawer_->draw(e);
  const float r = line.width * BackendAccess::pixelsPerUnitAt(e, corner) / 2;
  ASSERT_GT(r, 20);
  auto lit = [&](Vec3 at, float dx, float dy) {
    Vec2 p = *e.worldToScreen(at);
    return (pixelAt(surface_, static_cast<int>(std::lround(p.x + dx * r)),
                    static_cast<int>(std::lround(p.y + dy * r))) &
            0xFF) > 0x80;
  };
  // The corner turns from the left to downwards: its outside lies up and to the right.
  EXPECT_TRUE(lit(corner, 0.6f, -0.6f)) << "inside the round join";
  EXPECT_FALSE(lit(corner, 0.85f, -0.85f)) << "where a mitred join would reach";
  EXPECT_TRUE(lit(start, -0.8f, 0)) << "the start's round end";
  EXPECT_FALSE(lit(start, -0.8f, 0.8f)) << "the corner of a square end";
  EXPECT_TRUE(lit(end, 0, 0.8f)) << "the end's round end";
  EXPECT_FALSE(lit(end, 0.8f, 0.8f)) << "the corner of a square end";
  EXPECT_TRUE(lit(corner, -1.5f, 0)) << "the line itself";
}

// The path runs under the children: it shows on their seats between them, and their faces stay as they were.
TEST_F(DrawerFixture, ThePathIsDrawnUnderTheChildrensFaces) {
  test::EngineHarness h(1080, 1080);
  h.open("Game3D", [](Settings& s) {
    s.SelectedPack = 3;
    s.SelectedLevel = 1;
  });
  h.frames(60);  // the board's entrance markers have gone
  Engine& e = *h.engine;
  const std::string level = test::packLine(3, 1);
  const int n = boardDimension(level);
  const auto cells = solutionCells(level.substr(0, static_cast<std::size_t>(n) * n));
  drawer_->draw(e);
  const std::vector<Uint8> before(static_cast<Uint8*>(surface_->pixels),
                                  static_cast<Uint8*>(surface_->pixels) + surface_->pitch * surface_->h);
  auto changed = [&](Vec3 at) {
    Vec2 p = *e.worldToScreen(at);
    const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
    return std::memcmp(static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4,
                       before.data() + y * surface_->pitch + x * 4, 4) != 0;
  };
  for (int i = 0; i < 3; ++i)
    h.touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(n).cellCenter(cells[i]));
  h.touchWorld(TouchPhase::Ended, Grid::square(n).cellCenter(cells[2]));
  h.frames(60);  // the markers of the drag have gone too
  ASSERT_EQ(GameControl::control->board().path.size(), 3u);
  drawer_->draw(e);
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Vec3 a = Grid::square(n).cellCenter(cells[i - 1]), b = Grid::square(n).cellCenter(cells[i]);
    EXPECT_TRUE(changed((a + b) * 0.5f)) << "the path shows between two children";
    // The face: a little above the cell's centre (the head sits high in its portrait).
    EXPECT_FALSE(changed(b + Vec3{0, 0.08f, 0})) << "a child's face is drawn over the path";
  }
}

TEST_F(DrawerFixture, KeptPicturesDrawTheSameAndABadOneIsMadeAgain) {
  namespace fs = std::filesystem;
  test::TempDir kept;
  test::EngineHarness h(1080, 1080);
  h.open("Game3D");
  h.frames(3);
  auto shot = [&] {
    drawer_->draw(*h.engine);
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels);
    return std::vector<Uint8>(p, p + surface_->pitch * surface_->h);
  };
  auto keptFiles = [&] {
    std::vector<fs::path> files;
    for (auto& f : fs::directory_iterator(kept.path())) files.push_back(f.path());
    return files;
  };
  std::vector<Uint8> plain = shot();

  drawer_ = std::make_unique<SceneDrawer>(renderer_);
  drawer_->setPictureFolder(kept.path());
  EXPECT_EQ(shot(), plain) << "rasterised and kept";
  drawer_->waitForKeptPictures();
  auto files = keptFiles();
  ASSERT_FALSE(files.empty()) << "the backdrop is large enough to keep";

  drawer_ = std::make_unique<SceneDrawer>(renderer_);
  drawer_->setPictureFolder(kept.path());
  EXPECT_EQ(shot(), plain) << "read back from the folder";

  // What is drawn is what the folder holds: paint over the kept rows and the screen shows it.
  std::vector<std::string> saved;
  for (auto& f : files) {
    saved.push_back(test::readText(f));
    std::string painted = saved.back();
    std::fill(painted.end() - static_cast<long>(painted.size() / 2), painted.end(), '\x40');
    test::writeText(f, painted);
  }
  drawer_ = std::make_unique<SceneDrawer>(renderer_);
  drawer_->setPictureFolder(kept.path());
  EXPECT_NE(shot(), plain);
  for (std::size_t i = 0; i < files.size(); ++i) test::writeText(files[i], saved[i]);

  // Cut short, or not a kept picture at all: ignored, rasterised again and written whole.
  for (const char* damage : {"truncate", "garbage"}) {
    for (auto& f : files) {
      auto size = fs::file_size(f);
      if (std::strcmp(damage, "truncate") == 0) fs::resize_file(f, size / 2);
      else test::writeText(f, "not a picture");
    }
    drawer_ = std::make_unique<SceneDrawer>(renderer_);
    drawer_->setPictureFolder(kept.path());
    EXPECT_EQ(shot(), plain) << damage;
    drawer_->waitForKeptPictures();
    for (auto& f : keptFiles()) EXPECT_GT(fs::file_size(f), 1000u) << damage << " " << f;
  }
}

// Every picture a start rasterises is kept, and the next start reads them all back: none is made or written
// again, the title logo included (its raster comes out a pixel wider than asked at this size).
TEST(WindowRenderer, ASecondStartRewritesNoKeptPicture) {
  namespace fs = std::filesystem;
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir d;
  const std::string cmd = "XDG_CACHE_HOME=" + test::quoteArg(d.path() + "/cache") + " " +
                          test::windowCommand("1920x1080",
                                              "--size 1920x1080 --ads off --seed 1 --frames 3 --data-dir " +
                                                  test::quoteArg(d.path() + "/data"));
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const fs::path folder = fs::path(d.path()) / "cache" / "trottaway" / "pictures";
  // Every kept picture is marked with a time long past: a rewritten one would carry a new one.
  const auto marked = fs::file_time_type::clock::now() - std::chrono::hours(24);
  std::vector<fs::path> first;
  for (auto& f : fs::directory_iterator(folder)) {
    first.push_back(f.path());
    fs::last_write_time(f.path(), marked);
  }
  ASSERT_GE(first.size(), 2u) << "the backdrop and the title logo are kept";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<fs::path> second;
  for (auto& f : fs::directory_iterator(folder)) {
    second.push_back(f.path());
    EXPECT_EQ(fs::last_write_time(f.path()), marked) << f.path().filename() << " was written again";
  }
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(second, first) << "no picture is added or dropped";
}

TEST(WindowRenderer, WithoutDirectRenderingTheWindowDrawsInSoftwareAsOpenGlWould) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string note = "Drawing with SDL's software renderer";
  test::TempDir d;
  SDL_Surface* shots[2] = {nullptr, nullptr};
  for (bool openGl : {false, true}) {
    std::string dir = d.path() + (openGl ? "/gl" : "/sw");
    std::string cmd = test::windowCommand("600x1200",
                                          "--size 540x1080 --ads off --seed 1 --scene Game3D --frames 30 --data-dir " +
                                              test::quoteArg(dir) + " --log " + test::quoteArg(dir + ".log") +
                                              " --screenshot " + test::quoteArg(dir + ".png"),
                                          openGl);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    bool software = test::readText(dir + ".log").find(note) != std::string::npos;
    EXPECT_EQ(software, !openGl) << (openGl ? "OpenGL asked for by SDL_RENDER_DRIVER" : "a virtual display");
    shots[openGl] = IMG_Load((dir + ".png").c_str());
    ASSERT_NE(shots[openGl], nullptr) << SDL_GetError();
  }
  // The same screen from both renderers: a few pixels may differ in rounding at the pictures' edges.
  SDL_Surface* a = SDL_ConvertSurfaceFormat(shots[0], SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(shots[1], SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  long differ = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      Uint32 p = pixelAt(a, x, y), q = pixelAt(b, x, y);
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 32) {
          ++differ;
          break;
        }
    }
  EXPECT_LT(differ, static_cast<long>(a->w) * a->h / 50) << differ << " pixels differ";
  for (SDL_Surface* s : {a, b, shots[0], shots[1]}) SDL_FreeSurface(s);
}

}  // namespace
}  // namespace tw
