// The engine's frame loop, object store, scene switching, camera, physics and UI routing.
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace tw {

// Runs the game one frame at a time over a flat store of objects, which are looked up by id or by
// walking the store in creation order. Within a frame, new components are awoken, a background
// load advances, and pointer, back key and typing are routed. Then components start and update,
// and sequences are stepped. Destruction is only a flag until the end of the frame, so pointers
// taken during a step stay usable until the flush, and a queued scene change follows that flush.
// Camera and canvas queries are worked out from the current objects on each call, with no cached
// layout.
void referenceGone(const char* type) {
  std::fprintf(stderr, "trottaway: a %s was used after its object was destroyed\n", type);
  std::abort();
}

namespace {
constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;

// Only sets flags, down the whole subtree, so a child is never left live under a destroyed parent.
// The memory is released later, in flushDestroyed.
void markDestroyed(GameObject& o) {
  o.destroyed = true;
  for (auto* c : o.children()) markDestroyed(*c);
}

// Reaches the children that exist now; those made later under a persistent parent inherit the flag
// in createObject.
void markPersistent(GameObject& o) {
  o.persistent = true;
  for (auto* c : o.children()) markPersistent(*c);
}
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
  // Sequences go first, while the objects and components their frames may refer to still exist.
  tasks_.clear();
  byId_.clear();
  objects_.clear();
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  // Ids count up from 1 and are not reused, so a stale handle cannot match a later object and 0 is
  // free to mean "none". Each object is held by its own pointer, so the reference returned
  // survives growth of the vector.
  objects_.push_back(std::make_unique<GameObject>(*this, nextId_++, std::move(name)));
  GameObject& o = *objects_.back();
  byId_[o.id()] = &o;
  if (parent) {
    o.setParent(parent);
    o.persistent = parent->persistent;
  }
  return o;
}

GameObject& Engine::instantiate(const Prefab& prefab, Vec3 position, Vec3 rotation) {
  GameObject& o = prefab(*this);
  o.position = position;
  o.rotation = rotation;
  // The awake calls come after the placement, so they already see the final position and rotation.
  awakeObject(o);
  return o;
}

// Awakes the object's components before its children's. The size is read again on each turn, so a
// component added by an awake() is reached in the same loop.
void Engine::awakeObject(GameObject& o) {
  for (std::size_t i = 0; i < o.components().size(); ++i) {
    auto c = o.components()[i];
    if (c->awoken) continue;
    // Set before the call, so a nested pass started from inside awake() does not awake this
    // component twice.
    c->awoken = true;
    c->awake();
  }
  for (std::size_t i = 0; i < o.children().size(); ++i) awakeObject(*o.children()[i]);
}

void GameObject::componentAdded() { engine_.awakeDue_ = true; }

void GameObject::setActive(bool on) {
  // Only a real change asks for a frame; setting the same state again leaves a still screen idle.
  if (on != active_) engine_.requestFrame();
  active_ = on;
}

void Engine::awakePending() {
  // Nothing added since the last pass: a still frame walks no object here.
  if (!awakeDue_) return;
  // Cleared before the walk, so a component added during it raises the flag again. One added to an
  // object further on is awoken in this pass; one added to an object already passed waits for the
  // next. Inactive objects are awoken too, unlike start() and update(), which need an active
  // hierarchy.
  awakeDue_ = false;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.destroyed) continue;
    for (std::size_t k = 0; k < o.components().size(); ++k) {
      auto c = o.components()[k];
      if (c->awoken) continue;
      c->awoken = true;
      c->awake();
    }
  }
}

void Engine::destroy(ObjectId id) {
  if (GameObject* o = get(id)) markDestroyed(*o);
}

void Engine::destroy(GameObject* object) {
  // Goes through the handle, so destroying an object that is already queued does nothing. The
  // pointer itself must still be valid, because the handle is read from it.
  if (object) destroy(object->handle());
}

GameObject* Engine::get(ObjectId id) const {
  auto it = byId_.find(id.value);
  // A queued object stays in the map until the flush, so the flag has to be checked as well as the
  // lookup.
  return it == byId_.end() || it->second->destroyed ? nullptr : it->second;
}

void Engine::dontDestroyOnLoad(GameObject& object) { markPersistent(object); }

GameObject* Engine::find(const std::string& name) const {
  // Creation order decides between objects of the same name: the oldest active one wins. This is a
  // walk over the whole store, unlike get().
  for (auto& o : objects_)
    if (!o->destroyed && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Engine::findAny(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroyed && o->name == name) return o.get();
  return nullptr;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyed && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::liveObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed) out.push_back(o.get());
  return out;
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool Engine::hasScene(const std::string& name) const { return scenes_.count(name) > 0; }

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [k, v] : scenes_) out.push_back(k);
  return out;
}

void Engine::loadScene(const std::string& name) {
  if (!hasScene(name)) {
    log.write("Scene '" + name + "' is not registered");
    return;
  }
  // Only the name is kept, so the last of several calls in one frame decides the scene.
  pendingScene_ = name;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = name;
  if (!hasScene(name)) {
    log.write("Scene '" + name + "' is not registered");
    // An unknown scene gives a load that is already finished, so a caller waiting on isDone does
    // not wait for ever. No scene change is queued.
    op->isDone = true;
    op->progress = 1;
    return op;
  }
  // There is one background load at a time: a new one takes the place of the old, whose progress
  // then stands still.
  async_ = op;
  return op;
}

void Engine::openScene(const std::string& name) { switchScene(name); }

// Tears down the old scene completely before building the new one. Operations and back buttons are
// cleared before the builder runs, so what it binds is kept. Persistent objects stay, and so do
// the sequences they own. A name with no builder leaves just the persistent objects.
void Engine::switchScene(const std::string& name) {
  for (auto& o : objects_)
    if (!o->persistent) o->destroyed = true;
  flushDestroyed();
  operations_.clear();
  backButtons_.clear();
  async_.reset();
  pendingScene_.reset();
  presses_.clear();  // a press that began on the old scene clicks nothing on the new one
  sceneName_ = name;
  if (auto it = scenes_.find(name); it != scenes_.end()) it->second(*this);
  // Runs after the builder returns, so awake() can find objects that were built later than its
  // own.
  awakePending();
}

void Engine::bindOperation(const std::string& name, Operation op) { operations_[name] = std::move(op); }

void Engine::bindOperation(const std::string& name, std::function<void()> action) {
  operations_[name] = [action = std::move(action)](const std::string&) { action(); };
}

bool Engine::callOperation(const std::string& name, const std::string& arg) {
  auto it = operations_.find(name);
  if (it == operations_.end()) return false;
  Operation op = it->second;  // the operation may rebind or switch scenes
  op(arg);
  return true;
}

void Engine::startCoroutine(Component& owner, Task task) {
  // The sequence runs its opening part at once, inside this call; one that finishes there is never
  // stored.
  task.begin();
  if (task.done()) return;
  auto r = std::make_unique<Running>();
  r->owner = owner.weak_from_this();
  r->task = std::move(task);
  r->startFrame = frameCount;
  tasks_.push_back(std::move(r));
}

void Engine::stepCoroutines() {
  // The count is fixed up front because a sequence may start others while it is stepped. Those
  // land behind n, and the separately allocated entries keep r valid when the vector grows.
  std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Running* r = tasks_[i].get();
    // A sequence started in frame 10 is skipped for the rest of that frame and first stepped when
    // frameCount is 11.
    if (r->startFrame >= frameCount) continue;
    auto owner = r->owner.lock();
    if (!owner || !owner->alive()) continue;
    r->task.step(deltaTime);
  }
  // Finished and orphaned entries are removed after the loop, so the indexes in it do not shift.
  std::erase_if(tasks_, [](const std::unique_ptr<Running>& r) {
    auto owner = r->owner.lock();
    return r->task.done() || !owner || !owner->alive();
  });
}

// Order matters here: sequences of dead owners go first, then links from surviving parents, then
// the id entries, and the objects last, since the earlier passes still read them.
void Engine::flushDestroyed() {
  std::erase_if(tasks_, [](const std::unique_ptr<Running>& r) {
    auto owner = r->owner.lock();
    return !owner || !owner->alive();
  });
  // Only the top of a destroyed subtree needs detaching, so that a surviving parent keeps no child
  // that is about to be freed. Links inside the subtree go with it.
  for (auto& o : objects_)
    if (o->destroyed && o->parent() && !o->parent()->destroyed) o->setParent(nullptr);
  for (auto& o : objects_)
    if (o->destroyed) byId_.erase(o->id());
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
}

void Engine::requestFrameIn(double seconds) {
  if (!(seconds >= 0)) seconds = 0;  // NaN too: ask at once rather than never
  // The soonest ask wins: asks for 2 s and then 0.5 s leave 0.5.
  frameWantedIn_ = std::min(frameWantedIn_, seconds);
}

double Engine::secondsUntilFrameWanted() const {
  // These conditions need a frame at once, whatever was asked. Past them, the answer is the
  // smaller of the explicit ask and the shortest wait among sequences with a live owner.
  if (frameCount == 0 || awakeDue_ || sceneChangePending()) return 0;
  if (!input.touches.empty() || input.mouseHeld[0] || input.mouseHeld[1] || input.mouseHeld[2]) return 0;
  double due = frameWantedIn_;
  for (const auto& r : tasks_) {
    if (due <= 0) break;
    auto owner = r->owner.lock();
    if (owner && owner->alive()) due = std::min(due, r->task.secondsToWake());
  }
  return due;
}

void Engine::step() {
  // Reset before anything runs, so that asks made in this step or in the drawing after it count
  // towards the next frame.
  frameWantedIn_ = std::numeric_limits<double>::infinity();
  awakePending();
  // A background load advances first, so this frame's components see its progress; the switch
  // itself happens at the end of the frame.
  if (async_ && !async_->isDone) {
    // With the default 0.5 s and frames of 1/60 s, each frame adds about 0.033, so a load takes
    // about 30 frames. The cap keeps a long frame from passing 1.
    async_->progress = std::min(1.0f, async_->progress + static_cast<float>(deltaTime / asyncLoadSeconds));
    if (async_->progress >= 1.0f) {
      async_->isDone = true;
      pendingScene_ = async_->scene;
    }
  }
  bool hidePointer = processUIPointer();
  // Comes before processTextInput, so the focus it tests is the one held before this frame's keys
  // are applied to the field.
  processBackKey();
  processTextInput();
  // The components and sequences of the scene see no pointer during an overlay's gesture; the backend keeps
  // tracking it, so the real input comes back after them.
  std::optional<Input> held;
  if (hidePointer) {
    held = input;
    input.touches.clear();
    for (int b = 0; b < 3; ++b) input.mouseHeld[b] = input.mouseDown[b] = input.mouseUp[b] = false;
  }
  // Objects created from here on wait until the next frame for start() and update().
  std::size_t n = objects_.size();
  for (std::size_t i = 0; i < n; ++i) {
    GameObject* o = objects_[i].get();
    if (o->destroyed || !o->activeInHierarchy()) continue;
    for (std::size_t k = 0; k < o->components().size(); ++k) {
      auto c = o->components()[k];
      // A component added during this frame and not yet awoken is left for a later one, which
      // keeps awake() ahead of start().
      if (c->started || !c->awoken) continue;
      c->started = true;
      c->start();
    }
  }
  // The first loop has gone over every object before any update() here. The extra bound covers an
  // update that opens a scene directly and so shrinks the store.
  for (std::size_t i = 0; i < n && i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->destroyed || !o->activeInHierarchy()) continue;
    for (std::size_t k = 0; k < o->components().size(); ++k) {
      auto c = o->components()[k];
      if (c->started && c->alive()) c->update();
    }
  }
  stepCoroutines();
  if (held) {
    input.touches = held->touches;
    for (int b = 0; b < 3; ++b) {
      input.mouseHeld[b] = held->mouseHeld[b];
      input.mouseDown[b] = held->mouseDown[b];
      input.mouseUp[b] = held->mouseUp[b];
    }
  }
  // Runs before the switch, so objects destroyed in this frame are gone even when the scene stays.
  flushDestroyed();
  // A copy: the switch clears pendingScene_ while it still reads the name.
  if (pendingScene_) switchScene(std::string(*pendingScene_));
  // The clock moves last: a scene built just above still sees this frame's number, and sequences
  // it starts are first stepped in the next frame.
  time += deltaTime;
  ++frameCount;
}

Camera* Engine::mainCamera() const {
  if (auto* o = find("Main Camera")) return o->getComponent<Camera>();
  return nullptr;
}

namespace {
struct View {
  Vec3 eye;
  bool ortho = true;
  float scale = 100;  // ortho: pixels per unit; perspective: focal length in pixels
};

// With no main camera the defaults hold: eye at the origin and 100 pixels per unit.
View viewOf(const Engine& e) {
  View v;
  Camera* cam = e.mainCamera();
  if (!cam) return v;
  v.eye = cam->gameObject().position;
  v.ortho = cam->orthographic;
  // A size of 5 on a screen 1080 pixels high gives 1080 / 10 = 108 pixels per unit. In
  // perspective, dividing by 360 turns the full angle in degrees into half of it in radians: 60
  // degrees gives 540 / tan(30°), about 935.
  if (v.ortho) v.scale = e.screenHeight / (2.0f * cam->orthographicSize);
  else v.scale = (e.screenHeight / 2.0f) / std::tan(cam->fieldOfView * 3.14159265f / 360.0f);
  return v;
}
}  // namespace

float Engine::pixelsPerUnitAt(Vec3 p) const {
  View v = viewOf(*this);
  if (v.ortho) return v.scale;
  float d = p.z - v.eye.z;
  // The camera looks along +z. A point behind it or closer than 0.01 gives 0, which worldToScreen
  // reports as no position.
  return d > 0.01f ? v.scale / d : 0.0f;
}

Vec3 Engine::screenToWorld(Vec2 px) const {
  View v = viewOf(*this);
  // k is world units per pixel on the plane z = 0. With the eye at z = -10 and a focal length of
  // 935 it is about 0.0107. The y term is subtracted because pixels grow downwards and the world
  // upwards.
  float k = v.ortho ? 1.0f / v.scale : (0.0f - v.eye.z) / v.scale;
  return {v.eye.x + (px.x - screenWidth / 2.0f) * k, v.eye.y - (px.y - screenHeight / 2.0f) * k, 0};
}

std::optional<Vec2> Engine::worldToScreen(Vec3 p) const {
  float ppu = pixelsPerUnitAt(p);
  if (ppu <= 0) return std::nullopt;
  View v = viewOf(*this);
  return Vec2{screenWidth / 2.0f + (p.x - v.eye.x) * ppu, screenHeight / 2.0f - (p.y - v.eye.y) * ppu};
}

namespace {
// Slab test of a segment against an axis-aligned box; returns the entry fraction in [0, 1].
std::optional<float> segmentBox(const float* a, const float* d, const float* lo, const float* hi, int dims) {
  // The range [t0, t1] is the part of the segment inside the slabs seen so far. From 0 with a
  // length of 10 along one axis, a box from 4 to 6 narrows it to [0.4, 0.6], so the entry is 0.4.
  // A start inside the box returns 0.
  float t0 = 0, t1 = 1;
  for (int i = 0; i < dims; ++i) {
    // A segment parallel to this slab would divide by almost zero. It misses if it lies outside
    // the slab; otherwise this axis sets no limit.
    if (std::fabs(d[i]) < 1e-9f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return std::nullopt;
      continue;
    }
    float ta = (lo[i] - a[i]) / d[i], tb = (hi[i] - a[i]) / d[i];
    // Going in the negative direction meets the high face first, so the two fractions are put in
    // order.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return std::nullopt;
  }
  return t0;
}
}  // namespace

std::optional<RayHit> Engine::linecast3D(Vec3 from, Vec3 to) const {
  float a[3] = {from.x, from.y, from.z};
  float d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
  float total = (to - from).length();
  std::optional<RayHit> best;
  for (auto& op : objects_) {
    GameObject& o = *op;
    if (o.destroyed || !o.activeInHierarchy()) continue;
    auto* col = o.getComponent<BoxCollider>();
    if (!col) continue;
    // Half extents: the collider's size times the object's scale. The box stays aligned to the
    // axes, as rotation plays no part.
    Vec3 h{col->size.x * o.scale.x / 2, col->size.y * o.scale.y / 2, col->size.z * o.scale.z / 2};
    float lo[3] = {o.position.x - h.x, o.position.y - h.y, o.position.z - h.z};
    float hi[3] = {o.position.x + h.x, o.position.y + h.y, o.position.z + h.z};
    // The fraction times the segment's length is the distance. The strict comparison keeps the
    // earlier object when two are equally near.
    if (auto t = segmentBox(a, d, lo, hi, 3); t && (!best || *t * total < best->distance))
      best = RayHit{&o, from + (to - from) * *t, *t * total};
  }
  return best;
}

// The smaller ratio makes the whole reference area fit. A 540 x 1080 screen gives min(0.5, 0.5625)
// = 0.5, so canvasSize is 1080 x 2160: the spare room extends the canvas instead of leaving bars.
float Engine::canvasScale() const { return std::min(screenWidth / kCanvasWidth, screenHeight / kCanvasHeight); }

Vec2 Engine::canvasSize() const {
  float s = canvasScale();
  return {screenWidth / s, screenHeight / s};
}

ScreenRect Engine::rectOf(const GameObject& o) const {
  ScreenRect parent{0, 0, canvasSize().x, canvasSize().y};
  // A parent without a UIRect is not followed further up; its child is laid out against the whole
  // canvas. uiLayout keeps the same rule and must change together with this.
  if (o.parent() && o.parent()->getComponent<UIRect>()) parent = rectOf(*o.parent());
  auto* r = o.getComponent<UIRect>();
  if (!r) return parent;
  if (r->stretch) return parent;
  float ax = parent.x + r->anchor.x * parent.w, ay = parent.y + r->anchor.y * parent.h;
  // With the default anchor, pivot and size on a 1080 x 2160 canvas, the anchor point is (540,
  // 1080) and the corner is (490, 1030), which centres the widget.
  return {ax + r->offset.x - r->pivot.x * r->size.x, ay + r->offset.y - r->pivot.y * r->size.y, r->size.x, r->size.y};
}

ScreenRect Engine::screenRectOf(const GameObject& o) const {
  ScreenRect c = rectOf(o);
  float s = canvasScale();
  return {c.x * s, c.y * s, c.w * s, c.h * s};
}

std::optional<Vec2> Engine::screenCenterOf(const GameObject& o) const {
  if (isUI(o)) return screenRectOf(o).center();
  return worldToScreen(o.position);
}

std::vector<Engine::UIPlacement> Engine::uiLayout() const {
  const float s = canvasScale();
  const ScreenRect canvas{0, 0, canvasSize().x, canvasSize().y};
  std::vector<UIPlacement> out;
  // `within` is the canvas rectangle of the parent's layout: the parent's own when it has a UIRect (see rectOf).
  std::function<void(GameObject*, const ScreenRect&)> visit = [&](GameObject* o, const ScreenRect& within) {
    // A hidden object ends the walk for its whole subtree, so testing its own flag is enough.
    if (o->destroyed || !o->activeSelf()) return;
    const UIRect* r = o->getComponent<UIRect>();
    ScreenRect c = within;
    if (r && !r->stretch) {
      float ax = within.x + r->anchor.x * within.w, ay = within.y + r->anchor.y * within.h;
      c = {ax + r->offset.x - r->pivot.x * r->size.x, ay + r->offset.y - r->pivot.y * r->size.y, r->size.x, r->size.y};
    }
    // Objects without a UIRect inside a UI tree are listed too, with the rectangle they were
    // handed.
    out.push_back({o, {c.x * s, c.y * s, c.w * s, c.h * s}});
    for (auto* child : o->children()) visit(child, r ? c : canvas);
  };
  std::vector<std::pair<int, GameObject*>> roots;
  for (auto& o : objects_)
    if (!o->parent())
      if (const UIRect* r = o->getComponent<UIRect>()) roots.emplace_back(r->layer, o.get());
  // Must be stable so that roots on one layer keep their creation order: layers 0, 100, 0 are
  // drawn as first, third, second.
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [layer, root] : roots) visit(root, canvas);
  return out;
}

GameObject* Engine::uiTargetAt(Vec2 px) const {
  auto order = uiLayout();
  // Walks the drawing order backwards, so the widget drawn last is asked first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!it->rect.contains(px)) continue;
    GameObject* o = it->object;
    auto* button = o->getComponent<UIButton>();
    auto* toggle = o->getComponent<UIToggle>();
    auto* image = o->getComponent<UIImage>();
    bool field = o->getComponent<UITextField>() != nullptr;
    // A disabled button lets the touch through to what lies beneath, unless its image is a raycast
    // target. In that case the object is still returned and blocks the touch, though activate()
    // then does nothing with it.
    bool takes = (button && button->interactable) || toggle || field || (image && image->raycastTarget);
    if (takes) return o;
  }
  return nullptr;
}

namespace {
bool activate(GameObject* target) {
  if (!target) return false;
  if (auto* f = target->getComponent<UITextField>()) {
    f->focused = true;
    return true;
  }
  if (auto* b = target->getComponent<UIButton>(); b && b->interactable) {
    b->click();
    return true;
  }
  if (auto* t = target->getComponent<UIToggle>()) {
    // A toggle that is on within a group stays on when clicked, so a click cannot leave the group
    // with nothing chosen. The click still counts as taken.
    if (!(t->group && t->isOn)) t->setIsOn(!t->isOn);
    return true;
  }
  return false;
}
}  // namespace

bool Engine::uiClickAt(Vec2 px) { return activate(uiTargetAt(px)); }

bool Engine::processUIPointer() {
  // Each finger (or the mouse) presses and releases on its own, so a second finger's tap on a button is a click
  // whatever the first finger does meanwhile.
  auto press = [this](int pointer, Vec2 pos) {
    GameObject* t = uiTargetAt(pos);
    // The id is kept rather than the pointer, as the widget may be destroyed before the finger
    // lifts.
    presses_[pointer] = {t ? t->id() : 0, pos, t && rootLayerOf(*t) >= kOverlayLayer};
    // A press anywhere but on the focused field leaves it.
    if (UITextField* f = focusedTextField(); f && &f->gameObject() != t) f->focused = false;
  };
  auto release = [this](int pointer, Vec2 pos, bool ended) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return;
    const PointerPress pressed = it->second;
    // Removed before activate(), because a click may open a scene, which clears the presses. The
    // copy above keeps the values usable.
    presses_.erase(it);
    GameObject* t = uiTargetAt(pos);
    float dx = pos.x - pressed.at.x, dy = pos.y - pressed.at.y;
    // 30 canvas units at a scale of 0.5 are 15 pixels. The squares are compared below, which saves
    // a root.
    float slop = kClickSlop * canvasScale();
    if (ended && t && t->id() == pressed.target && dx * dx + dy * dy <= slop * slop) activate(t);
  };
  const bool touch = !input.touches.empty();
  if (touch) {
    // A finger that is gone without a release presses nothing any more.
    std::erase_if(presses_, [this](const auto& entry) {
      return entry.first != kMousePointer && std::none_of(input.touches.begin(), input.touches.end(),
                                                          [&](const Touch& t) { return t.fingerId == entry.first; });
    });
    for (const Touch& t : input.touches)
      if (t.phase == TouchPhase::Began) press(t.fingerId, t.position);
  } else if (input.mouseDown[0]) {
    press(kMousePointer, input.mousePosition);
  }
  // Read after the presses and before the releases, so the scene misses the pointer both in the
  // frame where an overlay gesture begins and in the one where it ends.
  const bool hide = overlayGesture();
  if (touch) {
    // A cancelled touch also drops its press, but clicks nothing.
    for (const Touch& t : input.touches)
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
        release(t.fingerId, t.position, t.phase == TouchPhase::Ended);
  } else if (input.mouseUp[0]) {
    release(kMousePointer, input.mousePosition, true);
  }
  return hide;
}

bool Engine::overlayGesture() const {
  return std::any_of(presses_.begin(), presses_.end(), [](const auto& entry) { return entry.second.overlay; });
}

// Only the root's layer counts; a layer set on a nested widget has no effect here. A root without
// a UIRect counts as layer 0.
int Engine::rootLayerOf(const GameObject& o) const {
  const GameObject* root = &o;
  while (root->parent()) root = root->parent();
  auto* r = root->getComponent<UIRect>();
  return r ? r->layer : 0;
}

UITextField* Engine::focusedTextField() const {
  for (auto& o : objects_) {
    if (o->destroyed || !o->activeInHierarchy()) continue;
    if (auto* f = o->getComponent<UITextField>(); f && f->focused) return f;
  }
  return nullptr;
}

bool Engine::pressBack() {
  // The layout holds only shown objects, in drawing order, so the walk from its end meets the
  // frontmost window first.
  const std::vector<UIPlacement> placed = uiLayout();
  for (auto it = placed.rbegin(); it != placed.rend(); ++it)
    if (auto* window = it->object->getComponent<BackKeyWindow>()) {
      if (window->onBack) window->onBack();
      return true;
    }
  for (const std::string& name : backButtons_) {
    GameObject* o = find(name);
    if (!o || !o->activeInHierarchy()) continue;
    auto* button = o->getComponent<UIButton>();
    if (!button || !button->interactable) continue;
    button->click();
    // Returns at once after the click, which may have opened a scene and cleared the list being
    // walked.
    return true;
  }
  return false;
}

// Escape goes back unless a text field has the focus, where it only leaves the field.
void Engine::processBackKey() {
  if (std::find(input.keysPressed.begin(), input.keysPressed.end(), Key::Escape) == input.keysPressed.end()) return;
  // With a field in focus, pressBack() is not called at all, so one key press cannot both leave
  // the field and go back.
  const bool taken = focusedTextField() || pressBack();
  if (backKeyDone) backKeyDone(taken);
}

void Engine::processTextInput() {
  if (input.textTyped.empty() && input.keysPressed.empty()) return;
  if (UITextField* f = focusedTextField()) f->applyInput(input);
}

void Engine::playSound(const std::string& name) {
  if (name.empty()) return;
  // Recorded before the file is looked up, so the list also holds sounds that have no file or no
  // player, as in a run without a backend.
  playedSounds.push_back(name);
  std::string path = resources.soundPath(name);
  if (soundSink_ && !path.empty()) soundSink_(path);
}

// Defined here because the header sees only the forward declaration of the JSON type, which is not
// enough to return one by value.
nlohmann::json BackendAccess::dumpScene(const Engine& e) { return e.dumpScene(); }

nlohmann::json Engine::dumpScene() const {
  auto objs = nlohmann::json::array();
  for (auto& op : objects_) {
    const GameObject& o = *op;
    if (o.destroyed) continue;
    nlohmann::json j;
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    // A braced list of numbers becomes a JSON array, while the list of string-led pairs returned
    // at the end becomes an object.
    j["position"] = {o.position.x, o.position.y, o.position.z};
    if (o.parent()) j["parent"] = o.parent()->name;
    if (isUI(o)) {
      ScreenRect r = screenRectOf(o);
      j["screenRect"] = {r.x, r.y, r.w, r.h};
    }
    // Components write into the same JSON object as the fields above, so a key they reuse would
    // replace one of those.
    for (auto& c : o.components()) c->dump(j);
    objs.push_back(std::move(j));
  }
  return {{"scene", sceneName_},
          {"frame", frameCount},
          {"screen", {screenWidth, screenHeight}},
          {"objects", objs},
          {"sounds", playedSounds}};
}

}  // namespace tw
