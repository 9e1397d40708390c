// Entry point of the browser build: the game on the page's canvas, from scene "Start", its data folder in the
// browser's storage, the title pictures of the player's language fetched beside it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/web/browser_fetch.h"
#include "platform/web/browser_loop.h"
#include "platform/web/browser_pictures.h"
#include "platform/web/browser_storage.h"
#include "rules/files.h"
#include "rules/save_record.h"
#include "rules/wording.h"
#include "scenes/scenes.h"
#include "settings/settings.h"
#include "settings/made_levels.h"

namespace {

// The build packs the names of the title pictures it serves in titles/ here, one a line.
constexpr const char* kTitleList = "/web/titles.txt";

// The served title pictures that the wording table names in `language` (each version names its own).
std::vector<std::string> titlePictures(Language language) {
  std::set<std::string> served;
  if (auto list = tw::readWholeFile(kTitleList).text) {
    std::istringstream lines(*list);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) served.insert(line);
  }
  std::vector<std::string> wanted;
  for (int row = 0; row < kWordingRows; ++row) {
    const std::string file = wording(language, row) + ".png";
    if (served.count(file)) wanted.push_back(file);
  }
  return wanted;
}

// Another tab's save, stored over `base`, merged into this page's progress as two desktop instances merge.
void mergeOtherTab(tw::Engine& engine, const std::vector<std::uint8_t>& stored, const std::vector<std::uint8_t>& base) {
  tw::Settings* settings = tw::Settings::control.get();
  if (!settings) return;
  SaveDecodeResult theirs = decodeSave(stored);
  if (!theirs.record) {
    engine.log.write("Stored save unreadable (" + theirs.error + "); this page's progress replaces it");
    return;
  }
  SaveDecodeResult known = decodeSave(base);
  settings->mergeSaved(*theirs.record, known.record ? *known.record : defaultSaveData());
  engine.log.write("Save merged with progress saved in another tab");
}

// Fetches the title pictures of the language the game shows, the first time it shows it: the saved choice at
// start, then each language the player chooses. Each language's go to a folder of their own.
void fetchTitlesShown(tw::Engine& engine) {
  static std::set<Language> fetched;
  const Language language = languageFromLocale(engine.systemLanguage);
  if (!fetched.insert(language).second) return;
  tw::fetchResourceFolder(engine, "titles/", "/titles/" + std::to_string(static_cast<int>(language)),
                          titlePictures(language));
}

// True once the player has completed any level: progress then worth asking the browser to keep.
bool completedAny() {
  tw::Settings* settings = tw::Settings::control.get();
  if (!settings) return false;
  for (int pack = 1; pack <= tw::kPackCount; ++pack)
    if (const auto* progress = settings->progressOf(pack))
      for (int32_t level : *progress)
        if (level == 1) return true;
  return false;
}

tw::Engine* theEngine = nullptr;  // the game's engine, which the page's calls below read from

}  // namespace

// The levels of the day of `days` dates from `first` (YYYY-MM-DD), one a line as `tool daily-level --days`
// prints them, so the browser tests can hold them to the desktop's; an "error: ..." line for a bad date.
// Exported by name in web.cmake; `used` keeps it through the linker as EMSCRIPTEN_KEEPALIVE would.
extern "C" __attribute__((used)) const char* tw_web_daily_levels(const char* first, int days) {
  static std::string text;
  text.clear();
  const auto date = tw::parseIsoDate(first ? first : "");
  if (const auto* problem = std::get_if<std::string>(&date)) return (text = "error: " + *problem).c_str();
  if (!theEngine) return (text = "error: the game has not started").c_str();
  const std::int64_t day = tw::daysSinceEpoch(std::get<tw::CalendarDate>(date));
  for (int i = 0; i < days; ++i) {
    const std::optional<std::string> level = tw::MadeLevels::of(*theEngine)
                                                 .text(tw::dailyChoice(tw::dateFromDays(day + i)));
    text += level ? *level : "error: no level";
    text += "\n";
  }
  return text.c_str();
}

int main() {
  auto engine = std::make_unique<tw::Engine>();
  // The browser's language, which emscripten hands the program as LANG.
  engine->systemLanguage = localeFromEnvironment();
  engine->dataPath = tw::kBrowserDataFolder;
  engine->random.setSeed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine->options["ads"] = "sim";
  // A first visit's defaults are written after the first frame, which does not need them.
  engine->options["first-save"] = "later";
  engine->resources.addFolderUnchecked(tw::shippedResourceFolder());
  tw::registerGameScenes(*engine);
  tw::useBrowserStorage(
      *engine, [e = engine.get()](const auto& stored, const auto& base) { mergeOtherTab(*e, stored, base); },
      completedAny);

  // The backgrounds, title logo and panel, which the page loads: the browser draws them far faster than
  // SDL_image, straight into their textures. Frames leave each out until the page has it.
  std::unique_ptr<tw::Backend> backend = tw::makeSdlBackend(*engine, tw::rasteriseInBrowser,
                                                            tw::pictureTextureInBrowser, tw::pictureArrivingInBrowser);
  tw::createPersistentObjects(*engine);
  engine->awakePending();
  engine->openScene("Start");
  theEngine = engine.get();
  // After the first frame, which needs neither: a first visit's defaults saved, and the title pictures of the
  // language shown (the saved choice, if any) fetched; after each later frame, those of a language chosen.
  tw::runInBrowser(std::move(engine), std::move(backend), [] {
    if (tw::Settings* settings = tw::Settings::control.get()) settings->saveIfNeverSaved();
    fetchTitlesShown(*theEngine);
  });
  return 0;
}
