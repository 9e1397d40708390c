// The data folder's write-back to IndexedDB, and its problems in the game's log.
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/engine.h"

// Module.twStorageProblem as a string the caller frees.
EM_JS(char*, twStorageProblemText, (), { return allocateUTF8(Module.twStorageProblem || ""); });

namespace tw {

namespace {

Engine* logTo = nullptr;  // the engine whose log hears of write-backs that failed

// Why storage.js could not open the data folder's storage, or empty when it did.
std::string storageProblem() {
  char* text = twStorageProblemText();
  std::string problem = text ? text : "";
  std::free(text);
  return problem;
}

}  // namespace

void useBrowserStorage(Engine& engine) {
  logTo = &engine;
  const std::string problem = storageProblem();
  if (!problem.empty()) engine.log.write("Browser storage unavailable (" + problem + "): progress lasts only while the page is open");
  engine.dataSaved = [&engine, problem] {
    if (!problem.empty()) {
      engine.log.write("Save not kept: browser storage unavailable (" + problem + ")");
      return;
    }
    EM_ASM({ Module.twPersist(); });
  };
}

}  // namespace tw

// storage.js reports a write-back that failed, with the browser's reason.
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_save_not_kept(const char* why) {
  if (tw::logTo) tw::logTo->log.write(std::string("Save not kept in browser storage: ") + (why ? why : "unknown"));
}
