// The wording table: 30 rows of screen texts and resource names in ten language versions, and locale lookup.
#pragma once

#include <string>
#include <string_view>

// Also the column order of the table.
enum class Language { English, ChineseSimplified, ChineseTraditional, French, German, Japanese, Korean, Portuguese, Russian, Spanish };

inline constexpr int kLanguageCount = 10;
inline constexpr int kWordingRows = 30;

// A POSIX or BCP 47 style locale name ("zh_TW.UTF-8", "zh-Hant", "pt_BR", "C") to its version;
// case-insensitive; anything unknown is English.
Language languageFromLocale(std::string_view locale);

// The first non-empty of LC_ALL, LC_MESSAGES, LANG; "" when none is set.
std::string localeFromEnvironment();

// Row 0 to 29 in that version, UTF-8; "" for any other row.
std::string wording(Language language, int row);

// The play screen's message for a level it cannot show, in that version (our own row, beside the table).
std::string levelMissingWording(Language language);

// Every distinct character of the whole table once, in code point order, as UTF-8 (for font subsetting).
std::string wordingAllCharacters();
// The same for one version's texts alone: its column and its missing-level message.
std::string wordingCharacters(Language language);

// The font that draws a version's texts in its own script's glyph shapes: the Japanese, Korean and Traditional
// Chinese faces for those versions, the Simplified Chinese face (which also holds Latin and Cyrillic) for the rest.
std::string_view fontFileFor(Language language);
