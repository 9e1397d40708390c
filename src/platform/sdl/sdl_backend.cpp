// SDL2 window backend.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/engine.h"
#include "platform/frame_runner.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/mixer.h"

namespace tw {

namespace {

// True when the window is on an X server that offers no direct rendering (neither DRI2, DRI3 nor NVIDIA's
// GLX), or Mesa is told to draw in software. OpenGL there is a software rasteriser (a virtual or remote
// display), which costs far more memory and CPU than SDL's own software renderer for the same pictures.
bool openGlIsSoftware(SDL_Window* window) {
  const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced && *forced && std::string_view(forced) != "0" && std::string_view(forced) != "false") return true;
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display) return false;
  // SDL has libX11 loaded already; its extension query is taken from there rather than linked.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return false;
  using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
  bool direct = !query;
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (query && query(wm.info.x11.display, name, &opcode, &event, &error)) direct = true;
  }
  dlclose(x11);
  return !direct;
#else
  (void)window;  // no X server: the platform's own OpenGL (a browser's WebGL) is taken as it comes
  return false;
#endif
}

constexpr const char* kWindowClass = "org.trottaway.Trottaway";

// SDL's video drivers that draw into memory only: what SDL falls back to when there is no display.
bool isInvisibleVideoDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// The line for a window that cannot open for want of a display: the variables that name one when neither is
// set, or the driver the user asked SDL for.
std::string noDisplayLine() {
  std::string line = "cannot open a window: no display could be opened";
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver)
    line += std::string(" (SDL_VIDEODRIVER is ") + driver + ")";
  else if ((!x11 || !*x11) && (!wayland || !*wayland)) line += ", and neither DISPLAY nor WAYLAND_DISPLAY is set";
  return line;
}

// Starts SDL's video with standard error closed: the display libraries SDL tries in turn print their own
// complaints there (such as Wayland's about XDG_RUNTIME_DIR), and the caller says in one line what failed.
bool initVideoQuietly() {
#ifdef __EMSCRIPTEN__
  return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
#else
  std::fflush(stderr);
  int saved = ::dup(STDERR_FILENO);
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
  bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  std::fflush(stderr);
  if (saved >= 0) {
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  if (null >= 0) ::close(null);
  return started;
#endif
}

class SdlBackend : public Backend {
 public:
  SdlBackend(Engine& engine, SceneDrawer::SvgRasteriser svgRasteriser, SceneDrawer::SvgTextureMaker svgTextureMaker,
             SceneDrawer::PictureArriving pictureArriving) {
#ifdef __GLIBC__
    // Pictures' pixel buffers come and go by the megabyte. A fixed threshold keeps each in its own mapping,
    // handed back to the system when freed; glibc would otherwise raise it and keep freed buffers in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window's class is the desktop entry's id (its StartupWMClass), so docks group the window with it.
    // SDL reads these from the environment; a value the user set stays.
    ::setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    if (!initVideoQuietly()) throw std::runtime_error(noDisplayLine());
    // With no display SDL falls back to a driver that shows nothing; a window there would run unseen forever.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !driver || isInvisibleVideoDriver(driver)) {
      SDL_Quit();
      throw std::runtime_error(noDisplayLine());
    }
    if (engine.options.count("window") && engine.options.at("window") == "fit") fitToDisplay(engine);
    window_ = SDL_CreateWindow("Trottaway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, engine.screenWidth,
                               engine.screenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    setIcon(engine);
    // A renderer named in SDL_RENDER_DRIVER is the user's choice; otherwise software OpenGL is passed over
    // for SDL's software renderer, drawing straight into the window (no OpenGL under it either).
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && openGlIsSoftware(window_)) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (renderer_) engine.log.write("Drawing with SDL's software renderer: this display has no direct rendering");
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    drawer_ = std::make_unique<SceneDrawer>(renderer_);
    drawer_->setQuickFirstFrame(true);
    if (svgRasteriser) drawer_->setSvgRasteriser(std::move(svgRasteriser));
    if (svgTextureMaker) drawer_->setSvgTextureMaker(std::move(svgTextureMaker));
    if (pictureArriving) drawer_->setPictureArriving(std::move(pictureArriving));
#ifndef __EMSCRIPTEN__
    // In a browser the cache would live in storage written back whole after each save: pictures (megabytes of
    // pixels each) are rasterised again on each visit instead of kept.
    if (!engine.cachePath.empty()) drawer_->setPictureFolder(engine.cachePath + "/pictures");
#endif
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    // SDL's software renderer draws straight into the window's pixels, which stay from one frame to the next.
    drawer_->setPartialRedraw((info.flags & SDL_RENDERER_SOFTWARE) != 0);
    SDL_DisplayMode mode{};
    int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    pacer_ = FramePacer(hz > 0 ? hz : 60);
    paced_ = !(engine.options.count("pacing") && engine.options.at("pacing") == "none");
    // Sound opens once the whole screen is on show; a sound asked for before that opens it.
    BackendAccess::setSoundSink(engine, [this, &engine](const std::string& file) {
      openAudio(engine);
      if (audio_) play(file);
    });
    last_ = SDL_GetPerformanceCounter();
  }

  ~SdlBackend() override {
    for (auto& [k, c] : chunks_)
      if (c) mixer_->freeChunk(c);
    if (audio_) mixer_->closeAudio();
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void pollEvents(Engine& engine) override {
    engine.input.beginFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w > 0 && h > 0) {
      engine.screenWidth = w;
      engine.screenHeight = h;
    }
    float sx = 1, sy = 1;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(w) / ww;
      sy = static_cast<float>(h) / wh;
    }
    SDL_Event e;
    Input& in = engine.input;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: engine.quitRequested = true; break;
        case SDL_MOUSEMOTION: in.mousePosition = {e.motion.x * sx, e.motion.y * sy}; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
          in.mousePosition = {e.button.x * sx, e.button.y * sy};
          bool down = e.type == SDL_MOUSEBUTTONDOWN;
          (down ? in.mouseDown : in.mouseUp)[b] = true;
          in.mouseHeld[b] = down;
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: fingerEvent(in, e.tfinger, e.type, w, h); break;
        case SDL_TEXTINPUT: in.textTyped += e.text.text; break;
        case SDL_KEYDOWN:
          // The fullscreen keys arrive as F11, which present() acts on, as it does for a script's F11.
          if (isFullscreenKey(e.key.keysym)) in.keysPressed.push_back(Key::F11);
          else keyEvent(in, e.key.keysym.sym);
          break;
        case SDL_WINDOWEVENT:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: redraw_ = true; break;  // shown, exposed, resized or lost: draw again
        default: break;
      }
    }
  }

  // Text input (and the on-screen keyboard on phones) is on while a text field has the focus.
  void syncTextInput(const Engine& engine) {
    bool want = BackendAccess::focusedTextField(engine) != nullptr;
    if (want == textInput_) return;
    textInput_ = want;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
  }

  // Draws and presents only a frame that differs from the one on screen, then keeps the frame rate:
  // a still screen costs little, and with no vsync the loop does not run flat out. A frame that changed asks
  // for the next one, so whatever moved is drawn until it stands still; so does a blinking caret.
  void present(Engine& engine) override {
    const auto& keys = engine.input.keysPressed;
    if (std::find(keys.begin(), keys.end(), Key::F11) != keys.end()) toggleFullscreen();
    syncTextInput(engine);
    if (textInput_) engine.requestFrame();
    // Sound opens after the first frame that shows the whole screen, pictures and all, so it never delays it.
    if (wholeShown_) openAudio(engine);
    bool held = false;
    if (drawer_->drawIfChanged(engine, redraw_)) {
      engine.requestFrame();
      double before = seconds();
      SDL_RenderPresent(renderer_);
      held = vsync_ && seconds() - before > pacer_.period() / 2;
    }
    redraw_ = false;
    // A picture left out comes in a later frame, which must come even when nothing else moves.
    if (drawer_->leftPicturesOut()) engine.requestFrame();
    wholeShown_ = wholeShown_ || !drawer_->leftPicturesOut();
    [[maybe_unused]] double wait = paced_ ? pacer_.waitAfterFrame(seconds(), held) : 0.0;
#ifndef __EMSCRIPTEN__
    // A browser paces frames itself (one per animation frame) and cannot sleep without blocking the page.
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
  }

  bool screenshot(Engine& engine, const std::string& path) override {
    drawer_->draw(engine);
    redraw_ = true;
    int w = engine.screenWidth, h = engine.screenHeight;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    if (!ok) engine.log.write("Cannot write screenshot " + path + ": " + SDL_GetError());
    return ok;
  }

  // A frame that ran long (a stall) counts as at most 0.1 s, but time spent waiting while still counts in full:
  // a timer that was waited for is due.
  double frameTime() override {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last_) / SDL_GetPerformanceFrequency();
    last_ = now;
    double most = 0.1 + std::exchange(waited_, 0.0);
    return dt > most ? most : dt;
  }

  void waitForEvent(double wait) override {
    double before = seconds();
    // Whole milliseconds, rounded up so that a deadline has passed on waking.
    if (wait < 1e6) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
    else SDL_WaitEvent(nullptr);
    waited_ += seconds() - before;
  }

 private:
  static double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  }

  void openAudio(Engine& engine) {
    if (audioTried_) return;
    audioTried_ = true;
    mixer_ = openMixer();
    if (mixer_ && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        mixer_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
      audio_ = true;
      return;
    }
    engine.log.write(std::string("Sound is off: ") + SDL_GetError());
    // With no device to play on, the audio subsystem would still keep a thread watching for one to appear.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The phone shape, 1:2, as tall as 90% of the display's usable height allows (and 90% of its width).
  static void fitToDisplay(Engine& engine) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    auto size = phoneWindowSize(usable.w, usable.h);
    engine.screenWidth = size.first;
    engine.screenHeight = size.second;
  }

  void fingerEvent(Input& in, const SDL_TouchFingerEvent& f, Uint32 type, int w, int h) {
    Vec2 pos{f.x * w, f.y * h};
    auto it = std::find_if(in.touches.begin(), in.touches.end(),
                           [&](const Touch& t) { return t.fingerId == static_cast<int>(f.fingerId); });
    if (type == SDL_FINGERDOWN) {
      in.touches.push_back({static_cast<int>(f.fingerId), pos, TouchPhase::Began});
    } else if (it != in.touches.end()) {
      it->position = pos;
      if (type == SDL_FINGERUP) it->phase = TouchPhase::Ended;
      else if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    }
  }

  // F11, or Alt with Return, as desktop programs take them.
  static bool isFullscreenKey(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
  }

  void toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_ = true;
  }

  void setIcon(Engine& engine) {
    const std::string file = engine.resources.picturePath("AppIcon");
    if (file.empty()) return;
    if (SDL_Surface* icon = IMG_Load(file.c_str())) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }

  static void keyEvent(Input& in, SDL_Keycode key) {
    switch (key) {
      case SDLK_BACKSPACE: in.keysPressed.push_back(Key::Backspace); break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: in.keysPressed.push_back(Key::Return); break;
      case SDLK_ESCAPE:
      case SDLK_AC_BACK: in.keysPressed.push_back(Key::Escape); break;  // a phone's back button goes back too
      case SDLK_TAB: in.keysPressed.push_back(Key::Tab); break;
      case SDLK_LEFT: in.keysPressed.push_back(Key::Left); break;
      case SDLK_RIGHT: in.keysPressed.push_back(Key::Right); break;
      case SDLK_UP: in.keysPressed.push_back(Key::Up); break;
      case SDLK_DOWN: in.keysPressed.push_back(Key::Down); break;
      case SDLK_r: in.keysPressed.push_back(Key::R); break;
      case SDLK_PAGEUP: in.keysPressed.push_back(Key::PageUp); break;
      case SDLK_PAGEDOWN: in.keysPressed.push_back(Key::PageDown); break;
      default: break;
    }
  }

  void play(const std::string& file) {
    Mix_Chunk*& c = chunks_[file];
    if (!c) c = mixer_->loadWav(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (c) mixer_->playChannel(-1, c, 0, -1);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  const Mixer* mixer_ = nullptr;  // set once sound opens
  std::map<std::string, Mix_Chunk*> chunks_;
  bool audio_ = false, audioTried_ = false;
  bool vsync_ = false;
  bool redraw_ = true;       // the next frame is drawn even when it looks the same as the last
  bool wholeShown_ = false;  // a frame with every picture in it has been presented
  FramePacer pacer_;
  bool paced_ = true;      // false: frames follow each other as fast as they are drawn (a run counting frames)
  bool textInput_ = true;  // SDL starts with text input on; the first frame turns it off
  Uint64 last_ = 0;
  double waited_ = 0;  // seconds waited for events since the last frameTime()
};

}  // namespace

std::pair<int, int> phoneWindowSize(int usableW, int usableH) {
  int h = usableH * 9 / 10;
  int w = h / 2;
  if (w > usableW * 9 / 10) {
    w = usableW * 9 / 10;
    h = 2 * w;
  }
  return {std::max(1, w), std::max(1, h)};
}

std::string sdlPreferredLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return "";
  std::string first = locales[0].language ? locales[0].language : "";
  if (!first.empty() && locales[0].country) first += std::string("_") + locales[0].country;
  SDL_free(locales);
  return first;
}

std::unique_ptr<Backend> makeSdlBackend(Engine& engine, SceneDrawer::SvgRasteriser svgRasteriser,
                                        SceneDrawer::SvgTextureMaker svgTextureMaker,
                                        SceneDrawer::PictureArriving pictureArriving) {
  return std::make_unique<SdlBackend>(engine, std::move(svgRasteriser), std::move(svgTextureMaker),
                                      std::move(pictureArriving));
}

}  // namespace tw
