// The browser's frame loop over stepFrame, which sleeps while nothing moves; the browser's Back as the game's
// back key; and the scene dump the browser tests read.
#include "platform/web/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/frame_runner.h"

namespace tw {

namespace {

// What the page runs: it lives until the page closes, since the browser calls back into it every frame.
struct BrowserRun {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Backend> backend;
  FrameLoop loop;
  std::function<void()> afterFrame;
  bool shown = false;
  std::string dump;  // the last scene dump handed to the page
};

BrowserRun* theRun = nullptr;

void stepOnce(void* arg) {
  auto* run = static_cast<BrowserRun*>(arg);
  if (!stepFrame(*run->engine, run->loop)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (!run->shown) {
    run->shown = true;
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (run->afterFrame) run->afterFrame();
  if (run->engine->sceneName() == "Start") EM_ASM({ Module.twOnStartScreen(); });
  // Nothing moves and no timer is due: no more animation frames until an input event, a resize or the timer
  // (wake.js) wakes the loop, as the desktop window waits for its next event.
  FrameLoop still = run->loop;
  still.waitWhenStill = true;
  if (const double seconds = secondsStill(*run->engine, still); seconds > 0) {
    emscripten_pause_main_loop();
    EM_ASM({ Module.twSleep($0); }, seconds);
  }
}

}  // namespace

void runInBrowser(std::unique_ptr<Engine> engine, std::unique_ptr<Backend> backend, std::function<void()> afterFrame) {
  auto* run = new BrowserRun{std::move(engine), std::move(backend), {}, std::move(afterFrame), false, {}};
  run->loop.backend = run->backend.get();
  run->loop.fixedStep = false;
  theRun = run;
  // The browser's Back (wake.js turns it into the back key) leaves the page when nothing in the game took it.
  run->engine->backKeyDone = [](bool taken) { EM_ASM({ Module.twBackDone($0); }, taken ? 1 : 0); };
  // 0 frames a second: the browser's own animation frames, at the display's rate.
  emscripten_set_main_loop_arg(stepOnce, run, 0, 0);
  // The first frame is drawn now rather than at the next animation frame: it reaches the screen with the
  // browser's next frame instead of one after.
  stepOnce(run);
}

}  // namespace tw

// The live scene as JSON, as `trottaway --dump` writes it; the browser tests find widgets and cells with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tw_web_dump() {
  if (!tw::theRun) return "{}";
  tw::theRun->dump = tw::BackendAccess::dumpScene(*tw::theRun->engine).dump();
  return tw::theRun->dump.c_str();
}

// Resumes the animation frames after a sleep (wake.js calls it on input, resize or the timer).
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_wake() {
  if (tw::theRun) emscripten_resume_main_loop();
}

// The browser's Back: the same key event a phone's back button gives SDL, read by the backend as the desktop's
// Escape is.
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_back() {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    event.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&event);
  }
  tw_web_wake();
}
