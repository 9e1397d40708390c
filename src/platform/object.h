// Scene objects and their components: names, tags, active flags, positions and per-frame callbacks.
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/task.h"
#include "rules/types.h"

namespace tw {

class Engine;
class GameObject;

// A scene object's handle: stays valid as a value after the object is gone, when the engine reads it as null.
struct ObjectId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  virtual void awake() {}   // once, right after the object and its components are set up
  virtual void start() {}   // once, before the first update in which the object is active
  virtual void update() {}  // every frame while the object is active
  // Adds what this component shows to the object's entry of a scene dump.
  virtual void dump(nlohmann::json&) const {}

  GameObject& gameObject() const { return *object_; }
  // False once the owning object is queued for destruction or gone.
  bool alive() const;
  Engine& engine() const;
  // Starts a timed sequence owned by this component: it runs up to its first wait now,
  // and stops when the component's object is destroyed.
  void startCoroutine(Task task);

  bool awoken = false;
  bool started = false;

 private:
  friend class GameObject;
  GameObject* object_ = nullptr;
};

// Stops the program: a caller used a reference or slot whose object is gone (a fault, never an input).
[[noreturn]] void referenceGone(const char* type);

class GameObject {
 public:
  GameObject(Engine& engine, std::uint64_t id, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::uint64_t id() const { return id_; }
  ObjectId handle() const { return {id_}; }
  Engine& engine() const { return engine_; }

  std::string name;
  std::string tag;
  Vec3 position;
  Vec3 rotation;  // Euler angles in degrees
  Vec3 scale{1, 1, 1};

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Showing or hiding an object asks for the next frame, so what it starts or shows is not left waiting.
  void setActive(bool on);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  void setParent(GameObject* parent);
  // Direct child by name, active or not.
  GameObject* findChild(const std::string& childName) const;

  // Adds a component; its awake() runs once the object is fully built (see Engine).
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    c->object_ = this;
    components_.push_back(c);
    componentAdded();
    return *c;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The component the caller knows the object has: stops the program when it is missing.
  template <class T>
  T& component() const {
    T* t = getComponent<T>();
    if (!t) referenceGone(typeid(T).name());
    return *t;
  }
  template <class T>
  std::shared_ptr<T> getShared() const {
    for (auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  bool persistent = false;  // survives scene changes
  bool destroyed = false;   // queued for destruction at the end of the frame

 private:
  void componentAdded();  // tells the engine a component waits for its awake()

  Engine& engine_;
  std::uint64_t id_;
  bool active_ = true;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

// A global instance slot of a controller class: empty until set, and empty again once the
// instance's object is destroyed.
template <class T>
class ControlSlot {
 public:
  T* get() const {
    auto p = ptr_.lock();
    return p && p->alive() ? p.get() : nullptr;
  }
  void set(T& t) { ptr_ = std::static_pointer_cast<T>(t.shared_from_this()); }
  void reset() { ptr_.reset(); }
  // A controller's awake(): `self` takes the empty slot; when another instance holds it, self's object is
  // destroyed at the end of the frame and the answer is false.
  bool claim(T& self) {
    if (!get()) set(self);
    if (get() == &self) return true;
    self.engine().destroy(&self.gameObject());
    return false;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) referenceGone(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace tw
