// The wording table: 30 rows of screen texts and resource names in ten language versions, and locale lookup.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Also the column order of the table.
enum class Language {
  English,
  ChineseSimplified,
  ChineseTraditional,
  French,
  German,
  Japanese,
  Korean,
  Portuguese,
  Russian,
  Spanish
};

inline constexpr int kLanguageCount = 10;
inline constexpr int kWordingRows = 35;
// Rows added after the first 30: the level of the day, its streaks, the endless levels.
inline constexpr int kDailyWordingRow = 30;    // "Daily"
inline constexpr int kStreakWordingRow = 31;   // "Streak", before the current streak's count
inline constexpr int kBestWordingRow = 32;     // "Best", before the best streak's count
inline constexpr int kMoreWordingRow = 33;     // "More": the endless levels after a pack's 300
inline constexpr int kEndlessWordingRow = 34;  // "Endless", before the count of endless levels completed

// A POSIX or BCP 47 style locale name ("zh_TW.UTF-8", "zh-Hant", "pt_BR", "en") to its version;
// case-insensitive; none for a language the table has no version of ("C", "it").
std::optional<Language> versionOfLocale(std::string_view locale);

// The same with English for anything unknown.
Language languageFromLocale(std::string_view locale);

// The locale the desktop asks for, read from the variables as GNU programs read them: the first non-empty of
// LC_ALL, LC_MESSAGES, LANG is the locale in force ("C" when none is); unless that is "C" or "POSIX", a
// non-empty LANGUAGE takes its place: the first entry of its colon list that the table has a version of, else
// "C" (the untranslated texts, English). "" when none of the four is set. `variable` returns a variable's value,
// or null when it is unset.
std::string localeFromVariables(const std::function<const char*(const char*)>& variable);

// The same over the process's environment.
std::string localeFromEnvironment();

// Row 0 to kWordingRows - 1 in that version, UTF-8; "" for any other row.
std::string wording(Language language, int row);

// The play screen's message for a level it cannot show, in that version (our own row, beside the table).
std::string levelMissingWording(Language language);
// The 2-second message that no video is ready to earn a hint with, in that version (our own row).
std::string noVideoWording(Language language);
// The ending after the last level of the last pack, in that version (our own row).
std::string allPacksWording(Language language);
// The browser's notice that it keeps no progress, in that version (our own row, drawn by the page, so not in
// the characters below).
std::string progressNotKeptWording(Language language);

// The ending after the last level of the last pack while some levels are not completed (our own row).
std::string lastLevelWording(Language language);
// The message that a save could not be written (our own row).
std::string saveFailedWording(Language language);
// The version's name in its own script ("日本語"), as the choice of language shows it.
std::string languageName(Language language);
// The locale name that picks the version ("zh_TW"): what the save keeps of the player's choice.
std::string languageCode(Language language);

// Every distinct character of the whole table once, in code point order, as UTF-8 (for font subsetting).
std::string wordingAllCharacters();
// The same for one version's texts alone: its column, our own rows beside the table, and every version's name.
std::string wordingCharacters(Language language);

// The font that draws a version's texts in its own script's glyph shapes: the Japanese, Korean and Traditional
// Chinese faces for those versions, the Simplified Chinese face (which also holds Latin and Cyrillic) for the rest.
std::string_view fontFileFor(Language language);
