// Tests of the wording table: locale names to versions, environment lookup, and what every row must hold.
#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <iterator>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "rules/wording.h"

namespace {

// Checks the wording table from both ends: how a locale name or the environment leads to a
// version, and what the texts of that version must hold. The locale tests run lists of cases
// through the lookup functions, and the tests that touch real environment variables share a
// fixture that puts them back afterwards. The content tests walk this list of versions against the
// row numbers, with a small UTF-8 decoder as an independent reference. The character test at the
// end gathers the texts again and compares them with the published character set. A version
// missing from this list would escape the content checks, so it has to grow with the table.
const Language kAllLanguages[] = {Language::English,
                                  Language::ChineseSimplified,
                                  Language::ChineseTraditional,
                                  Language::French,
                                  Language::German,
                                  Language::Japanese,
                                  Language::Korean,
                                  Language::Portuguese,
                                  Language::Russian,
                                  Language::Spanish};

// Code points of a UTF-8 text, or nullopt when it is not valid UTF-8 (naive reference decoder).
std::optional<std::vector<char32_t>> decodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 0x6, so
    // one follows. A stray continuation byte such as 0x80 matches no pattern and gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // The lead and its followers need extra + 1 bytes. A lone 0xC3 at the end leaves 1 byte with
    // extra 1, and 1 <= 1 rejects it before the inner loop could read past the text. The
    // subtraction cannot wrap because i is below the size here.
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // followers. For "é", bytes C3 A9, the lead gives 3, and the loop makes (3 << 6) | 0x29 =
    // 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// One locale name with the version it must pick and a word from that version. The word alone would
// not do: Traditional Chinese and Japanese both have "練習", so the enum value is compared as well.
struct LocaleCase {
  const char* locale;
  Language language;
  const char* practice;  // row 20 in that version
};

TEST(Wording, LocaleNamesPickTheVersionAPersonExpects) {
  // The spellings vary on purpose: underscore or hyphen, upper or lower case, a codeset after a
  // dot, a modifier after @. None of these may change the version, while a Chinese script or
  // region must.
  const LocaleCase cases[] = {
      {"zh_TW", Language::ChineseTraditional, "練習"},
      {"zh_TW.UTF-8", Language::ChineseTraditional, "練習"},
      {"zh_HK", Language::ChineseTraditional, "練習"},
      {"zh_MO", Language::ChineseTraditional, "練習"},
      {"zh_Hant", Language::ChineseTraditional, "練習"},
      {"zh-Hant-TW", Language::ChineseTraditional, "練習"},
      {"zh_Hant_CN", Language::ChineseTraditional, "練習"},  // the script decides over the region
      {"ZH_tw", Language::ChineseTraditional, "練習"},
      {"zh", Language::ChineseSimplified, "练習"},
      {"zh_CN", Language::ChineseSimplified, "练習"},
      {"zh_CN.UTF-8", Language::ChineseSimplified, "练習"},
      {"zh_SG", Language::ChineseSimplified, "练習"},
      {"zh_Hans", Language::ChineseSimplified, "练習"},
      {"zh-Hans", Language::ChineseSimplified, "练習"},
      {"zh_Hans_HK", Language::ChineseSimplified, "练習"},
      {"it_IT", Language::English, "Practice"},
      {"nl_NL.UTF-8", Language::English, "Practice"},
      {"en_US", Language::English, "Practice"},
      {"C", Language::English, "Practice"},
      {"C.UTF-8", Language::English, "Practice"},
      {"POSIX", Language::English, "Practice"},
      {"", Language::English, "Practice"},
      {"fr_FR.UTF-8", Language::French, "Pratique"},
      {"fr_CA", Language::French, "Pratique"},
      {"de", Language::German, "Praxis"},
      {"de_DE@euro", Language::German, "Praxis"},
      {"ja_JP.UTF-8", Language::Japanese, "練習"},
      {"ko_KR", Language::Korean, "연습"},
      {"pt_BR", Language::Portuguese, "Prática"},
      {"pt-PT", Language::Portuguese, "Prática"},
      {"ru_RU.KOI8-R", Language::Russian, "Практика"},
      {"es_MX", Language::Spanish, "Práctica"},
      {"ES", Language::Spanish, "Práctica"},
      // Codes that only begin like a known one stay English.
      {"kok_IN", Language::English, "Practice"},
      {"frr_DE", Language::English, "Practice"},
      {"rue_UA", Language::English, "Practice"},
      {"zha_CN", Language::English, "Practice"},
  };
  for (const auto& c : cases) {
    // EXPECT rather than ASSERT, so one wrong locale does not hide the results of those after it.
    EXPECT_EQ(languageFromLocale(c.locale), c.language) << "locale \"" << c.locale << "\"";
    EXPECT_EQ(wording(languageFromLocale(c.locale), 20), c.practice) << "locale \"" << c.locale << "\"";
  }
}

// Environment variables belong to the whole process, so a test that changes them would leak into
// later ones. Tests that call set() on these names should use this fixture.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // The order matters: saved holds the old values by the same index.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  void SetUp() override {
    for (const char* name : kNames) {
      // The text is copied at once, because the pointer from getenv may stop being valid when the
      // variable is changed. An unset variable becomes nullopt, which keeps it apart from one set
      // to an empty string.
      const char* value = std::getenv(name);
      saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    // A null value makes set() remove the variable, so what was unset before the test is unset
    // again rather than left empty.
    for (std::size_t i = 0; i < saved.size(); ++i) set(kNames[i], saved[i] ? saved[i]->c_str() : nullptr);
  }
  static void set(const char* name, const char* value) {
    // The last argument makes setenv replace an existing value; with 0 it would silently keep the
    // old one.
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  std::vector<std::optional<std::string>> saved;
};

TEST_F(LocaleEnvironment, WithoutLanguageTheFirstNonEmptyOfLcAllLcMessagesLang) {
  // Null stands for an unset variable and "" for one that is set but empty. The lookup must pass
  // over both alike.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {"ja_JP", "fr_FR", "de_DE", "ja_JP"},
      {"", "fr_FR", "de_DE", "fr_FR"},
      {nullptr, nullptr, "zh_TW.UTF-8", "zh_TW.UTF-8"},
      {"", "", "ko_KR", "ko_KR"},
      {nullptr, nullptr, nullptr, ""},
      {"", "", "", ""},
  };
  set("LANGUAGE", nullptr);
  // Each case assigns all three variables, nulls included, so nothing remains from the case
  // before. LANGUAGE is cleared once ahead of the loop, since a value from the developer's shell
  // would otherwise take part in the answer.
  for (const auto& c : cases) {
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    // The name comes back as it was written: "zh_TW.UTF-8" keeps its codeset, and with nothing set
    // the result is an empty string.
    EXPECT_EQ(localeFromEnvironment(), c.expected)
        << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)") << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
}

TEST_F(LocaleEnvironment, LanguageComesFirstFromTheProcessEnvironment) {
  set("LANGUAGE", "ja");
  set("LC_ALL", nullptr);
  set("LC_MESSAGES", nullptr);
  set("LANG", "en_US.UTF-8");
  // LANG names a real locale here because the list counts only when the locale in force is not the
  // C locale.
  EXPECT_EQ(localeFromEnvironment(), "ja");
}

// The variables as GNU gettext reads them: LANGUAGE's first entry with a version (else the untranslated texts),
// unless the locale in force (the first of LC_ALL, LC_MESSAGES, LANG) is the C locale.
TEST(Locale, LanguageListBeforeTheLocaleVariablesAsGnuProgramsReadThem) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // In "eo:it:ko_KR:fr" the first two entries have no version, ko_KR has one and is returned as
  // spelled, and fr is never needed. Where a list names nothing known the answer is "C", even with
  // LANG at pt_BR.UTF-8, so the locale is no second choice after a failed list.
  const Case cases[] = {
      {"ja", nullptr, nullptr, "en_US.UTF-8", "ja"},
      {"ja", "de_DE.UTF-8", "fr_FR", "en_US", "ja"},           // before LC_ALL too
      {"eo:it:ko_KR:fr", nullptr, nullptr, "en_US", "ko_KR"},  // entries with no version are passed over
      {"en_GB:ja", nullptr, nullptr, "de_DE", "en_GB"},        // English is a version: it stops the search
      {"zh_TW:ja", nullptr, nullptr, "en_US", "zh_TW"},
      {"::ja:", nullptr, nullptr, "en_US", "ja"},       // empty entries
      {"eo:it", nullptr, nullptr, "pt_BR.UTF-8", "C"},  // nothing known: the untranslated texts, not the locale
      {"nl", nullptr, nullptr, "es_ES.UTF-8", "C"},
      {"::", nullptr, nullptr, "de_DE", "C"},    // a list of empty entries names nothing either
      {"", nullptr, "ru_RU", "en_US", "ru_RU"},  // an empty list is no list
      {"ja", "C", nullptr, "en_US", "C"},        // the C locale turns the list off
      {"ja", nullptr, nullptr, "POSIX", "POSIX"},
      {"ja", nullptr, nullptr, "C.UTF-8", "ja"},  // C.UTF-8 is not the C locale
      {"ja", nullptr, nullptr, nullptr, "C"},     // no locale set is the C locale
      {nullptr, nullptr, nullptr, nullptr, ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    // These cases use a map instead of the real environment, so they need no fixture and do not
    // depend on the machine.
    std::map<std::string, const char*> env{
        {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
    // Answers like getenv: null for a name that is absent and null for one stored as unset.
    auto variable = [&env](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second;
    };
    // Quotes make an empty value visible in a failure message, and a null pointer must not be
    // streamed as text.
    auto shown = [](const char* v) { return v ? std::string("'").append(v).append("'") : std::string("(unset)"); };
    EXPECT_EQ(localeFromVariables(variable), c.expected)
        << "LANGUAGE=" << shown(c.language) << " LC_ALL=" << shown(c.lcAll) << " LC_MESSAGES=" << shown(c.lcMessages)
        << " LANG=" << shown(c.lang);
  }
}

// Unlike languageFromLocale, which turns "it_IT" into English, this lookup must admit that it has
// no version. A search through a list needs that difference to move on to its next entry.
TEST(Locale, OnlyLanguagesOfTheTableHaveAVersion) {
  EXPECT_EQ(versionOfLocale("en_US"), Language::English);
  EXPECT_EQ(versionOfLocale("zh-Hant"), Language::ChineseTraditional);
  EXPECT_EQ(versionOfLocale("ja_JP.UTF-8"), Language::Japanese);
  for (const char* none : {"", "C", "POSIX", "it_IT", "nl", "eo", "frr_DE"})
    EXPECT_FALSE(versionOfLocale(none).has_value()) << none;
}

TEST(Wording, EveryRowOfEveryVersionIsNonEmptyValidUtf8) {
  for (Language language : kAllLanguages)
    for (int row = 0; row < kWordingRows; ++row) {
      std::string text = wording(language, row);
      // Checked apart from the decoding, because an empty text decodes successfully to no
      // characters.
      EXPECT_FALSE(text.empty()) << "version " << static_cast<int>(language) << " row " << row;
      EXPECT_TRUE(decodeUtf8(text)) << "version " << static_cast<int>(language) << " row " << row;
    }
}

TEST(Wording, RowsOutsideTheTableAreEmpty) {
  // Rows run from 0 to kWordingRows - 1, so -1 and kWordingRows are the nearest misses. The
  // extreme integers catch a bounds check that overflows or converts the row before comparing it.
  for (Language language : kAllLanguages)
    for (int row : {-1, kWordingRows, kWordingRows + 1, 1000, INT_MIN, INT_MAX})
      EXPECT_EQ(wording(language, row), "") << "version " << static_cast<int>(language) << " row " << row;
}

TEST(Wording, TitleIsTrottawayInEveryVersion) {
  for (Language language : kAllLanguages) EXPECT_EQ(wording(language, 29), "Trottaway") << static_cast<int>(language);
}

TEST(Wording, PictureRowsAreDistinctResourceNames) {
  // Rows 14 and 28 hold names such as "English-Auto-Solving" and "LevelComplete_ChineseCN", not
  // text to read. They are limited to ASCII letters, digits, underscore and hyphen.
  for (int row : {14, 28}) {
    std::set<std::string> names;
    for (Language language : kAllLanguages) {
      std::string name = wording(language, row);
      EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-"),
                std::string::npos)
          << "row " << row << ": \"" << name << "\"";
      names.insert(name);
    }
    // A set drops repeats, so the sizes agree only if no two versions share a name. The set starts
    // afresh for each row, so the two rows are not compared with each other.
    EXPECT_EQ(names.size(), std::size(kAllLanguages)) << "row " << row;
  }
}

// Spot checks across columns and rows: a shifted column or row shows here.
TEST(Wording, TextsAreExactInEachVersion) {
  struct Case {
    Language language;
    int row;
    const char* text;
  };
  const Case cases[] = {
      {Language::English, 27, "Show Path ?"},
      {Language::English, 14, "English-Auto-Solving"},
      {Language::ChineseSimplified, 28, "LevelComplete_ChineseCN"},
      {Language::ChineseTraditional, 28, "LevelComplete_ChineseTW"},
      {Language::ChineseTraditional, 10, "觀看視频來賺取一個提示?"},
      {Language::ChineseSimplified, 5, "选择等级"},
      {Language::French, 12, "français"},
      {Language::German, 26, "Du musst alle Straßenpuzzles anschließen"},
      {Language::Japanese, 10, "ヒントを得るためにビデオを見る？"},
      {Language::Japanese, 25, "限界"},
      {Language::Korean, 5, "택하다 팩을"},
      {Language::Portuguese, 6, "Selecionar Nível"},
      {Language::Russian, 21, "вход"},
      {Language::Spanish, 19, "comienzo"},
      {Language::Spanish, 14, "Spanish-Auto-Solving"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wording(c.language, c.row), c.text) << "version " << static_cast<int>(c.language) << " row " << c.row;
}

// Our own rows beside the table: the missing level, the no-video message, the two endings and the failed save,
// drawn by the game;
// the browser's notice that progress is not kept, drawn by the page.
using OwnText = std::string (*)(Language);
// The split between this list and the next one decides what the character test expects. A new
// message drawn by the game belongs here, or its characters would not be counted there.
constexpr OwnText kOwnTexts[] = {levelMissingWording, noVideoWording, allPacksWording, lastLevelWording,
                                 saveFailedWording};
// Checked for text and uniqueness like the others, but left out of the expected character set.
constexpr OwnText kPageTexts[] = {progressNotKeptWording};

TEST(Wording, OurOwnMessagesHaveTheirOwnTextInEveryVersion) {
  // Shared by all messages and versions, so a text copied from one language to another fails, as
  // does one message reused for another.
  std::set<std::string> seen;
  std::vector<OwnText> all(std::begin(kOwnTexts), std::end(kOwnTexts));
  all.insert(all.end(), std::begin(kPageTexts), std::end(kPageTexts));
  for (OwnText own : all)
    for (Language language : kAllLanguages) {
      std::string text = own(language);
      EXPECT_FALSE(text.empty());
      EXPECT_TRUE(decodeUtf8(text).has_value()) << text;
      EXPECT_TRUE(seen.insert(text).second) << "shared by two versions or two messages: " << text;
      // An own message must also differ from each table row of its own version.
      for (int row = 0; row < kWordingRows; ++row) EXPECT_NE(text, wording(language, row));
    }
  EXPECT_EQ(levelMissingWording(languageFromLocale("ja_JP.UTF-8")), "このレベルは遊べません");
  EXPECT_EQ(noVideoWording(languageFromLocale("de_DE")), "Noch kein Video bereit. Versuch es gleich noch einmal.");
  EXPECT_EQ(allPacksWording(languageFromLocale("C")), "You reached the end of all six packs!");
}

// The choice of language: each version by its own name, and by a locale name that picks that very version.
TEST(Wording, EachVersionHasItsOwnNameAndACodeThatPicksIt) {
  std::set<std::string> names;
  for (Language language : kAllLanguages) {
    EXPECT_TRUE(names.insert(languageName(language)).second) << languageName(language);
    // versionOfLocale is used because languageFromLocale falls back to English, which would let an
    // unrecognised code for English pass.
    EXPECT_EQ(versionOfLocale(languageCode(language)), language) << languageCode(language);
  }
  EXPECT_EQ(languageName(Language::ChineseTraditional), "繁體中文");
  EXPECT_EQ(languageName(Language::Russian), "Русский");
  EXPECT_EQ(saveFailedWording(Language::English), "Progress could not be saved");
}

TEST(Wording, AllCharactersHoldsEveryCharacterOnceInOrder) {
  auto all = decodeUtf8(wordingAllCharacters());
  // ASSERT stops the test here, since the code below dereferences the result.
  ASSERT_TRUE(all);
  // Strictly increasing code points prove both the order and the absence of repeats. Starting at 1
  // gives each step a predecessor and skips the loop for an empty text.
  for (std::size_t i = 1; i < all->size(); ++i)
    ASSERT_LT((*all)[i - 1], (*all)[i]) << "at " << i << ": not strictly increasing";
  std::set<char32_t> expected;
  for (Language language : kAllLanguages)
    for (int row = 0; row < kWordingRows; ++row) {
      // value() throws on text that is not valid UTF-8, so a broken row fails the test instead of
      // quietly adding nothing.
      std::vector<char32_t> text = decodeUtf8(wording(language, row)).value();
      expected.insert(text.begin(), text.end());
    }
  // The play screen's own messages are drawn with the same font.
  for (OwnText own : kOwnTexts)
    for (Language language : kAllLanguages) {
      std::vector<char32_t> text = decodeUtf8(own(language)).value();
      expected.insert(text.begin(), text.end());
    }
  // The languages' own names count too, so their characters must be in the set even if no row uses
  // them.
  for (Language language : kAllLanguages) {
    std::vector<char32_t> name = decodeUtf8(languageName(language)).value();
    expected.insert(name.begin(), name.end());
  }
  // Equality works both ways: a missing character fails, and so does a surplus one that no
  // gathered text uses.
  EXPECT_EQ(std::set<char32_t>(all->begin(), all->end()), expected);
  // These two look at the gathered set itself, to show that the loops really collected text: the
  // full-width mark occurs in Japanese row 10, the space in many rows.
  EXPECT_TRUE(expected.count(U'？'));
  EXPECT_TRUE(expected.count(U' '));
}

}  // namespace
