// The start screen's controller: title, pack panel with completed counts, level grid faces, sound switch,
// banner per panel; and the pager that shows the level grid one page at a time.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/engine.h"
#include "rules/basics.h"

namespace tw {

class LevelPager;

class StartControl : public Component {
 public:
  std::array<ParticleMaterial, 10> firework;  // firework1 ... firework10
  Ref<UIText> CorvaleTitleText;
  Ref<GameObject> StartUI;
  Ref<GameObject> SelectPackUI;
  Ref<GameObject> SelectLevelUI;
  Ref<GameObject> SoundUI;
  int32_t CountPractice = 0, CountEntrance = 0, CountEasy = 0, CountMedium = 0, CountHard = 0, CountExtreme = 0;
  Ref<UIText> CountPracticeText;
  Ref<UIText> CountEntranceText;
  Ref<UIText> CountEasyText;
  Ref<UIText> CountMediumText;
  Ref<UIText> CountHardText;
  Ref<UIText> CountExtremeText;
  Ref<UIText> PackNameText;
  Ref<UIText> LevelCount;
  Ref<UIText> Pickups;
  std::string LockBackground;
  std::string PracticeBackground, EntranceBackground, EasyBackground, MediumBackground, HardBackground,
      ExtremeBackground;
  std::string PracticeDoneBackground, EntranceDoneBackground, EasyDoneBackground, MediumDoneBackground,
      HardDoneBackground, ExtremeDoneBackground;
  Ref<UIText> startText;
  Ref<UIText> Language;
  // The choice of language that the label opens, and its options in the order of the Language versions: the
  // player's own one shows green.
  Ref<GameObject> LanguageChoice;
  std::array<Ref<UIImage>, 10> LanguageOptions{};
  Ref<UIText> SelectChallengeTitle;
  Ref<UIText> SelectLevelTitle;
  std::array<Ref<UIText>, kPackCount> Pack{};  // Pack1 ... Pack6
  // The pack icons PackIcon1 ... 6: the completed face once every level of the pack is completed, else the open one.
  std::array<Ref<UIImage>, kPackCount> PackIcon{};
  Ref<UIToggle> SoundSetting;
  std::string ClickSound;  // sound resource name
  // The level grid's pager; when set, opening the level panel turns to the page worth seeing.
  Ref<LevelPager> levelPager;
  // The level of the day's entry: its name, the streaks, and the last kDailyDaysShown days, today last, each
  // with its day of the month and a face that shows it completed.
  Ref<UIText> DailyName;
  Ref<UIText> DailyStreakText;
  Ref<UIText> DailyDayOfMonth;
  std::array<Ref<UIImage>, 7> DayFaces{};
  std::array<Ref<UIText>, 7> DayTexts{};
  // The endless levels of the pack shown: the button that opens the next one (once level 300 is completed) and
  // the count completed.
  Ref<GameObject> MoreButton;
  Ref<UIText> MoreText;
  Ref<UIText> EndlessCountText;

  void start() override;
  void update() override;

  void ShowStartUI();
  void ShowSelectPackUI();
  void GoToSelectLevel(int pack);
  void ShowSelectLevelUI();
  void changeSettingsOptionbyValue();
  void CheckSoundSetting();
  void PlayClickSound();
  void showLevels();
  // Opens the level of the day `daysBack` days before today (0 today, up to 6).
  void OpenDaily(int daysBack);
  // Opens the pack's first endless level not yet completed.
  void OpenEndless();
  void showDaily();
  void showEndless();
  void ShowLanguageChoice();
  void CloseLanguageChoice();
  // Makes `locale` the player's language (saved) and builds the screen again in it.
  void chooseLanguage(const std::string& locale);

  // The firework look for a uniform value r in [0, 1].
  const ParticleMaterial& fireworkFor(float r) const;
  // Counter, counter text, open face and completed face of pack 1 to 6.
  int32_t& counterOf(int pack);
  UIText* counterTextOf(int pack) const;
  const std::string& openFaceOf(int pack) const;
  const std::string& doneFaceOf(int pack) const;

 private:
  void showPanels(bool start, bool pack, bool level);
  // A level has started loading: the screen is on its way out and takes no more taps.
  bool leaving() const { return engine().sceneChangePending(); }
};

// The first level of a progress array that is open and not completed; 1 when there is none.
int firstOpenLevel(const std::vector<int32_t>& progress);

// Shows the level grid one page at a time: the pages sit side by side on a strip that slides so the current
// page fills the grid area, while the other pages stay active but off screen. Arrows or a horizontal swipe
// turn the page.
class LevelPager : public Component {
 public:
  Ref<GameObject> Strip;               // UI node that holds the pages
  std::vector<Ref<GameObject>> Pages;  // page k (from 1) holds levels levelsPerPage * (k - 1) + 1 onwards
  Ref<GameObject> PageLeft;            // arrow to the previous page, hidden on the first
  Ref<GameObject> PageRight;           // arrow to the next page, hidden on the last
  Ref<UIText> PageText;                // "page/pages"
  int levelsPerPage = 30;
  float minSwipeDist = 200;  // canvas units a finger must travel sideways to turn the page
  float slideRate = 12;      // per second: how fast the strip closes on its target
  int currentPage = 1;

  void awake() override;
  void update() override;

  int pageCount() const { return static_cast<int>(Pages.size()); }
  int pageOf(int level) const;
  // Turns to `page` (clamped to the pages there are); `slide` false jumps there at once.
  void showPage(int page, bool slide = true);
  void showPageOf(int level) { showPage(pageOf(level), false); }
  // The arrows; like every control of the screen they do nothing once a level has started loading.
  void NextPage();
  void PreviousPage();
  // Current horizontal offset of the strip, canvas units.
  float stripOffset() const { return stripX_; }

 private:
  float pageSpacing() const;
  void placePages();
  void readSwipe();
  float stripX_ = 0;
  std::optional<Vec2> swipeStart_;  // screen pixels
};

}  // namespace tw
