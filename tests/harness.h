// Test fixture: an engine with the shipped resources, a fresh data folder and every scene registered.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "rules/test_support.h"
#include "platform/frame_runner.h"
#include "scenes/scenes.h"
#include "settings/settings.h"

namespace tw::test {

// True when some line of the log holds `fragment`.
inline bool logMentions(const Log& log, const std::string& fragment) {
  for (const auto& line : log.lines())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

class EngineHarness {
 public:
  explicit EngineHarness(int width = 540, int height = 1080, const std::string& ads = "off",
                         const std::vector<std::string>& extraResources = {}) {
    engine = std::make_unique<Engine>();
    engine->screenWidth = width;
    engine->screenHeight = height;
    engine->dataPath = data.path();
    engine->systemLanguage = "en_US";
    engine->options["ads"] = ads;
    engine->log.setEcho(false);
    engine->random.setSeed(7);
    for (auto& f : extraResources) engine->resources.addFolder(f);
    engine->resources.addFolder(shippedResourceFolder());
    registerScenes(*engine);
  }
  // Creates the long-lived objects, applies `before` to the settings, then opens the scene.
  template <class F>
  void open(const std::string& scene, F before) {
    createPersistentObjects(*engine);
    engine->awakePending();
    before(*Settings::control);
    engine->openScene(scene);
  }
  void open(const std::string& scene) {
    open(scene, [](Settings&) {});
  }
  // Frames through the program's own frame loop, with `input` applied after each frame's reset.
  void frames(int n, std::function<void()> input = {}) {
    FrameLoop loop;
    loop.maxFrames = engine->frameCount + n;
    loop.stepSeconds = 0;
    loop.beforeStep = std::move(input);
    runFrames(*engine, loop);
  }
  // One frame with touch 0 in `phase` at a world position (converted through the main camera).
  void touchWorld(TouchPhase phase, Vec3 world) {
    auto px = engine->worldToScreen(world);
    ASSERT_TRUE(px.has_value());
    touchPixel(phase, *px);
  }
  void touchPixel(TouchPhase phase, Vec2 px) {
    frames(1, [&] { engine->input.touches = {{0, px, phase}}; });
  }
  Settings& settings() { return *Settings::control; }

  TempDir data;
  std::unique_ptr<Engine> engine;
};

}  // namespace tw::test
