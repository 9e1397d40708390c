// The engine: owns the scene objects, runs the frame loop, switches scenes, answers physics and camera
// queries, routes pointer input to UI widgets and keeps time, randomness, resources and the log.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/components.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "rules/random.h"
#include "platform/resources.h"

namespace tw {

class Engine;

// Builds an object (with its children and components) and returns it: the engine's templates.
using Prefab = std::function<GameObject&(Engine&)>;
using SceneBuilder = std::function<void(Engine&)>;
using Operation = std::function<void(const std::string& arg)>;

// A scene being loaded in the background; progress runs from 0 to 1.
struct AsyncLoad {
  std::string scene;
  float progress = 0;
  bool isDone = false;
};

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin top left
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

struct RayHit {
  GameObject* object = nullptr;
  Vec3 point;
  float distance = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Screen, time and services.
  int screenWidth = 540, screenHeight = 1080;
  double deltaTime = 1.0 / 60.0;  // duration of the last frame, seconds
  double time = 0;                // seconds since the first frame
  long frameCount = 0;
  float asyncLoadSeconds = 0.5f;  // how long a background scene load takes
  Input input;
  Log log;
  Resources resources;
  Random random;
  std::string dataPath;                   // the app's private data folder
  std::string cachePath;                  // the program's cache folder (kept pictures); empty: nothing is cached
  std::string systemLanguage;             // locale name, e.g. "en_US" or "zh_TW"
  std::vector<std::string> playedSounds;  // names of sounds played, in order
  std::function<void()> dataSaved;        // after the data folder's files are rewritten; the browser persists them here
  bool quitRequested = false;
  std::map<std::string, std::string> options;  // run options the app passes on, e.g. "ads" -> "sim"

  // Objects.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  GameObject& instantiate(const Prefab& prefab, Vec3 position, Vec3 rotation);
  // Queues the object and its children for destruction at the end of the frame; gone objects are skipped.
  void destroy(ObjectId id);
  void destroy(GameObject* object);
  // The live object with this handle; null once it is queued for destruction or gone.
  GameObject* get(ObjectId id) const;
  void dontDestroyOnLoad(GameObject& object);
  GameObject* find(const std::string& name) const;     // active objects only
  GameObject* findAny(const std::string& name) const;  // active or not
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  std::vector<GameObject*> liveObjects() const;

  // Scenes.
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(const std::string& name) const;
  std::vector<std::string> sceneNames() const;
  // Switches at the end of the current frame.
  void loadScene(const std::string& name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
  // Builds a scene right now (start-up and tests).
  void openScene(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }

  // Operations that the current scene binds to its controls; `call` in input scripts uses them.
  void bindOperation(const std::string& name, Operation op);
  // Binds an operation that takes no argument (any argument given is ignored).
  void bindOperation(const std::string& name, std::function<void()> action);
  bool callOperation(const std::string& name, const std::string& arg = "");
  bool hasOperation(const std::string& name) const { return operations_.count(name) > 0; }

  // The buttons that the back key (Escape, a phone's back button) presses, in order: the first one shown and
  // interactable is clicked, as a tap on it would be. Each scene sets its own; a scene change clears them.
  void setBackButtons(std::vector<std::string> names) { backButtons_ = std::move(names); }
  // After each back key: whether something took it (a back button or a text field); false leaves it to the
  // host, as a browser's Back on the start screen leaves the page.
  std::function<void(bool taken)> backKeyDone;

  // One frame: UI pointer events, start and update of components, timed sequences,
  // background loads, then the queued destroys and scene change.
  void step();

  // Which frames a window may leave out. Whatever moves on screen asks for the next frame while it moves, and a
  // timer asks for a frame by its deadline; asks made during one frame (its step, then its drawing) are for the
  // next. Headless runs and tests step every frame whatever is asked.
  void requestFrame() { frameWantedIn_ = 0; }
  void requestFrameIn(double seconds);
  void awakePending();
  void startCoroutine(Component& owner, Task task);

  // Camera and physics.
  Camera* mainCamera() const;
  Vec3 screenToWorld(Vec2 pixel) const;  // onto the plane z = 0
  std::optional<Vec2> worldToScreen(Vec3 p) const;
  // The box collider (3D) nearest `from` that the segment from `from` to `to` meets.
  std::optional<RayHit> linecast3D(Vec3 from, Vec3 to) const;

  // UI canvas: a reference of 1080 x 1920 units, scaled to fit the screen's shorter fit.
  float canvasScale() const;
  Vec2 canvasSize() const;
  ScreenRect screenRectOf(const GameObject& o) const;
  // Topmost active widget at a pixel that takes touches (button, toggle or blocking image).
  GameObject* uiTargetAt(Vec2 pixel) const;
  // A text field has the keys: the screens leave their own key bindings alone meanwhile.
  bool textFieldFocused() const { return focusedTextField() != nullptr; }
  // A scene switch is queued or a background load is running.
  bool sceneChangePending() const { return pendingScene_.has_value() || (async_ && !async_->isDone); }
  // A UI object and its rectangle on the screen, as BackendAccess::uiLayout lists them.
  struct UIPlacement {
    GameObject* object;
    ScreenRect rect;  // pixels, origin top left
  };

  void playSound(const std::string& name);

 private:
  friend class GameObject;  // marks awake() due when a component is added, and asks for a frame when shown or hidden
  friend struct BackendAccess;

  // Pixels per world unit at a point's depth (the camera's scale; a perspective camera's shrinks with depth).
  float pixelsPerUnitAt(Vec3 p) const;
  // The text field that takes typing, if any.
  UITextField* focusedTextField() const;
  // UI objects in drawing order (parents before children, earlier roots first), each with its rectangle on
  // the screen, laid out in the same walk: a parent's rectangle is worked out once for all its children.
  std::vector<UIPlacement> uiLayout() const;
  std::function<void(const std::string& soundFile)> soundSink_;  // the backend's player
  // Seconds of engine time until a frame is wanted: 0 for at once, infinity when only input can ask. Besides
  // the asks, a sequence asks by its wait, and so do a scene change or load under way, components waiting
  // for awake(), an object shown or hidden, held touches or buttons, and the first frame.
  double secondsUntilFrameWanted() const;
  bool isUI(const GameObject& o) const { return o.getComponent<UIRect>() != nullptr; }
  // Screen centre of a UI widget or of a world object.
  std::optional<Vec2> screenCenterOf(const GameObject& o) const;
  // Clicks whatever widget is topmost at the pixel; true if a button or toggle took it.
  bool uiClickAt(Vec2 pixel);
  // The live scene as JSON: objects with name, tag, active flags, position and what they show.
  nlohmann::json dumpScene() const;

  // Roots on this UI layer or above are overlays (advert views): a gesture that begins on one is theirs alone,
  // and the scene's components see no pointer until it ends.
  static constexpr int kOverlayLayer = 100;
  // A press and its release are a click only when the pointer moved at most this far between them (canvas units).
  static constexpr float kClickSlop = 30;

  // The back key goes to what is in front: the topmost shown BackKeyWindow takes it (or ignores it); else the
  // first shown back button is clicked. False when nothing took it.
  bool pressBack();
  // Routes this frame's press and release to the widgets; true when the scene must not see the pointer.
  bool processUIPointer();
  void processTextInput();
  void processBackKey();
  void stepCoroutines();
  void flushDestroyed();
  void switchScene(const std::string& name);
  void awakeObject(GameObject& o);
  ScreenRect rectOf(const GameObject& o) const;  // canvas units
  int rootLayerOf(const GameObject& o) const;

  struct Running {
    std::weak_ptr<Component> owner;
    Task task;
    long startFrame = 0;  // a sequence is first stepped in the frame after it started
  };
  std::vector<std::unique_ptr<GameObject>> objects_;
  bool awakeDue_ = true;      // a component was added since the last awake pass
  double frameWantedIn_ = 0;  // the soonest ask for a frame since this frame's step began, seconds
  std::unordered_map<std::uint64_t, GameObject*> byId_;
  std::uint64_t nextId_ = 1;
  std::map<std::string, SceneBuilder> scenes_;
  std::map<std::string, Operation> operations_;
  std::vector<std::string> backButtons_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;
  std::shared_ptr<AsyncLoad> async_;
  std::vector<std::unique_ptr<Running>> tasks_;
  // The press under way of each finger (by id) and of the mouse: the widget it began on (0 for none), where it
  // began in pixels, and whether that was an overlay.
  struct PointerPress {
    std::uint64_t target = 0;
    Vec2 at;
    bool overlay = false;
  };
  static constexpr int kMousePointer = -1'000'000;
  std::map<int, PointerPress> presses_;
  bool overlayGesture() const;  // some press under way began on an overlay
};

// What the backends and the frame loop use of an engine beyond the screens' surface: the UI laid out for
// drawing, the world's scale for painting, the text field that takes typing, the player that sounds go to,
// when the next frame is wanted, clicks at a widget (input scripts) and the scene dump.
struct BackendAccess {
  static double secondsUntilFrameWanted(const Engine& e) { return e.secondsUntilFrameWanted(); }
  static bool isUI(const Engine& e, const GameObject& o) { return e.isUI(o); }
  static std::optional<Vec2> screenCenterOf(const Engine& e, const GameObject& o) { return e.screenCenterOf(o); }
  static bool uiClickAt(Engine& e, Vec2 pixel) { return e.uiClickAt(pixel); }
  static nlohmann::json dumpScene(const Engine& e);
  static std::vector<Engine::UIPlacement> uiLayout(const Engine& e) { return e.uiLayout(); }
  static float pixelsPerUnitAt(const Engine& e, Vec3 p) { return e.pixelsPerUnitAt(p); }
  // The window turns text input on while a text field has the focus.
  static UITextField* focusedTextField(const Engine& e) { return e.focusedTextField(); }
  static void setSoundSink(Engine& e, std::function<void(const std::string& soundFile)> sink) {
    e.soundSink_ = std::move(sink);
  }
};

// A reference a component keeps across frames: the object's handle, asked of the engine on each use,
// so it reads as null once the object is gone. T is GameObject or a component type.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: set from the widget or object a scene builds
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      engine_ = &target->engine();
      id_ = target->handle();
    } else {
      engine_ = &target->engine();
      id_ = target->gameObject().handle();
    }
  }
  T* get() const {
    GameObject* o = engine_ ? engine_->get(id_) : nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return o;
    else return o ? o->template getComponent<T>() : nullptr;
  }
  operator T*() const { return get(); }  // NOLINT: reads like the pointer it replaces
  // Member access through a reference that reads as null is a fault in the caller: it stops the program
  // with a message instead of reading through a null pointer.
  T* operator->() const {
    T* p = get();
    if (!p) referenceGone(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  ObjectId id() const { return id_; }

 private:
  Engine* engine_ = nullptr;
  ObjectId id_;
};

}  // namespace tw
