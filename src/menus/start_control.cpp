// The start screen's controller and the level grid's pager.
#include "menus/start_control.h"

#include <algorithm>
#include <cmath>

#include "ads/ad_control.h"
#include "settings/made_levels.h"
#include "rules/board.h"
#include "platform/engine.h"
#include "rules/play_rules.h"
#include "rules/wording.h"
#include "settings/settings.h"

namespace tw {

namespace {

// A widget the scene leaves unset is skipped, here and in setActive, so the panel code can pass
// its references without checking them first.
void setText(UIText* t, const std::string& s) {
  if (t) t->text = s;
}

void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// Does nothing when there is no ad control or it has no banner view, so the panels work the same
// without adverts.
void showBanner(bool on) {
  AdControl* ads = AdControl::control.get();
  if (!ads || !ads->bannerView) return;
  if (on) ads->bannerView->Show();
  else ads->bannerView->Hide();
}

}  // namespace

// The firework gets its look before the settings check, so it does not depend on Settings;
// everything after that check does.
void StartControl::start() {
  Settings* s = Settings::control.get();
  if (GameObject* fw = engine().find("Firework")) {
    float r = engine().random.value();
    if (auto* pr = fw->getComponent<ParticleRenderer>()) pr->material = fireworkFor(r);
  }
  if (!s) return;
  changeSettingsOptionbyValue();
  // The flag is used up here: coming back from a level opens the matching panel once, and a later
  // start of this screen begins at the title again unless the flag is set anew.
  if (s->isFromGame) {
    s->isFromGame = false;
    if (s->SelectedPack == kDailyPack) {
      ShowSelectPackUI();  // back from the level of a day: the list with its streak
    } else {
      // ShowSelectLevelUI turns the pager to the first open level, so the page of the level just
      // played must be set after it. With 30 levels a page, level 45 gives page 2; a number beyond
      // the grid ends on the last page, because showPage clamps it.
      ShowSelectLevelUI();
      // Back from a level: the page of the level just played.
      if (levelPager) levelPager->showPageOf(s->SelectedLevel);
    }
  } else {
    ShowStartUI();
  }
  setText(startText, s->getWording(19));
  setText(Language, s->getWording(12));
  setText(CorvaleTitleText, s->getWording(29));
  setText(SelectChallengeTitle, s->getWording(5));
  setText(SelectLevelTitle, s->getWording(6));
  for (int k = 0; k < kPackCount; ++k) setText(Pack[k], s->getWording(20 + k));
  setText(DailyName, s->getWording(kDailyWordingRow));
  setText(MoreText, s->getWording(kMoreWordingRow));
}

// Levels asked for ahead (today's, the next endless one) are made between frames where there are no threads.
void StartControl::update() {
  if (MadeLevels::pumpQueued()) engine().requestFrame();
}

// The date is read once, so the streaks, the day labels and the faces all refer to the same day
// even if midnight passes meanwhile.
void StartControl::showDaily() {
  Settings* s = Settings::control.get();
  if (!s) return;
  const CalendarDate today = s->today();
  const DailyStreaks streaks = dailyStreaks(s->dailyDone, today);
  setText(DailyStreakText, s->getWording(kStreakWordingRow) + " " + std::to_string(streaks.current) + " · " +
                               s->getWording(kBestWordingRow) + " " + std::to_string(streaks.best));
  setText(DailyDayOfMonth, std::to_string(today.day));
  // The row ends with today: with seven days shown, the first is six days back and k = 6 is today.
  // Counting in days since the epoch carries the row across the end of a month.
  const std::int64_t first = daysSinceEpoch(today) - (kDailyDaysShown - 1);
  for (int k = 0; k < kDailyDaysShown; ++k) {
    const CalendarDate day = dateFromDays(first + k);
    setText(DayTexts[static_cast<std::size_t>(k)], std::to_string(day.day));
    // The binary search needs dailyDone sorted in ascending order of the numbers that dateNumber
    // gives. The day faces borrow the open and completed pictures of pack 3.
    const bool done = std::binary_search(s->dailyDone.begin(), s->dailyDone.end(), dateNumber(day));
    if (UIImage* face = DayFaces[static_cast<std::size_t>(k)]) face->sprite = done ? doneFaceOf(3) : openFaceOf(3);
  }
  // Today's level is made while the player looks at the list, so the tap opens it at once.
  MadeLevels::of(engine()).prepare(dailyChoice(today));
}

// A day's level is stored as kDailyPack with the date number in place of a level number. start()
// later recognises that pack and returns to the pack list instead of the level grid. Three days
// before 2 March is 27 February in a non-leap year.
void StartControl::OpenDaily(int daysBack) {
  Settings* s = Settings::control.get();
  if (leaving() || !s || daysBack < 0 || daysBack >= kDailyDaysShown) return;
  s->SelectedPack = kDailyPack;
  s->SelectedLevel = dateNumber(dateFromDays(daysSinceEpoch(s->today()) - daysBack));
  engine().loadScene("Game3D");
}

// Endless levels open once the pack's last shipped level is completed.
void StartControl::showEndless() {
  Settings* s = Settings::control.get();
  const std::vector<int32_t>* progress = s ? s->progressOf(s->SelectedPack) : nullptr;
  if (!progress) return;
  const int done = s->endlessDone[static_cast<std::size_t>(s->SelectedPack - 1)];
  setText(EndlessCountText, s->getWording(kEndlessWordingRow) + " " + std::to_string(done));
  // The last progress entry decides: -1 is locked, 0 is open but not completed, and a value above
  // 0 is completed.
  const bool open = !progress->empty() && progress->back() > 0;
  if (GameObject* more = MoreButton) {
    if (auto* b = more->getComponent<UIButton>()) b->interactable = open;
    if (auto* face = more->getComponent<UIImage>()) face->color.a = open ? 1.0f : 0.45f;
    // This must name the same level that OpenEndless selects, or the level made ahead is not the
    // one opened. With 4 completed, both use kFirstEndlessLevel + 4.
    if (open) MadeLevels::of(engine()).prepare({s->SelectedPack, content::kFirstEndlessLevel + done});
  }
}

// Checks the completion of the last shipped level itself, so the rule holds however the call
// arrives, not just through a disabled button.
void StartControl::OpenEndless() {
  Settings* s = Settings::control.get();
  const std::vector<int32_t>* progress = s ? s->progressOf(s->SelectedPack) : nullptr;
  if (leaving() || !progress || progress->empty() || progress->back() <= 0) return;
  s->SelectedLevel = content::kFirstEndlessLevel + s->endlessDone[static_cast<std::size_t>(s->SelectedPack - 1)];
  engine().loadScene("Game3D");
}

void StartControl::ShowLanguageChoice() {
  if (leaving()) return;
  // The member named Language hides the enum inside this class, hence the leading "::". The enum's
  // value is also the index into LanguageOptions, so both must keep the same order.
  const ::Language shown = languageFromLocale(engine().systemLanguage);
  for (int k = 0; k < static_cast<int>(LanguageOptions.size()); ++k)
    if (UIImage* option = LanguageOptions[static_cast<std::size_t>(k)])
      option->sprite = k == static_cast<int>(shown) ? "ButtonGreen" : "ButtonBlue";
  setActive(LanguageChoice, true);
}

void StartControl::CloseLanguageChoice() { setActive(LanguageChoice, false); }

// A locale without a version of its own changes nothing. Otherwise the scene is loaded again,
// because start() is where the title and pack labels get their wording.
void StartControl::chooseLanguage(const std::string& locale) {
  Settings* s = Settings::control.get();
  if (leaving() || !s || !versionOfLocale(locale)) return;
  s->chooseLanguage(locale);  // a save that fails is told on the screen built next
  CloseLanguageChoice();
  engine().loadScene("Start");
}

const ParticleMaterial& StartControl::fireworkFor(float r) const { return firework[fireworkFrom(r) - 1]; }

// Returns a reference so that ShowSelectPackUI can store the new count through it. A pack out of
// range is clamped: 0 gives the practice counter and 9 the extreme one.
int32_t& StartControl::counterOf(int pack) {
  static constexpr int32_t StartControl::*counters[] = {&StartControl::CountPractice, &StartControl::CountEntrance,
                                                        &StartControl::CountEasy,     &StartControl::CountMedium,
                                                        &StartControl::CountHard,     &StartControl::CountExtreme};
  return this->*counters[std::clamp(pack, 1, kPackCount) - 1];
}

// Unlike the counter and the faces, a pack out of range gives null here, which setText skips.
UIText* StartControl::counterTextOf(int pack) const {
  UIText* const texts[] = {CountPracticeText, CountEntranceText, CountEasyText,
                           CountMediumText,   CountHardText,     CountExtremeText};
  return pack >= 1 && pack <= kPackCount ? texts[pack - 1] : nullptr;
}

const std::string& StartControl::openFaceOf(int pack) const {
  const std::string* faces[] = {&PracticeBackground, &EntranceBackground, &EasyBackground,
                                &MediumBackground,   &HardBackground,     &ExtremeBackground};
  return *faces[std::clamp(pack, 1, kPackCount) - 1];
}

const std::string& StartControl::doneFaceOf(int pack) const {
  const std::string* faces[] = {&PracticeDoneBackground, &EntranceDoneBackground, &EasyDoneBackground,
                                &MediumDoneBackground,   &HardDoneBackground,     &ExtremeDoneBackground};
  return *faces[std::clamp(pack, 1, kPackCount) - 1];
}

// Callers pass true for one panel. The sound switch and the banner follow from `start`: hidden on
// the title, shown on the other two.
void StartControl::showPanels(bool start, bool pack, bool level) {
  setActive(StartUI, start);
  setActive(SelectPackUI, pack);
  setActive(SelectLevelUI, level);
  setActive(SoundUI, !start);
  showBanner(!start);
}

void StartControl::ShowStartUI() {
  if (leaving()) return;
  if (Settings* s = Settings::control.get()) setText(Pickups, std::to_string(s->pickups));
  showPanels(true, false, false);
}

void StartControl::ShowSelectPackUI() {
  if (leaving()) return;
  showPanels(false, true, false);
  Settings* s = Settings::control.get();
  if (!s) return;
  for (int pack = 1; pack <= kPackCount; ++pack) {
    // Counted afresh from the progress arrays whenever the panel opens, so a level completed since
    // then shows up in both the text and the icon.
    int32_t& count = counterOf(pack);
    count = play::completedLevels(*s->progressOf(pack));
    setText(counterTextOf(pack), play::completedOfPack(count));
    if (UIImage* icon = PackIcon[pack - 1])
      icon->sprite = count == kLevelsPerPack ? doneFaceOf(pack) : openFaceOf(pack);
  }
  showDaily();
}

// The pack is stored first because ShowSelectLevelUI reads it back from Settings for the name, the
// faces and the page.
void StartControl::GoToSelectLevel(int pack) {
  if (leaving()) return;
  if (Settings* s = Settings::control.get()) s->SelectedPack = pack;
  ShowSelectLevelUI();
}

void StartControl::ShowSelectLevelUI() {
  if (leaving()) return;
  showPanels(false, false, true);
  Settings* s = Settings::control.get();
  if (!s) return;
  // Pack 1 reads row 20, the same row that start() puts on the first pack label.
  if (s->SelectedPack >= 1 && s->SelectedPack <= kPackCount) setText(PackNameText, s->getWording(19 + s->SelectedPack));
  showLevels();
  if (levelPager) {
    const std::vector<int32_t>* progress = s->progressOf(s->SelectedPack);
    levelPager->showPageOf(progress ? firstOpenLevel(*progress) : 1);
  }
}

void StartControl::showLevels() {
  Settings* s = Settings::control.get();
  int p = s ? s->SelectedPack : 0;
  const std::vector<int32_t>* progress = s ? s->progressOf(p) : nullptr;
  if (progress) {
    for (int n = 1; n <= kLevelsPerPack; ++n) {
      GameObject* button = engine().find("Level (" + std::to_string(n) + ")");
      if (!button) continue;
      if (GameObject* number = button->findChild("number"))
        if (auto* t = number->getComponent<UIText>()) t->text = std::to_string(n);
      // A progress array shorter than the pack leaves the remaining buttons locked.
      int32_t v = n - 1 < static_cast<int>(progress->size()) ? (*progress)[n - 1] : -1;
      GameObject* lock = button->findChild("Lock");
      auto* face = button->getComponent<UIImage>();
      if (v == -1) {
        setActive(lock, true);
        if (face) face->sprite = LockBackground;
      } else {
        setActive(lock, false);
        if (face) face->sprite = v > 0 ? doneFaceOf(p) : openFaceOf(p);  // completed as the counts count it
      }
    }
  }
  setText(LevelCount, "(" + play::completedOfPack(progress ? play::completedLevels(*progress) : 0) + ")");
  showEndless();
}

void StartControl::changeSettingsOptionbyValue() {
  // Set without notifying, so showing the stored value does not count as the player flipping the
  // switch.
  if (SoundSetting && Settings::control) SoundSetting->setIsOnWithoutNotify(Settings::control->IsSoundEnable);
}

void StartControl::CheckSoundSetting() {
  Settings* s = Settings::control.get();
  if (!SoundSetting || !s) return;
  s->IsSoundEnable = SoundSetting->isOn;
  engine().log.write(std::string("Sound On:") + (s->IsSoundEnable ? "True" : "False"));
}

void StartControl::PlayClickSound() {
  if (Settings::control && Settings::control->IsSoundEnable) engine().playSound(ClickSound);
}

// For {5, 2, 0, -1} the first 0 is at index 2, which is level 3. An empty array, or one with no 0
// left, gives 1.
int firstOpenLevel(const std::vector<int32_t>& progress) {
  auto it = std::find(progress.begin(), progress.end(), 0);
  return it == progress.end() ? 1 : static_cast<int>(it - progress.begin()) + 1;
}

void LevelPager::awake() { showPage(currentPage, false); }

// The swipe is read first, so a page turned in this frame starts to slide in the same frame. The
// target is worked out anew each time and so follows a change of canvas width: page 3 at 1080
// units lies at -2160.
void LevelPager::update() {
  readSwipe();
  float target = -(currentPage - 1) * pageSpacing();
  // At 60 frames a second and a rate of 12, the strip covers a fifth of the remaining distance per
  // frame. The cap at 1 keeps a long frame from overshooting the target.
  float t = std::min(1.0f, static_cast<float>(engine().deltaTime) * slideRate);
  stripX_ += (target - stripX_) * t;
  // The approach would only ever get closer, so the last unit is jumped; from then on the pager
  // asks for no more frames.
  if (std::fabs(target - stripX_) < 1) stripX_ = target;
  else engine().requestFrame();
  placePages();
}

void LevelPager::NextPage() {
  if (!engine().sceneChangePending()) showPage(currentPage + 1);
}

void LevelPager::PreviousPage() {
  if (!engine().sceneChangePending()) showPage(currentPage - 1);
}

// Level 30 gives 29 / 30 + 1 = page 1, and level 31 gives page 2.
int LevelPager::pageOf(int level) const { return level < 1 ? 1 : (level - 1) / std::max(1, levelsPerPage) + 1; }

// With `slide` true the strip stays where it is and update() moves it over the next frames. With
// no pages the current page is 1, both arrows are hidden and the text reads "1/1".
void LevelPager::showPage(int page, bool slide) {
  currentPage = std::clamp(page, 1, std::max(1, pageCount()));
  if (!slide) stripX_ = -(currentPage - 1) * pageSpacing();
  setActive(PageLeft, currentPage > 1);
  setActive(PageRight, currentPage < pageCount());
  setText(PageText, std::to_string(currentPage) + "/" + std::to_string(std::max(1, pageCount())));
  placePages();
}

// One canvas width apart: a page beside the current one lies wholly off screen, and slides in from the edge.
float LevelPager::pageSpacing() const { return std::max(1080.0f, engine().canvasSize().x); }

// Page k, counted from 0 here, sits k widths along the strip, and the strip is shifted back by the
// current page's distance, so the two offsets cancel for the page in view.
void LevelPager::placePages() {
  float w = pageSpacing();
  if (Strip)
    if (auto* r = Strip->getComponent<UIRect>()) r->offset.x = stripX_;
  for (int k = 0; k < pageCount(); ++k)
    if (Pages[k])
      if (auto* r = Pages[k]->getComponent<UIRect>()) r->offset.x = k * w;
}

// The first touch takes precedence over the mouse. A release counts only if its press was
// recorded, and the start is cleared on release so that it cannot pair with a later one.
void LevelPager::readSwipe() {
  const Input& in = engine().input;
  bool touch = !in.touches.empty();
  Vec2 pos = touch ? in.touches[0].position : in.mousePosition;
  bool began = touch ? in.touches[0].phase == TouchPhase::Began : in.mouseDown[0];
  bool ended = touch ? in.touches[0].phase == TouchPhase::Ended : in.mouseUp[0];
  if (began) swipeStart_ = pos;
  if (!ended || !swipeStart_) return;
  if (engine().sceneChangePending()) {
    swipeStart_.reset();
    return;
  }
  // Positions are screen pixels but minSwipeDist is in canvas units: at a scale of 2, 500 pixels
  // make 250 units.
  float scale = engine().canvasScale();
  float dx = (pos.x - swipeStart_->x) / scale, dy = (pos.y - swipeStart_->y) / scale;
  swipeStart_.reset();
  // The move must be longer than minSwipeDist and more sideways than vertical: with a limit of
  // 200, dx -250 and dy 100 turns to the next page, while dx -250 and dy 300 does nothing.
  if (std::fabs(dx) <= minSwipeDist || std::fabs(dx) <= std::fabs(dy)) return;
  // The finger drags the strip: moving left brings the next page in.
  showPage(dx < 0 ? currentPage + 1 : currentPage - 1);
}

}  // namespace tw
