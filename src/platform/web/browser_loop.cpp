// The browser's frame loop over stepFrame, and the scene dump the browser tests read.
#include "platform/web/browser_loop.h"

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
  std::function<bool()> ready;
  bool shown = false;
  std::string dump;  // the last scene dump handed to the page
};

BrowserRun* theRun = nullptr;

void stepOnce(void* arg) {
  auto* run = static_cast<BrowserRun*>(arg);
  if (run->ready) {
    if (!run->ready()) return;
    run->ready = nullptr;
  }
  if (!stepFrame(*run->engine, run->loop)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (!run->shown) {
    run->shown = true;
    EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
  }
}

}  // namespace

void runInBrowser(std::unique_ptr<Engine> engine, std::unique_ptr<Backend> backend, std::function<bool()> ready) {
  auto* run = new BrowserRun{std::move(engine), std::move(backend), {}, std::move(ready), false, {}};
  run->loop.backend = run->backend.get();
  run->loop.fixedStep = false;
  theRun = run;
  // 0 frames a second: the browser's own animation frames, at the display's rate.
  emscripten_set_main_loop_arg(stepOnce, run, 0, 0);
}

}  // namespace tw

// The live scene as JSON, as `trottaway --dump` writes it; the browser tests find widgets and cells with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tw_web_dump() {
  if (!tw::theRun) return "{}";
  tw::theRun->dump = tw::BackendAccess::dumpScene(*tw::theRun->engine).dump();
  return tw::theRun->dump.c_str();
}
