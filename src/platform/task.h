// Timed sequences as C++20 coroutines: a Task waits seconds, one frame or a condition between its steps.
#pragma once
#include <algorithm>
#include <coroutine>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

namespace tw {

class Task {
 public:
  struct promise_type {
    double waitSeconds = 0;           // time left to wait; 0 with waitFrame false means run now
    bool waitFrame = false;           // resume at the next step
    std::function<bool()> waitUntil;  // resume once this returns true
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { destroy(); }

  bool done() const { return !handle_ || handle_.done(); }
  // Seconds of engine time before the routine may go on: 0 when it waits for the next frame or for a
  // condition (looked at every frame), infinity once it is done.
  double secondsToWake() const;
  // Advances the wait by dt seconds and resumes the routine when its wait is over.
  void step(double dt);
  // Runs the routine up to its first wait.
  void begin() {
    if (handle_ && !handle_.done()) handle_.resume();
  }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

inline double Task::secondsToWake() const {
  if (done()) return std::numeric_limits<double>::infinity();
  const auto& p = handle_.promise();
  if (p.waitFrame || p.waitUntil) return 0;
  return std::max(0.0, p.waitSeconds - 1e-6);
}

inline void Task::step(double dt) {
  if (done()) return;
  auto& p = handle_.promise();
  if (p.waitFrame) {
    p.waitFrame = false;
  } else if (p.waitUntil) {
    if (!p.waitUntil()) return;
    p.waitUntil = nullptr;
  } else {
    p.waitSeconds -= dt;
    if (p.waitSeconds > 1e-6) return;
    p.waitSeconds = 0;
  }
  handle_.resume();
}

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept { h.promise().waitFrame = true; }
  void await_resume() const noexcept {}
};

// Name a WaitUntil (and any other awaitable or argument with a destructor) before the co_await: GCC 12
// destroys such a temporary written inside the co_await expression twice.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Task::Handle h) { h.promise().waitUntil = std::move(condition); }
  void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double s) { return {s}; }
inline NextFrame nextFrame() { return {}; }

}  // namespace tw
