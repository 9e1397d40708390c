// The one line splitter: its rule, the two things a reader may keep, and the old names that follow it.
#include "rules/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/basics.h"

namespace tw {
namespace {

std::string shown(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  return '"' + out + '"';
}

struct Case {
  std::string_view text;
  std::vector<std::string_view> lines;     // the rule
  std::vector<std::string_view> keepCr;    // keepCarriageReturns
  std::vector<std::string_view> keepLast;  // keepEmptyLast
  std::vector<std::string_view> keepBoth;
};

const Case kCases[] = {
    {"", {}, {}, {""}, {""}},
    {"a", {"a"}, {"a"}, {"a"}, {"a"}},
    {"a\n", {"a"}, {"a"}, {"a", ""}, {"a", ""}},
    {"\n", {""}, {""}, {"", ""}, {"", ""}},
    {"a\n\nb", {"a", "", "b"}, {"a", "", "b"}, {"a", "", "b"}, {"a", "", "b"}},
    {"a\nb\r\n", {"a", "b"}, {"a", "b\r"}, {"a", "b", ""}, {"a", "b\r", ""}},
    {"a\r\nb\r\n\r\n", {"a", "b", ""}, {"a\r", "b\r", "\r"}, {"a", "b", "", ""}, {"a\r", "b\r", "\r", ""}},
    {"a\r\r\n", {"a\r"}, {"a\r\r"}, {"a\r", ""}, {"a\r\r", ""}},  // one carriage return per line end
    {"a\rb\n", {"a\rb"}, {"a\rb"}, {"a\rb", ""}, {"a\rb", ""}},   // one inside a line stays
    {"a\r", {"a"}, {"a\r"}, {"a"}, {"a\r"}},                      // a last line without a line feed
};

TEST(TextLines, OneRuleAndWhatEachOptionKeeps) {
  for (const Case& c : kCases) {
    EXPECT_EQ(textLines(c.text), c.lines) << shown(c.text);
    EXPECT_EQ(textLines(c.text, {.keepCarriageReturns = true}), c.keepCr) << shown(c.text);
    EXPECT_EQ(textLines(c.text, {.keepEmptyLast = true}), c.keepLast) << shown(c.text);
    EXPECT_EQ(textLines(c.text, {.keepCarriageReturns = true, .keepEmptyLast = true}), c.keepBoth) << shown(c.text);
  }
}

TEST(TextLines, LinesAreViewsIntoTheText) {
  const std::string text = "ab\ncd";
  const std::vector<std::string_view> lines = textLines(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].data(), text.data() + 3);
}

TEST(TextLines, WithoutLineEndDropsOneCarriageReturn) {
  EXPECT_EQ(withoutLineEnd("ab\r"), "ab");
  EXPECT_EQ(withoutLineEnd("ab\r\r"), "ab\r");
  EXPECT_EQ(withoutLineEnd("ab"), "ab");
  EXPECT_EQ(withoutLineEnd(""), "");
}

}  // namespace
}  // namespace tw
