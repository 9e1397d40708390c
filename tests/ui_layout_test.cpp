// The UI layout walk that drawing and touches use: every widget of every scene, at every window shape, gets the
// rectangle screenRectOf gives it, in drawing order.
#include <gtest/gtest.h>

#include <set>

#include "harness.h"

namespace tw {
namespace {

TEST(UILayout, EachWidgetGetsTheRectangleItsOwnLookupGivesInDrawingOrder) {
  const std::pair<int, int> shapes[] = {{540, 1080}, {1080, 1080}, {1920, 1080}, {1280, 800}};
  for (auto [w, h] : shapes) {
    test::EngineHarness probe(w, h);
    for (const std::string& scene : probe.engine->sceneNames()) {
      SCOPED_TRACE(scene + " at " + std::to_string(w) + "x" + std::to_string(h));
      test::EngineHarness harness(w, h, "sim");
      harness.open(scene);
      harness.frames(40);  // the ad views are built and shown
      Engine& e = *harness.engine;
      auto layout = BackendAccess::uiLayout(e);
      std::set<GameObject*> seen;
      for (const Engine::UIPlacement& p : layout) {
        ScreenRect own = e.screenRectOf(*p.object);
        EXPECT_EQ(p.rect.x, own.x) << p.object->name;
        EXPECT_EQ(p.rect.y, own.y) << p.object->name;
        EXPECT_EQ(p.rect.w, own.w) << p.object->name;
        EXPECT_EQ(p.rect.h, own.h) << p.object->name;
        EXPECT_TRUE(seen.insert(p.object).second) << p.object->name << " placed twice";
        if (p.object->parent()) {
          EXPECT_TRUE(seen.count(p.object->parent())) << p.object->name << " before its parent";
        }
      }
      // Every shown widget is placed: those whose own flags and every parent's are on.
      for (GameObject* o : e.liveObjects()) {
        if (o->activeInHierarchy() && BackendAccess::isUI(e, *o)) {
          EXPECT_TRUE(seen.count(o)) << o->name << " is missing";
        }
      }
    }
  }
}

}  // namespace
}  // namespace tw
