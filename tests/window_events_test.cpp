// The play screen in a real SDL window on a virtual display, fed with SDL's own mouse and touch events: the
// events go through the window backend's event loop exactly as a player's would.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli_helpers.h"
#include "harness.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace tw {
namespace {

// An Xvfb server of its own for one test: its display number comes back on a pipe once it takes clients.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "600x1200x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char buf[16] = {};
    const ssize_t n = pid_ > 0 ? ::read(fds[0], buf, sizeof buf - 1) : -1;
    ::close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n' ? 1 : 0)));
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The play screen of pack 1 in a 540x1080 window; frames step through the window backend, so only what SDL
// delivers reaches the screen.
class SdlWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    h_ = std::make_unique<test::EngineHarness>();
    // Servers of other tests start and stop beside this one: a display lost to such a race is started again.
    std::string failure = "Xvfb did not start";
    for (int attempt = 0; attempt < 3 && !backend_; ++attempt) {
      display_ = std::make_unique<VirtualDisplay>();
      if (display_->name().empty()) continue;
      ::setenv("DISPLAY", display_->name().c_str(), 1);
      try {
        backend_ = makeSdlBackend(*h_->engine);
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
    ASSERT_TRUE(backend_) << failure;
  }
  void TearDown() override {
    h_.reset();
    backend_.reset();
    display_.reset();
  }

  void openLevel(int level) {
    h_->open("Game3D", [&](Settings& s) {
      s.SelectedPack = 1;
      s.SelectedLevel = level;
    });
    frames(30);
  }
  // Pushes `events` into SDL's queue, then steps one frame: the backend reads them as it reads a player's.
  void frame(std::vector<SDL_Event> events = {}) {
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    FrameLoop loop;
    loop.backend = backend_.get();
    ASSERT_TRUE(stepFrame(*h_->engine, loop));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  static SDL_Event mouseButton(bool down, Vec2 p) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    return e;
  }
  static SDL_Event mouseMotion(Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<int>(p.x);
    e.motion.y = static_cast<int>(p.y);
    return e;
  }
  // Touch events carry the point as a fraction of the window.
  static SDL_Event finger(Uint32 type, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 0;
    e.tfinger.x = p.x / 540.0f;
    e.tfinger.y = p.y / 1080.0f;
    e.tfinger.pressure = 1;
    return e;
  }

  // The pixels of the level's solution cells, from the bus on: 90 pixels a world unit, origin at the centre.
  static std::vector<Vec2> solutionPixels(int level) {
    const std::string line = test::packLine(1, level);
    const int n = boardDimension(line);
    std::vector<Vec2> out;
    for (int cell : solutionCells(line.substr(0, static_cast<std::size_t>(n * n)))) {
      const Vec3 w = Grid::square(n).cellCenter(cell);
      out.push_back({270 + w.x * 90, 540 - w.y * 90});
    }
    return out;
  }
  std::vector<int32_t>& practice() { return h_->settings().LevelDataPractice; }

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<test::EngineHarness> h_;
  std::unique_ptr<Backend> backend_;
};

TEST_F(SdlWindowFixture, AMouseDragThroughTheWindowSolvesLevelOne) {
  openLevel(1);
  const std::vector<Vec2> path = solutionPixels(1);
  frame({mouseButton(true, path.front())});
  for (Vec2 p : path) frame({mouseMotion(p)});
  frame({mouseButton(false, path.back())});
  frames(10);
  EXPECT_EQ(practice()[0], 1);
  EXPECT_EQ(practice()[1], 0);
}

TEST_F(SdlWindowFixture, ATouchDragThroughTheWindowSolvesLevelOne) {
  openLevel(1);
  const std::vector<Vec2> path = solutionPixels(1);
  frame({finger(SDL_FINGERDOWN, path.front())});
  for (Vec2 p : path) frame({finger(SDL_FINGERMOTION, p)});
  frame({finger(SDL_FINGERUP, path.back())});
  frames(10);
  EXPECT_EQ(practice()[0], 1);
  EXPECT_EQ(practice()[1], 0);
}

// A finger may land beside the board and slide onto the bus: the line begins there. A mouse press beside the
// board begins nothing, and the same slide leaves the level unsolved.
TEST_F(SdlWindowFixture, ATouchBegunBesideTheBoardTakesTheBusWhenItSlidesOntoIt) {
  openLevel(1);
  const std::vector<Vec2> path = solutionPixels(1);
  const Vec2 beside{path.front().x + 135, path.front().y};  // right of the bus, past the board's last column
  frame({finger(SDL_FINGERDOWN, beside)});
  for (Vec2 p : path) frame({finger(SDL_FINGERMOTION, p)});
  frame({finger(SDL_FINGERUP, path.back())});
  frames(10);
  EXPECT_EQ(practice()[0], 1);
}

TEST_F(SdlWindowFixture, AMousePressBesideTheBoardBeginsNoLine) {
  openLevel(1);
  const std::vector<Vec2> path = solutionPixels(1);
  const Vec2 beside{path.front().x + 135, path.front().y};
  frame({mouseButton(true, beside)});
  for (Vec2 p : path) frame({mouseMotion(p)});
  frame({mouseButton(false, path.back())});
  frames(10);
  EXPECT_EQ(practice()[0], 0);
}

}  // namespace
}  // namespace tw
