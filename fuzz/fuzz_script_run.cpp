// Input scripts run against a scene of the headless engine, the commands' names and arguments as they run.
// A command naming an operation, object or text field the scene does not have, or a dump that cannot be
// written, stops the script with an error naming its line; every other command runs, whatever its argument.
// Input: the scene's name on the first line (a name that is no such scene picks one by its length), then the
// script. Its first 60 frames run; a dump goes to a scratch folder when it names a plain file, and into a
// folder that does not exist otherwise.

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_engine.h"
#include "fuzz_support.h"
#include "platform/engine.h"
#include "platform/frame_runner.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/input_script.h"
#include "settings/settings.h"

namespace {

constexpr long kFrames = 60;
constexpr std::array<std::string_view, 6> kBatchScenes = {
    "AutoTransferRawToLevel",   "AutoTransferRawToLevel_ChangeFixed",
    "AutoCreatePipeLineLevels", "GenBestMoveData",
    "AutoGenerateLevel",        "ModifyLevels"};

struct Game {
  std::string dataDir = fuzz::makeTemp("fuzz-run-data-XXXXXX");
  std::string dumpDir = fuzz::makeTemp("fuzz-run-dumps-XXXXXX");
  tw::Engine engine;
  std::unique_ptr<tw::Backend> backend = tw::makeHeadlessBackend({});
  std::vector<std::string> scenes;

  Game() {
    fuzz::startEngine(engine, dataDir);
    // The screens a person drives; the batch scenes, which run their whole batch once opened, are the tools'
    // and the batch readers' to test.
    for (const std::string& name : engine.sceneNames())
      if (std::find(kBatchScenes.begin(), kBatchScenes.end(), name) == kBatchScenes.end()) scenes.push_back(name);
  }
};

bool plainName(const std::string& name) {
  return !name.empty() && name.size() < 64 && name[0] != '.' &&
         name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
             std::string::npos;
}

const tw::ScriptCommand* commandAt(const std::vector<tw::ScriptCommand>& commands, int line) {
  for (const tw::ScriptCommand& c : commands)
    if (c.line == line) return &c;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game& game = *new Game;
  tw::Engine& engine = game.engine;
  std::string_view in = fuzz::text(data, size);
  const std::size_t end = std::min(in.find('\n'), in.size());
  std::string scene(in.substr(0, end));
  if (std::find(game.scenes.begin(), game.scenes.end(), scene) == game.scenes.end())
    scene = game.scenes[scene.size() % game.scenes.size()];
  in.remove_prefix(std::min(end + 1, in.size()));
  auto parsed = tw::parseInputScript(std::string(in));
  auto* script = std::get_if<std::vector<tw::ScriptCommand>>(&parsed);
  if (!script) return 0;

  // The script's frames count from the scene's first frame; dumps write only where they are meant to.
  const long first = engine.frameCount;
  std::vector<tw::ScriptCommand> commands;
  std::vector<int> unwritable;  // lines of dumps that must fail
  for (tw::ScriptCommand c : *script) {
    if (c.frame >= kFrames) break;
    if (c.kind == tw::ScriptCommand::Kind::Dump) {
      const bool plain = plainName(c.name);
      if (!plain) unwritable.push_back(c.line);
      c.name = game.dumpDir + (plain ? "/" : "/no-such-folder/") + (plain ? c.name : "scene.json");
    }
    c.frame += first;
    commands.push_back(std::move(c));
  }

  std::error_code ec;
  for (const char* dir : {game.dataDir.c_str(), game.dumpDir.c_str()})
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  tw::Settings& settings = *tw::Settings::control;
  settings.SelectedPack = settings.SelectedLevel = 1;
  settings.PipeLevel = 0;
  engine.random.setSeed(size);
  engine.log.clearLines();  // each input's lines only, so the copy kept in memory does not grow without end
  engine.log.setEcho(false);
  engine.openScene(scene);

  tw::ScriptRunner runner(commands);
  tw::FrameLoop loop;
  loop.backend = game.backend.get();
  loop.fixedStep = true;
  loop.maxFrames = first + kFrames;
  loop.until = [&] { return runner.error().has_value() || engine.quitRequested; };
  loop.beforeStep = [&] {
    const long frame = engine.frameCount;
    runner.apply(engine, *game.backend);
    const auto& error = runner.error();
    // Every command of this frame up to the error has run: the operations it called exist, the plain dumps are
    // written. (Operations change only when a scene opens, which waits for the end of the frame.)
    for (const tw::ScriptCommand& c : commands) {
      if (c.frame != frame || (error && c.line >= error->line)) continue;
      if (c.kind == tw::ScriptCommand::Kind::Call)
        fuzz::require(engine.hasOperation(c.name), "a call that ran names an operation of the scene", c.name);
      if (c.kind == tw::ScriptCommand::Kind::Dump)
        fuzz::require(std::filesystem::is_regular_file(c.name, ec), "a dump that ran is written", c.name);
    }
    if (!error) return;
    const tw::ScriptCommand* c = commandAt(commands, error->line);
    fuzz::require(c != nullptr && c->frame == frame, "the error names a line run in this frame", error->message);
    fuzz::require(error->message.find(c->name) != std::string::npos, "the error names what it did not find",
                  error->message);
    using Kind = tw::ScriptCommand::Kind;
    switch (c->kind) {
      case Kind::Call:
        fuzz::require(!engine.hasOperation(c->name), "only a missing operation stops a call", c->name);
        break;
      case Kind::Click: {
        tw::GameObject* o = engine.find(c->name);
        fuzz::require(!o || !tw::BackendAccess::screenCenterOf(engine, *o),
                      "only a missing object or one off the screen stops a click", c->name);
        break;
      }
      case Kind::Type: {
        tw::GameObject* o = engine.find(c->name);
        fuzz::require(!o || !o->getComponent<tw::UITextField>(), "only a missing text field stops typing", c->name);
        break;
      }
      case Kind::Dump:
        fuzz::require(std::find(unwritable.begin(), unwritable.end(), c->line) != unwritable.end(),
                      "only a dump that cannot be written stops the script", c->name);
        break;
      default: fuzz::require(false, "touches, mouse moves and screenshots never stop a script", error->message);
    }
  };
  tw::runFrames(engine, loop);
  engine.quitRequested = false;
  return 0;
}
