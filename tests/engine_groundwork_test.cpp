// Engine pieces the tools build on: handles, the order of 2D queries, text fields and keys, buttons by operation.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/frame_runner.h"
#include "platform/headless/headless_backend.h"

namespace tw {
namespace {

// Gives each test an engine of its own, with the log's echo off, and steps it through runFrames.
// The input callback becomes the loop's beforeStep, so what it puts into e.input is there when the
// frame is stepped.
struct Groundwork : ::testing::Test {
  Engine e;
  Groundwork() { e.log.setEcho(false); }
  void frames(int n, std::function<void()> input = {}) {
    FrameLoop loop;
    // maxFrames is measured against the engine's running frameCount, not against this call, so n
    // is added to it: after five frames, frames(3) has to stop at 8.
    loop.maxFrames = e.frameCount + n;
    loop.beforeStep = std::move(input);
    runFrames(e, loop);
  }
};

TEST_F(Groundwork, AHandleReadsAsNullOnceItsObjectIsQueuedOrGone) {
  GameObject& o = e.createObject("line");
  ObjectId id = o.handle();
  Ref<GameObject> ref(&o);
  EXPECT_EQ(e.get(id), &o);
  e.destroy(id);
  EXPECT_EQ(e.get(id), nullptr) << "queued for the end of the frame";
  EXPECT_EQ(static_cast<GameObject*>(ref), nullptr);
  frames(1);
  EXPECT_EQ(e.get(id), nullptr);
  e.destroy(id);  // gone: skipped
  EXPECT_EQ(e.get(ObjectId{}), nullptr);
  // Created after the first object has been freed, so an id handed out a second time would show up
  // here as a match with the stale handle.
  GameObject& other = e.createObject("next");
  EXPECT_NE(other.handle(), id) << "ids are never reused";
}

TEST_F(Groundwork, ARefToAComponentFollowsItsObject) {
  GameObject& o = e.createObject("text");
  UIText& t = o.addComponent<UIText>();
  Ref<UIText> ref(&t);
  EXPECT_EQ(ref.get(), &t);
  ref->text = "set through the ref";
  EXPECT_EQ(t.text, "set through the ref");
  // Only the object is destroyed, yet the ref to its component must read as null at once, before
  // any frame has ended.
  e.destroy(&o);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(Groundwork, ATextFieldTakesAClickTypingBackspaceAndLeavesOnAPressElsewhere) {
  GameObject& canvas = e.createObject("Canvas");
  canvas.addComponent<UIRect>().stretch = true;
  GameObject& o = e.createObject("LevelText", &canvas);
  auto& r = o.addComponent<UIRect>();
  r.anchor = r.pivot = {0, 0};
  r.size = {400, 100};
  o.addComponent<UIText>();
  UITextField& field = o.addComponent<UITextField>();
  std::vector<std::string> changes;
  field.onChanged.push_back([&](const std::string& v) { changes.push_back(v); });

  Vec2 inside = e.screenRectOf(o).center();
  // A tap takes two frames, the press and then the release at the same point, and the focus is
  // checked only after both.
  frames(1, [&] { e.input.touches = {{0, inside, TouchPhase::Began}}; });
  frames(1, [&] { e.input.touches = {{0, inside, TouchPhase::Ended}}; });
  ASSERT_TRUE(field.focused);
  frames(1, [&] { e.input.textTyped = "7é"; });
  frames(1, [&] {
    e.input.keysPressed = {Key::Return};
    e.input.textTyped = "x";
  });
  EXPECT_EQ(field.text(), "7éx\n") << "typed text comes before the keys of the same frame";
  // Both presses in one frame count: the first removes the line break, the second the x.
  frames(1, [&] { e.input.keysPressed = {Key::Backspace, Key::Backspace}; });
  EXPECT_EQ(field.text(), "7é");
  // é takes two bytes in UTF-8, so removing a single byte would leave a broken character behind
  // the 7.
  frames(1, [&] { e.input.keysPressed = {Key::Backspace}; });
  EXPECT_EQ(field.text(), "7") << "backspace removes a whole UTF-8 character";
  EXPECT_EQ(changes.back(), "7");
  frames(1, [&] { e.input.touches = {{0, {500, 900}, TouchPhase::Began}}; });
  EXPECT_FALSE(field.focused);
  frames(1, [&] { e.input.textTyped = "lost"; });
  EXPECT_EQ(field.text(), "7") << "no field has the focus";
}

TEST_F(Groundwork, AScriptTypeReplacesTheFieldText) {
  GameObject& o = e.createObject("LevelText");
  o.addComponent<UIRect>();
  o.addComponent<UIText>().text = "old";
  o.addComponent<UITextField>();
  // The doubled backslash puts a literal \n inside the script line, which becomes a line break in
  // the field, while the last \n ends the command. The typed text runs to the end of the line, so
  // the space before 99 stays.
  auto parsed = parseInputScript("at 0 type LevelText 7\\nLevel 99\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed));
  ScriptRunner runner(std::get<std::vector<ScriptCommand>>(parsed));
  auto backend = makeHeadlessBackend();
  FrameLoop loop;
  loop.backend = backend.get();
  loop.maxFrames = 1;
  // The runner acts before the step, so the command for frame 0 is carried out within the loop's
  // only frame.
  loop.beforeStep = [&] { runner.apply(e, *backend); };
  runFrames(e, loop);
  EXPECT_EQ(o.component<UIText>().text, "7\nLevel 99");
}

TEST_F(Groundwork, AButtonRunsItsOperationLikeACall) {
  std::vector<std::string> ran;
  e.bindOperation("GoToSelectLevel", Operation([&](const std::string& arg) { ran.push_back("go " + arg); }));
  GameObject& o = e.createObject("PackButton3");
  o.addComponent<UIRect>().size = {200, 200};
  UIButton& b = o.addComponent<UIButton>();
  b.operation = "GoToSelectLevel";
  b.operationArg = "3";
  // The click is sent directly, with no frame stepped, so the operation has already run when the
  // call returns.
  ASSERT_TRUE(BackendAccess::uiClickAt(e, e.screenRectOf(o).center()));
  e.callOperation("GoToSelectLevel", "3");
  EXPECT_EQ(ran, (std::vector<std::string>{"go 3", "go 3"}));
  // An operation that is not bound leaves a log line naming the button and the operation.
  b.operation = "Missing";
  BackendAccess::uiClickAt(e, e.screenRectOf(o).center());
  EXPECT_TRUE(e.log.contains("Button PackButton3: no operation Missing"));
}

TEST_F(Groundwork, TheFrameLoopStopsAtItsLimitOrCondition) {
  frames(5);
  EXPECT_EQ(e.frameCount, 5);
  FrameLoop loop;
  loop.until = [&] { return e.frameCount >= 7; };
  // The return value counts the frames of this call only: from frame 5 to frame 7 is 2.
  EXPECT_EQ(runFrames(e, loop), 2);
  // A quit request wins over the frame limit: the limit would be 10, but no frame is stepped.
  e.quitRequested = true;
  frames(3);
  EXPECT_EQ(e.frameCount, 7);
}

}  // namespace
}  // namespace tw
