// Input scripts: frames that go back or cannot be counted to are errors naming the line; the type command.
#include <fstream>
#include <variant>

#include <gtest/gtest.h>

#include "cli_helpers.h"
#include "platform/headless/input_script.h"

namespace tw {
namespace {

// The commands of a script that must parse; none, with a failure naming the error, otherwise.
std::vector<ScriptCommand> commandsOf(const std::string& text) {
  // The parser returns either the commands or a ScriptError, never a partial list beside an error.
  auto r = parseInputScript(text);
  auto* cmds = std::get_if<std::vector<ScriptCommand>>(&r);
  // The streamed message is evaluated only when the check fails, so std::get is not reached while
  // `r` holds commands, where it would throw. EXPECT is used because ASSERT cannot return from a
  // function with a result.
  EXPECT_TRUE(cmds) << "line " << std::get<ScriptError>(r).line << ": " << std::get<ScriptError>(r).message;
  // After a failure the caller gets an empty list, which its own ASSERT on the size stops before
  // any indexing.
  return cmds ? *cmds : std::vector<ScriptCommand>{};
}

TEST(InputScriptFrames, FramesMayStayOrGrowAndGoUpToTheCap) {
  auto cmds = commandsOf(
      "at 0 call Go\n"
      "at 0 dump a.json\n"
      "# a comment does not count as a frame\n"
      "at 7 call Go\n"
      "at 1000000000 dump z.json\n");
  ASSERT_EQ(cmds.size(), 4u);
  // Ties the constant to the 1000000000 written in the script above; one more is refused in the
  // next test, so changing the cap means changing both.
  EXPECT_EQ(cmds[3].frame, kMaxScriptFrame);
}

TEST(InputScriptFrames, FrameGoingBackOrTooLargeIsAnErrorNamingTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* mentions;
  };
  // 9223372036854775807 is the largest signed 64-bit value and the longer number does not fit one
  // at all, yet both must be reported as too large rather than wrap around. A sign makes it a bad
  // number instead, however many digits follow.
  const Case cases[] = {
      {"at 5 dump a.json\nat 2 dump b.json\n", 2, "earlier than frame 5"},
      {"at 5 call Go\n\n# later\nat 6 call Go\nat 4 call Go\n", 5, "earlier than frame 6 on line 4"},
      {"at 1000000001 call Go\n", 1, "too large"},
      {"at 9223372036854775807 call Go\n", 1, "too large"},
      {"at 99999999999999999999999 call Go\n", 1, "too large"},
      {"at 1 call Go\nat -99999999999999999999999 call Go\n", 2, "bad frame number"},
      {"at +3 call Go\n", 1, "bad frame number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = parseInputScript(c.text);
    auto* err = std::get_if<ScriptError>(&r);
    // Ends the whole test, because `err` is dereferenced next.
    ASSERT_TRUE(err);
    EXPECT_EQ(err->line, c.line);
    EXPECT_NE(err->message.find(c.mentions), std::string::npos) << err->message;
  }
}

TEST(InputScriptType, TypeTakesTheNameAndTheRestOfTheLineWithLineBreaks) {
  struct Case {
    const char* line;
    const char* name;
    const char* text;
  };
  // Blanks around the text are dropped and those inside it kept. In the script, a backslash and n
  // become a line break, while two backslashes become one, so the n after them stays a letter. A
  // backslash before t or at the end of the line is left as it is.
  const Case cases[] = {
      {"at 3 type LevelText 17", "LevelText", "17"},
      {"at 3 type LevelText  two  words here \r", "LevelText", "two  words here"},
      {"at 3 type Board AB##\\nCD##", "Board", "AB##\nCD##"},
      {"at 3 type Board a\\\\nb \\t\\", "Board", "a\\nb \\t\\"},
      {"at 3 type LevelText", "LevelText", ""},
      // Any blank a word ends at, as the words themselves are split.
      {"at 3 type LevelText\vhello world", "LevelText", "hello world"},
      {"at 3\ftype\tClick\f OK\v", "Click", "OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // These scripts have no final line break, so the last line must be parsed without one.
    auto cmds = commandsOf(c.line);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Kind::Type);
    EXPECT_EQ(cmds[0].frame, 3);
    EXPECT_EQ(cmds[0].name, c.name);
    EXPECT_EQ(cmds[0].arg, c.text);
  }
  // A missing text is allowed and gives an empty one, as above, but a missing name is an error.
  auto r = parseInputScript("at 1 call Go\nat 2 type\n");
  auto* err = std::get_if<ScriptError>(&r);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->line, 2);
}

TEST(InputScriptKey, KeyPressesOneNamedKeyAndRefusesOthers) {
  auto cmds = commandsOf("at 1 key Escape\nat 2 key AC_Back\nat 3 key F11\nat 4 key Return\nat 5 key Backspace\n");
  ASSERT_EQ(cmds.size(), 5u);
  const Key want[] = {Key::Escape, Key::Escape, Key::F11, Key::Return, Key::Backspace};  // a phone's back is Escape
  // Indexing `want` by the number of commands is in range because the ASSERT above fixed it at
  // five.
  for (std::size_t i = 0; i < cmds.size(); ++i) {
    EXPECT_EQ(cmds[i].kind, ScriptCommand::Kind::Key);
    EXPECT_EQ(cmds[i].key, want[i]) << i;
  }
  // An unknown key, no key, two keys and a known name in the wrong case; names are matched with
  // their case.
  for (const char* bad : {"at 1 key Space\n", "at 1 key\n", "at 1 key Escape Return\n", "at 1 key escape\n"}) {
    auto r = parseInputScript(bad);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(r)) << bad;
    EXPECT_EQ(std::get<ScriptError>(r).line, 1) << bad;
    EXPECT_NE(std::get<ScriptError>(r).message.find("key"), std::string::npos) << bad;
  }
}

TEST(InputScriptFrames, TheProgramExitsWithStatus2NamingTheLine) {
  test::TempDir d;
  const std::string script = d.path() + "/back.txt";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the program reads it.
  std::ofstream(script) << "at 5 dump " << d.path() << "/a.json\nat 2 dump " << d.path() << "/b.json\n";
  // Ten frames reach past frame 5, so a run that had started could have written a.json; its
  // absence shows that the whole script is parsed first.
  auto r = test::runTrottaway({"--headless", "--data-dir", d.path(), "--frames", "10", "--input", script});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(d.path() + "/a.json")) << "the run started despite the bad script";
}

// A command that names what the scene does not have, or a dump that cannot be written, stops the run at its frame
// with status 2 and one line naming the script's line; the commands after it never run.
TEST(InputScriptRun, ACommandTheSceneCannotCarryOutIsAnErrorNamingTheLine) {
  struct Case {
    const char* scene;
    std::string command;  // line 2 of the script
    std::string error;    // what the error line says after "line 2: "
  };
  // Declared before the cases because the last one builds its paths from it.
  test::TempDir d;
  const Case cases[] = {
      {"Start", "at 3 call NoSuchOperation", "scene 'Start' has no operation NoSuchOperation"},
      {"Start", "at 3 click NoSuchButton", "scene 'Start' has no live object NoSuchButton"},
      {"Start", "at 3 type StartButton hello", "scene 'Start' has no text field StartButton"},
      {"Create", "at 3 type NoSuchLabel hello", "scene 'Create' has no text field NoSuchLabel"},
      {"Start", "at 3 dump " + d.file("no-such-folder/d.json"), "cannot write dump " + d.file("no-such-folder/d.json")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Removes what the previous case left, so that the file found after the run is this run's own.
    std::filesystem::remove(d.file("before.json"));
    const std::string script = d.file("script.txt");
    test::writeText(script, "at 1 dump " + d.file("before.json") + "\n" + c.command + "\nat 5 dump " +
                                d.file("after.json") + "\n");
    // Twenty frames leave room for the dump at frame 5, so only the failed command can keep
    // after.json from being written.
    auto r = test::runTrottaway({"--headless", "--scene", c.scene, "--data-dir", d.path(), "--ads", "off", "--frames",
                                 "20", "--input", script, "--log", d.file("log.txt")});
    EXPECT_EQ(r.status, 2);
    const std::string line = "trottaway: " + script + " line 2: " + c.error + "\n";
    // Only the end is compared, so other output on standard error may come before the line.
    EXPECT_TRUE(r.err.ends_with(line)) << r.err;
    // The dump of frame 1 shows that the script parsed and ran up to the bad command, unlike a
    // syntax error, which stops the program before the first frame.
    EXPECT_TRUE(std::filesystem::exists(d.file("before.json")));
    EXPECT_FALSE(std::filesystem::exists(d.file("after.json"))) << "the run went on past the bad command";
  }
  // The same kinds of command, each naming what the scene has, run through.
  const std::string script = d.file("good.txt");
  // The dump comes last, so its file shows that none of the three commands before it stopped the
  // run.
  test::writeText(script, "at 1 call ShowSelectPackUI\nat 2 call ShowStartUI\nat 3 click StartButton\nat 5 dump " +
                              d.file("after.json") + "\n");
  auto r = test::runTrottaway(
      {"--headless", "--scene", "Start", "--data-dir", d.path(), "--ads", "off", "--input", script});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(d.file("after.json")));
}

}  // namespace
}  // namespace tw
