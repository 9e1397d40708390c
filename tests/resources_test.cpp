// Shipped resources: every picture and sound the scenes name exists, and the font covers every text.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "platform/resources.h"
#include "rules/wording.h"

namespace tw {
namespace {

Resources shipped() {
  Resources r;
  r.addFolder(shippedResourceFolder());
  return r;
}

// Decodes UTF-8 into code points.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

TEST(ShippedResources, EveryPictureTheScenesNameExists) {
  Resources r = shipped();
  std::vector<std::string> names = {"BoardBackground", "Spark",      "IconChild",   "IconHint",       "IconPlus",
                                    "IconBack",        "IconPrevious", "IconRestart", "IconNext",       "IconStar",
                                    "IconSoundOn",     "IconSoundOff", "IconClose",   "IconVideo",      "Panel",
                                    "ButtonGreen",     "ButtonOrange", "TitleLogo",   "LoadingBarBack", "LoadingBarFill"};
  for (int k = 1; k <= 7; ++k) names.insert(names.end(), {"Bus" + std::to_string(k), "Marker" + std::to_string(k)});
  for (int k = 1; k <= 20; ++k) names.push_back("Child" + std::to_string(k));
  for (const auto& n : names) EXPECT_FALSE(r.picturePath(n).empty()) << n;
}

TEST(ShippedResources, EveryLanguageHasItsTwoPictures) {
  Resources r = shipped();
  for (int l = 0; l < kLanguageCount; ++l)
    for (int row : {14, 28}) {
      std::string name = wording(static_cast<Language>(l), row);
      EXPECT_FALSE(r.picturePath(name).empty()) << name;
    }
}

TEST(ShippedResources, EverySoundExists) {
  Resources r = shipped();
  for (const char* s : {"LevelComplete", "Click", "PuzzleMove", "EnterLevel"})
    EXPECT_FALSE(r.soundPath(s).empty()) << s;
}

TEST(ShippedResources, TheFontDrawsEveryCharacterOfEveryText) {
  Resources r = shipped();
  std::string file = r.fontPath("TrottawaySans.otf");
  ASSERT_FALSE(file.empty());
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* f = TTF_OpenFont(file.c_str(), 24);
  ASSERT_NE(f, nullptr);
  std::string missing;
  for (char32_t cp : codePoints(wordingAllCharacters()))
    if (cp >= 0x20 && !TTF_GlyphIsProvided32(f, cp)) missing += " U+" + std::to_string(cp);
  EXPECT_TRUE(missing.empty()) << missing;
  TTF_CloseFont(f);
}

// Each language is drawn with its own face of the font family, and that face holds every character of its texts.
TEST(ShippedResources, EachLanguageIsDrawnWithItsOwnFace) {
  struct Case {
    const char* locale;
    const char* family;  // the face's family name as the font file gives it
  };
  const Case cases[] = {{"ja", "Noto Sans CJK JP"}, {"ko", "Noto Sans CJK KR"}, {"zh_TW", "Noto Sans CJK TC"},
                        {"zh_CN", "Noto Sans CJK SC"}, {"en", "Noto Sans CJK SC"},    {"ru", "Noto Sans CJK SC"},
                        {"fr", "Noto Sans CJK SC"}};
  Resources r = shipped();
  ASSERT_EQ(TTF_Init(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Language language = languageFromLocale(c.locale);
    const std::string file = r.fontPath(std::string(fontFileFor(language)));
    ASSERT_FALSE(file.empty()) << fontFileFor(language);
    TTF_Font* f = TTF_OpenFont(file.c_str(), 24);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(TTF_FontFaceFamilyName(f)), c.family);
    std::string missing;
    for (char32_t cp : codePoints(wordingCharacters(language)))
      if (cp >= 0x20 && !TTF_GlyphIsProvided32(f, cp)) missing += " U+" + std::to_string(cp);
    EXPECT_TRUE(missing.empty()) << missing;
    TTF_CloseFont(f);
  }
}

}  // namespace
}  // namespace tw
