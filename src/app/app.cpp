// The command line: options, the frame loop over the window or headless backend, tools and save show.
#include "app/app.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/content_tool.h"
#include "platform/dump.h"
#include "platform/engine.h"
#include "platform/folders.h"
#include "rules/files.h"
#include "rules/text_lines.h"
#include "platform/frame_runner.h"
#include "app/tool_table.h"
#include "platform/headless/headless_backend.h"
#include "platform/resources.h"
#include "scenes/scenes.h"
#include "rules/save_record.h"
#include "settings/settings.h"
#include "rules/wording.h"
#include "app/link_tool.h"
#include "app/road_tool.h"

namespace fs = std::filesystem;

namespace tw {

namespace {

constexpr int kUsageError = 2;

int fail(const std::string& message, int status = kUsageError) {
  std::cerr << "trottaway: " << message << '\n';
  return status;
}

// The data folder given on the command line, else the default one; an error line when there is none.
UserFolder chooseDataDir(const std::string& given) {
  if (!given.empty()) return {given, ""};
  UserFolder folder = defaultDataFolder();
  if (!folder.error.empty())
    folder.error = "cannot tell where to keep the player's data: " + folder.error + " (give --data-dir DIR)";
  return folder;
}

// The locale from the variables GNU programs read; where none of them is set, the one the system prefers, when
// the program can ask.
std::string systemLocale(const std::function<std::string()>& preferred) {
  std::string locale = localeFromEnvironment();
  return locale.empty() && preferred ? preferred() : locale;
}

// Parses the options; an exit status when the program should stop here (help shown, or a bad option
// refused with one line).
std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    return fail(parseErrorLine(e));
  }
  return std::nullopt;
}

int saveShow(int argc, char** argv) {
  CLI::App app{"Print the save record as JSON", "trottaway save show"};
  std::string dataDir;
  app.add_option("--data-dir", dataDir, "the app's private data folder")->check(nonEmptyPath());
  if (auto status = parseCommandLine(app, argc, argv)) return *status;
  UserFolder chosen = chooseDataDir(dataDir);
  if (!chosen.error.empty()) return fail(chosen.error);
  SaveShowResult shown = showSaveFile(savePath(chosen.path));
  if (!shown.json) return fail(shown.error, 1);
  std::cout << *shown.json << '\n';
  return 0;
}

// What every run sets up before its first frame, from the command line or a tool's common options.
struct EngineSetup {
  std::string dataDir;
  std::vector<std::string> resources;
  std::string lang;
  std::optional<std::uint64_t> seed;
  std::string log;
  bool logAppend = false;
  std::string ads = "sim";
  std::function<std::string()> preferredLocale;  // the system's locale where no variable names one; may be empty
  bool dryRun = false;                           // a tool that writes nothing: the data folder is not made
};

// Applies the setup and registers every scene; an error line when there is no data folder, the shipped
// resources are missing or would take the player's data in, or the log file cannot be opened.
std::optional<std::string> prepareEngine(Engine& engine, const EngineSetup& o) {
  UserFolder dataDir = chooseDataDir(o.dataDir);
  if (!dataDir.error.empty()) return dataDir.error;
  const std::string shipped = shippedResourceFolder();
  if (shipped.empty()) return "cannot find the shipped resources beside the program";
  if (std::string clash = dataFolderClash(dataDir.path, shipped); !clash.empty()) return clash;
  engine.dataPath = dataDir.path;
  // Without a cache folder pictures are drawn afresh each run.
  engine.cachePath = defaultCacheFolder().path;
  std::error_code ec;
  if (!o.dryRun) fs::create_directories(engine.dataPath, ec);
  engine.systemLanguage = o.lang.empty() ? systemLocale(o.preferredLocale) : o.lang;
  if (!o.lang.empty()) engine.options["lang"] = o.lang;  // wins over the language the player chose
  engine.random.setSeed(
      o.seed ? *o.seed : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine.options["ads"] = o.ads;
  for (auto& r : o.resources)
    if (std::string problem = engine.resources.addFolder(r); !problem.empty()) return problem;
  engine.resources.addFolder(shipped);
  if (!o.log.empty())
    if (std::string error = engine.log.openFile(o.log, o.logAppend); !error.empty()) return error;
  registerScenes(engine);
  return std::nullopt;
}

// A tool's headless engine, made when the tool first asks for it; advertising is off.
class AppToolContext : public ToolContext {
 public:
  AppToolContext(const ToolOptions& o, std::unique_ptr<Engine> engine) : ToolContext(o), engine_(std::move(engine)) {}
  Engine* engine() override { return engine_.get(); }
  std::string logError() const override { return engine_->log.fileError(); }
  Engine* openScene(const std::string& name) override {
    if (!engine_->hasScene(name)) return nullptr;
    if (!scenePrepared_) {
      createPersistentObjects(*engine_);
      engine_->awakePending();
      scenePrepared_ = true;
    }
    engine_->openScene(name);
    return engine_.get();
  }
  bool runUntil(const std::function<bool()>& done, long maxFrames) override {
    FrameLoop loop;
    loop.until = done;
    loop.maxFrames = engine_->frameCount + maxFrames;
    runFrames(*engine_, loop);
    return done();
  }

 private:
  std::unique_ptr<Engine> engine_;
  bool scenePrepared_ = false;
};

std::vector<Tool> allTools() {
  std::vector<Tool> tools = content::contentTools();
  for (auto part : {road::roadTools(), link::linkTools()}) tools.insert(tools.end(), part.begin(), part.end());
  return tools;
}

int runTool(int argc, char** argv) {
  std::vector<std::string> args(argv + 2, argv + argc);
  auto makeContext = [](const ToolOptions& given, std::string& error) -> std::unique_ptr<ToolContext> {
    ToolOptions o = given;
    UserFolder dataDir = chooseDataDir(o.dataDir);
    if (!dataDir.error.empty()) {
      error = dataDir.error;
      return nullptr;
    }
    o.dataDir = dataDir.path;
    auto engine = std::make_unique<Engine>();
    EngineSetup setup{o.dataDir, o.resources, "", o.seed, o.log, o.logAppend, "off", {}, o.dryRun};
    if (auto problem = prepareEngine(*engine, setup)) {
      error = *problem;
      return nullptr;
    }
    return std::make_unique<AppToolContext>(o, std::move(engine));
  };
  return runToolCommand(allTools(), args, makeContext);
}

struct Options {
  std::string scene = "Start";
  std::string dataDir;  // empty: the default data folder
  std::vector<std::string> resources;
  std::string lang;
  std::string size = "540x1080";
  bool sizeGiven = false;  // --size on the command line; a window otherwise fits itself to the display
  std::optional<std::uint64_t> seed;
  std::vector<std::string> sets;
  bool headless = false;
  std::optional<long> frames;
  std::string input, screenshot, log, dump;
  bool logAppend = false;
  std::string ads = "sim";
};

// Digits only, 1 to 8192; leading zeros are read as people write them, however many there are.
bool parseSide(std::string_view s, int& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return false;
  s.remove_prefix(std::min(s.find_first_not_of('0'), s.size() - 1));
  if (s.size() > 4) return false;
  out = std::stoi(std::string(s));
  return out > 0 && out <= 8192;
}

// Exactly WIDTHxHEIGHT with two positive whole numbers.
bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  return x != std::string::npos && parseSide(std::string_view(s).substr(0, x), w) &&
         parseSide(std::string_view(s).substr(x + 1), h);
}

// Replaces this process with trottaway-sdl, given the same arguments: beside this program in a build folder,
// at its installed place otherwise. Returns only when it cannot.
int handOverToDisplay(char** argv) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fail("cannot find this program to start trottaway-sdl beside it: " + ec.message(), 1);
  int error = ENOENT;
  for (const fs::path& candidate :
       {self.parent_path() / "trottaway-sdl", self.parent_path() / TROTTAWAY_INSTALLED_SDL_PROGRAM}) {
    if (!fs::exists(candidate, ec)) continue;
    ::execv(candidate.c_str(), argv);
    error = errno;
  }
  return fail("cannot start trottaway-sdl, which shows and draws the game: " + std::string(std::strerror(error)), 1);
}

bool drawsScreenshots(const Options& o, const std::vector<ScriptCommand>* commands) {
  if (!o.screenshot.empty()) return true;
  if (!commands) return false;
  return std::any_of(commands->begin(), commands->end(),
                     [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Screenshot; });
}

int play(const Options& o, const Display* display, char** argv) {
  int w = 0, h = 0;
  if (!parseSize(o.size, w, h)) return fail("--size must be WIDTHxHEIGHT, e.g. 540x1080: '" + echoed(o.size) + "'");
  if (auto missing = missingFolder(o.resources)) return fail("--resources " + *missing);
  std::vector<std::pair<std::string, std::string>> sets;
  for (auto& s : o.sets) {
    auto eq = s.find('=');
    if (eq == std::string::npos) return fail("--set needs FIELD=VALUE: '" + echoed(s) + "'");
    sets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    Settings probe;  // checks the field and value before anything starts
    if (std::string err = probe.setField(sets.back().first, sets.back().second); !err.empty())
      return fail("--set: " + err);
  }
  std::optional<ScriptRunner> runner;
  if (!o.input.empty()) {
    ReadResult text = readWholeFile(o.input, std::size_t{16} << 20);
    if (!text.text) return fail("cannot read input script: " + text.error);
    auto parsed = parseInputScript(*text.text);
    if (auto* err = std::get_if<ScriptError>(&parsed))
      return fail(o.input + " line " + std::to_string(err->line) + ": " + err->message);
    auto& commands = std::get<std::vector<ScriptCommand>>(parsed);
    // A scripted touch where no finger could be would let a check pass that a player cannot.
    if (auto off = findPointOffScreen(commands, w, h))
      return fail(o.input + " line " + std::to_string(off->line) + ": " + off->message);
    if (!display && o.headless && drawsScreenshots(o, &commands)) return handOverToDisplay(argv);
    runner.emplace(std::move(commands));
  }
  if (!display && (!o.headless || drawsScreenshots(o, nullptr))) return handOverToDisplay(argv);

  Engine engine;
  engine.screenWidth = w;
  engine.screenHeight = h;
  EngineSetup setup{o.dataDir, o.resources, o.lang, o.seed,
                    o.log,     o.logAppend, o.ads,  display ? display->preferredLocale : nullptr};
  if (auto error = prepareEngine(engine, setup)) return fail(*error);
  if (!engine.hasScene(o.scene)) {
    std::string known;
    for (auto& n : engine.sceneNames()) known += (known.empty() ? "" : ", ") + n;
    return fail("unknown scene '" + echoed(o.scene) + "' (scenes: " + known + ")");
  }

  if (!o.headless && !o.sizeGiven) engine.options["window"] = "fit";
  // A window that counts its frames steps them as fast as it can draw them, each a fixed 1/60 s of game time:
  // its run ends at its count, never waits, and takes no longer than the drawing does.
  const bool countedWindow = !o.headless && o.frames.has_value();
  if (countedWindow) engine.options["pacing"] = "none";
  std::unique_ptr<Backend> backend;
  try {
    if (o.headless) backend = makeHeadlessBackend(display ? display->screenshots : ScreenshotWriter{});
    else if (display && display->openWindow) backend = display->openWindow(engine);
    else throw std::runtime_error("this program opens no window");
  } catch (const std::exception& e) {
    return fail(std::string(e.what()) + " (use --headless to run without a window)", 1);
  }

  createPersistentObjects(engine);
  engine.awakePending();
  for (auto& [field, value] : sets) Settings::control->setField(field, value);
  if (sceneReadsDesignerData(o.scene))
    if (auto hint = designerDataHint(shippedResourceFolder())) engine.log.write("The scene " + o.scene + ": " + *hint);
  engine.openScene(o.scene);

  FrameLoop loop;
  loop.backend = backend.get();
  loop.fixedStep = o.headless || countedWindow;
  loop.maxFrames = o.frames.value_or(-1);
  if (o.headless && loop.maxFrames < 0) loop.maxFrames = runner ? runner->lastFrame() + 1 : 1;
  // A window waits while nothing moves, except in a run that counts frames (--frames, an input script): that
  // one steps every frame, as headless runs do, until its count or its last command.
  loop.waitWhenStill = !o.headless && !o.frames;
  if (runner) {
    loop.beforeStep = [&] { runner->apply(engine, *backend); };
    loop.busy = [&] { return engine.frameCount <= runner->lastFrame(); };
    loop.until = [&] { return runner->error().has_value(); };
  }
  runFrames(engine, loop);
  if (runner && runner->error())
    return fail(o.input + " line " + std::to_string(runner->error()->line) + ": " + runner->error()->message);
  int status = 0;
  if (!o.screenshot.empty() && !backend->screenshot(engine, o.screenshot)) status = 1;
  if (!o.dump.empty() && !writeSceneDump(engine, o.dump)) status = 1;
  if (!engine.log.fileError().empty()) status = fail(engine.log.fileError(), 1);
  return status;
}

// Everything but the tools, which check their own output.
int runProgram(int argc, char** argv, const Display* display) {
  if (argc >= 2 && std::string(argv[1]) == "save") {
    if (argc < 3 || std::string(argv[2]) != "show") return fail("save needs 'show'");
    return saveShow(argc - 2, argv + 2);
  }
  Options o;
  CLI::App app{
      "Trottaway: a one-stroke puzzle game and its level tools.\n"
      "  trottaway tool NAME [options]          run a batch tool (trottaway tool --help lists them)\n"
      "  trottaway save show [--data-dir DIR]   print the save record as JSON",
      "trottaway"};
  app.add_option("--scene", o.scene, "open this scene (default Start)");
  app.add_option("--data-dir", o.dataDir, "the app's private data folder")->check(nonEmptyPath());
  app.add_option("--resources", o.resources, "folder searched first for resources (repeatable)")->check(nonEmptyPath());
  app.add_option("--lang", o.lang,
                 "system language as a locale name (default: LANGUAGE, then LC_ALL / LC_MESSAGES / LANG)");
  app.add_option("--size", o.size,
                 "screen size WxH in pixels (default headless 540x1080; a window starts at the phone shape, 1:2, "
                 "at up to 90% of the display's usable height)");
  addSeedOption(app, o.seed, "seed of the random source, 0 to 2^64-1 (default: from the clock)");
  app.add_option("--set", o.sets,
                 "initial value of a settings field: FIELD=VALUE (SelectedPack, SelectedLevel, "
                 "PipeLevel, IsSoundEnable)");
  app.add_flag("--headless", o.headless, "no window; frame time fixed at 1/60 s");
  app.add_option("--frames", o.frames, "stop after N frames (headless default: one past the input script)")
      ->check(wholeNumber(0, kMaxScriptFrame));
  app.add_option("--input", o.input, "input script, one command a line")->check(nonEmptyPath());
  app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame")->check(nonEmptyPath());
  app.add_option("--log", o.log, "copy the debug log to FILE (a new file)")->check(nonEmptyPath());
  app.add_flag("--log-append", o.logAppend, "append to the --log file instead of starting a new one");
  app.add_option("--ads", o.ads, "advertising client: sim (default), fail or off")
      ->check(CLI::IsMember({"sim", "fail", "off"}));
  app.add_option("--dump", o.dump, "at exit, write the live scene as JSON")->check(nonEmptyPath());
  app.set_version_flag("--version", versionLine(), "print the version and exit");
  if (auto status = parseCommandLine(app, argc, argv)) return *status;
  o.sizeGiven = app.count("--size") > 0;
  return play(o, display, argv);
}

}  // namespace

int runApp(int argc, char** argv, const Display* display) {
  if (argc >= 2 && std::string(argv[1]) == "tool") return runTool(argc, argv);
  const int status = runProgram(argc, argv, display);
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << "trottaway: cannot write to standard output\n";
  return status == 0 ? 1 : status;
}

}  // namespace tw
