// Text fields: how their text wraps into lines, and that it is drawn with its caret inside the box.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "harness.h"
#include "platform/components.h"
#include "platform/sdl/draw.h"
#include "ui/widgets.h"

namespace tw {
namespace {

// Ten pixels a byte, so widths are easy to count.
float tenPerByte(std::string_view s) { return 10.0f * static_cast<float>(s.size()); }

TEST(TextFieldLines, BreaksEndLinesAndLongLinesWrapAtBlanksOrInsideAWordWiderThanTheBox) {
  struct Case {
    const char* what;
    std::string text;
    float width;
    // The expected lines keep the blanks that end them, while the characters of a line break are
    // dropped.
    std::vector<std::string> lines;
  };
  // At ten pixels a byte a width of 70 holds seven bytes: "one two" fills it, the blank after it
  // passes the edge but stays on that line, and "three" starts the next. A width of 35 holds three
  // letters, so ten letters split 3, 3, 3 and 1. The accented letter takes two bytes, 20 pixels,
  // so 45 holds two whole ones.
  const Case cases[] = {
      {"empty: one empty line for the caret", "", 100, {""}},
      {"fits", "abc", 100, {"abc"}},
      {"wraps after the last blank that fits", "one two three", 70, {"one two ", "three"}},
      {"every kind of line break", "a\nb\r\nc\rd\ve\ff", 100, {"a", "b", "c", "d", "e", "f"}},
      {"the Unicode line breaks",
       "a\xC2\x85"
       "b\xE2\x80\xA8"
       "c\xE2\x80\xA9",
       100,
       {"a", "b", "c", ""}},
      {"a final break puts the caret on a new line", "ab\n", 100, {"ab", ""}},
      {"a word wider than the box", "abcdefghij", 35, {"abc", "def", "ghi", "j"}},
      {"a character is never cut", "\xC3\xA9\xC3\xA9\xC3\xA9", 45, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"blanks after a word may pass the edge", "abc    de", 40, {"abc    ", "de"}},
      {"a box narrower than a character still shows each", "abc", 5, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapFieldText(c.text, c.width, tenPerByte), c.lines) << c.what;
  }
}

// The drawn screen, for finding a field's ink.
class FieldDrawing : public test::DrawingFixture {
 protected:
  // Dark pixels of the drawn screen, inside and outside a rectangle.
  struct Ink {
    int inside = 0, outside = 0;
  };
  Ink inkAround(const ScreenRect& box) {
    Ink ink;
    for (int y = 0; y < surface_->h; ++y) {
      for (int x = 0; x < surface_->w; ++x) {
        // The pitch counts bytes a row, padding included, so a quarter of it is the row step in
        // 32-bit pixels; another pixel size would be misread here.
        const Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(p, surface_->format, &r, &g, &b);
        // Skips pixels whose channels add up to more than 384: white gives 765 and black 0, so of
        // a glyph's soft edge only the darker part counts.
        if (r + g + b > 3 * 128) continue;
        // One pixel of margin on each side, since the box has fractional coordinates and pixels do
        // not.
        const bool in = x >= box.x - 1 && x <= box.x + box.w + 1 && y >= box.y - 1 && y <= box.y + box.h + 1;
        ++(in ? ink.inside : ink.outside);
      }
    }
    return ink;
  }
};

TEST_F(FieldDrawing, TextOfManyLinesAndItsCaretStayInsideTheBox) {
  test::EngineHarness h(1080, 1080);
  Engine& e = *h.engine;
  GameObject& canvas = ui::canvas(e, "Canvas");
  ui::panel(e, "Paper", &canvas, {{0.5f, 0.5f}, {0, 0}, {1920, 1920}}, {1, 1, 1, 1}, 0);
  UIImage& back = ui::panel(e, "Field", &canvas, {{0.5f, 0.5f}, {0, 0}, {600, 150}}, {1, 1, 1, 1}, 0);
  GameObject& box = back.gameObject();
  auto& text = box.addComponent<UIText>();
  text.fontSize = 48;
  text.color = {0, 0, 0, 1};
  auto& field = box.addComponent<UITextField>();
  text.text =
      "a label that runs on\nand on past the edge of its box\xE2\x80\xA8with a verylongwordthatnevercomestoanend end";
  const ScreenRect r = e.screenRectOf(box);

  e.frameCount = 0;  // a frame in which a focused field's caret shows
  drawer_->drawIfChanged(e, true);
  const Ink unfocused = inkAround(r);
  EXPECT_GT(unfocused.inside, 0) << "no text drawn";
  EXPECT_EQ(unfocused.outside, 0) << "text drawn outside the box";

  // Text, box and frame count stay as in the first drawing, so more ink inside can only come from
  // the focus.
  field.focused = true;
  drawer_->drawIfChanged(e, true);
  const Ink focused = inkAround(r);
  EXPECT_GT(focused.inside, unfocused.inside) << "no caret";
  EXPECT_EQ(focused.outside, 0) << "the caret is outside the box";
}

}  // namespace
}  // namespace tw
