// The data folder's write-back to IndexedDB, the merge with other tabs' saves, and their problems in the
// game's log.
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/engine.h"
#include "rules/wording.h"

// Module.twStorageProblem as a string the caller frees.
EM_JS(char*, twStorageProblemText, (), { return allocateUTF8(Module.twStorageProblem || ""); });

namespace tw {

namespace {

Engine* logTo = nullptr;  // the engine whose log hears of write-backs that failed
MergeStored mergeStored;
bool merging = false;  // a save made by the merge is already inside a write-back

// Why storage.js could not open the data folder's storage, or empty when it did.
std::string storageProblem() {
  char* text = twStorageProblemText();
  std::string problem = text ? text : "";
  std::free(text);
  return problem;
}

}  // namespace

void useBrowserStorage(Engine& engine, MergeStored merge, std::function<bool()> worthKeeping) {
  logTo = &engine;
  mergeStored = std::move(merge);
  const std::string problem = storageProblem();
  if (!problem.empty()) {
    engine.log.write("Browser storage unavailable (" + problem + "): progress lasts only while the page is open");
    EM_ASM({
      if (Module.twProgressNotKept) Module.twProgressNotKept();
    });
  }
  engine.dataSaved = [&engine, problem, worthKeeping = std::move(worthKeeping), asked = false]() mutable {
    if (!problem.empty()) {
      engine.log.write("Save not kept: browser storage unavailable (" + problem + ")");
      return;
    }
    if (!merging) EM_ASM({ Module.twPersist(); });
    if (!asked && worthKeeping && worthKeeping()) {
      asked = true;
      EM_ASM({ Module.twAskToKeep(); });
    }
  };
}

}  // namespace tw

// storage.js reports a write-back that failed, with the browser's reason.
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_save_not_kept(const char* why) {
  if (tw::logTo) tw::logTo->log.write(std::string("Save not kept in browser storage: ") + (why ? why : "unknown"));
  EM_ASM({
    if (Module.twProgressNotKept) Module.twProgressNotKept();
  });
}

// storage.js found the stored save changed by another tab since this page last read or wrote it.
extern "C" EMSCRIPTEN_KEEPALIVE void tw_web_merge_stored(const std::uint8_t* stored, int storedBytes,
                                                         const std::uint8_t* base, int baseBytes) {
  if (!tw::mergeStored) return;
  tw::merging = true;
  tw::mergeStored(std::vector<std::uint8_t>(stored, stored + storedBytes),
                  std::vector<std::uint8_t>(base, base + baseBytes));
  tw::merging = false;
}

// The notice that progress is not kept, in the player's language, for the page to show (storage.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tw_web_progress_not_kept() {
  static std::string text;
  text = progressNotKeptWording(languageFromLocale(tw::logTo ? tw::logTo->systemLanguage : ""));
  return text.c_str();
}
