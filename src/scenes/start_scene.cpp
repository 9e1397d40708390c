// Scene "Start": the start screen with the pack and level panels, the sound switch and the firework shower.
#include <algorithm>
#include <cstdlib>

#include "game/effects.h"
#include "settings/made_levels.h"
#include "menus/set_level_number.h"
#include "menus/start_control.h"
#include "scenes/scenes.h"
#include "ui/backdrop.h"
#include "rules/basics.h"
#include "rules/play_rules.h"
#include "rules/wording.h"
#include "ui/widgets.h"

namespace tw {

namespace {

constexpr Color kInk{0.16f, 0.2f, 0.32f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCard{1, 1, 1, 0.96f};
constexpr Color kSky{0.44f, 0.82f, 1, 1};

// Five columns by six rows make 30 levels a page. buildLevelPanel derives the page count from
// these two, and buildLevelButton the position of each button.
constexpr int kColumns = 5, kRows = 6;  // one page of the level grid
// A button of 168 in a cell of 184 leaves a gap of 16 between neighbours. The whole grid measures
// 920 by 1104.
constexpr float kCell = 184, kButton = 168;

// The key is a stem for several names: "Easy" yields the pictures "EasyBackground" and
// "EasyDoneBackground" and the text object "CountEasyText". Changing a key changes all of them.
struct PackLook {
  const char* key;  // Practice, Entrance, ...: names its faces
  Color ink;        // the pack's colour, for its counter
};
// The order is a rule shared with the counter array in buildPackPanel and the two face arrays in
// setFaces. Pack number k, counted from 1, uses entry k - 1 in each of them.
constexpr PackLook kPacks[kPackCount] = {{"Practice", {0.16f, 0.6f, 0.3f, 1}}, {"Entrance", {0.1f, 0.58f, 0.54f, 1}},
                                         {"Easy", {0.16f, 0.4f, 0.85f, 1}},    {"Medium", {0.82f, 0.32f, 0.04f, 1}},
                                         {"Hard", {0.85f, 0.2f, 0.32f, 1}},    {"Extreme", {0.45f, 0.26f, 0.85f, 1}}};

// Every button of the scene also plays the click sound.
UIText& heading(Engine& e, const std::string& name, GameObject* parent) {
  // Has the same top offset of 55 and height of 130 as backButton, so the title and the arrow sit
  // in one line. Change them together.
  auto& t = ui::text(e, name, parent, {{0.5f, 0}, {0, 55}, {640, 130}, {0.5f, 0}}, "", 84, kWhite);
  t.outline = true;
  return t;
}

void backButton(Engine& e, const std::string& name, GameObject* parent, const std::string& operation) {
  ui::opButton(e, name, parent, {{0, 0}, {40, 55}, {130, 130}, {0, 0}}, "IconBack", operation);
}

void buildBackdrop(Engine& e) {
  // The camera comes first because its orthographicSize places the firework below.
  const Camera& cam = *createMainCamera(e, kSky).getComponent<Camera>();

  // The phone picture is twice as high as wide, the landscape one twice as wide as high; the backdrop picks
  // one for the window's shape and covers the view with it, hills and road along the bottom.
  GameObject& bgo = e.createObject("MenuBackground");
  auto& bg = bgo.addComponent<SpriteRenderer>();
  bg.sprite = "MenuBackground";
  bg.sortingOrder = -100;
  auto& backdrop = bgo.addComponent<Backdrop>();
  backdrop.tallSprite = "MenuBackground";
  backdrop.wideSprite = "MenuBackgroundWide";
  // Called only once both picture names are set, since it chooses between them.
  backdrop.fit();

  GameObject& fw = e.createObject("Firework");
  // With the camera at height 0 and orthographicSize as half the view's height, this is half a
  // unit above the top edge. A size of 5 gives 5.5, so the sparks start out of sight.
  fw.position = {0, cam.orthographicSize + 0.5f, 0};
  auto& sparks = fw.addComponent<ParticleRenderer>();
  // Far above the backdrop's -100, so the sparks are drawn in front of it.
  sparks.sortingOrder = 20;
  sparks.sprite = "Spark";
  fw.addComponent<FireworkEffect>().duration = 4;
}

void buildStartPanel(Engine& e, StartControl& sc, GameObject* canvas) {
  GameObject& panel = ui::stretchNode(e, "StartUI", canvas);
  // The control keeps a pointer to the whole panel, so it can show or hide it with everything
  // inside. None of the stretched panels is switched off while building.
  sc.StartUI = &panel;

  auto& badge = ui::panel(e, "PickupsBadge", &panel, {{0, 0}, {40, 55}, {330, 120}, {0, 0}}, kCard, 60);
  ui::image(e, "IconChild", &badge.gameObject(), {{0, 0.5f}, {14, 0}, {100, 100}, {0, 0.5f}}, "IconChild");
  sc.Pickups = &ui::text(e, "Pickups", &badge.gameObject(), {{0, 0.5f}, {130, 0}, {180, 90}, {0, 0.5f}}, "0", 62, kInk);
  sc.Pickups->align = TextAlign::Left;

  // A fixed box of 1080 by 1300 that keeps logo, title and button together around the screen's
  // centre. The logo ends at 576 and the title starts at 590, while the button hangs from the
  // lower edge.
  GameObject& middle = ui::node(e, "StartMiddle", &panel, {{0.5f, 0.5f}, {0, -60}, {1080, 1300}});
  ui::image(e, "TitleLogo", &middle, {{0.5f, 0}, {0, 0}, {900, 576}, {0.5f, 0}}, "TitleLogo");
  sc.CorvaleTitleText = &ui::text(e, "CorvaleTitleText", &middle, {{0.5f, 0}, {0, 590}, {1000, 190}, {0.5f, 0}}, "",
                                  160, kWhite);
  sc.CorvaleTitleText->outline = true;
  auto& go = ui::opButton(e, "StartButton", &middle, {{0.5f, 1}, {0, -120}, {620, 220}, {0.5f, 1}}, "ButtonGreen",
                          "ShowSelectPackUI");
  sc.startText = &ui::text(e, "startText", &go.gameObject(), {{0.5f, 0.5f}, {0, -10}, {520, 150}}, "", 92, kWhite);
  sc.startText->outline = true;

  // The language label opens the choice of language.
  auto& choose = ui::opButton(e, "LanguageButton", &panel, {{0.5f, 1}, {0, -60}, {520, 110}, {0.5f, 1}}, "",
                              "ShowLanguageChoice");
  // The button is created without a picture, so colour and corner radius alone make its face. A
  // radius of 55 is half the height of 110 and rounds the ends fully.
  auto& face = choose.gameObject().component<UIImage>();
  face.color = {1, 1, 1, 0.28f};
  face.cornerRadius = 55;
  sc.Language = &ui::text(e, "Language", &choose.gameObject(), {{0.5f, 0.5f}, {0, -4}, {500, 90}}, "", 52, kWhite);
  sc.Language->outline = true;
}

// The ten languages, each by its own name; the player's own one shows green.
void buildLanguageChoice(Engine& e, StartControl& sc) {
  // A canvas of its own with order 1, below the save-failed notice at 50.
  GameObject& layer = ui::canvas(e, "LanguageCanvas", 1);
  GameObject* card = nullptr;
  // Gives back two objects: the root, which is hidden and shown as a whole, and through the last
  // argument the card, which is the parent of the choices.
  GameObject& root = ui::popup(e, "LanguageChoice", &layer, {900, 1160}, &card);
  root.setActive(false);
  sc.LanguageChoice = &root;
  // Two columns, filled row by row. Choice 0 lies at x -205, y 150 and choice 1 at x 205 in the
  // same row. Choice 9 is in the fifth row at y 150 + 4 * 180 = 870 and ends at 1020, inside the
  // card's height of 1160.
  constexpr float kW = 380, kH = 150, kGap = 30;
  for (int k = 0; k < kLanguageCount; ++k) {
    // Relies on the Language values running from 0 without gaps up to kLanguageCount - 1.
    const auto language = static_cast<::Language>(k);
    const float x = (k % 2 == 0 ? -1 : 1) * (kW + kGap) / 2, y = 150 + static_cast<float>(k / 2) * (kH + kGap);
    // Object names count from 1, but the operation receives the language code, so the choice
    // doesn't depend on the order of the buttons.
    auto& b = ui::opButton(e, "LanguageOption" + std::to_string(k + 1), card, {{0.5f, 0}, {x, y}, {kW, kH}, {0.5f, 0}},
                           "ButtonBlue", "chooseLanguage", languageCode(language));
    ui::text(e, "LanguageName" + std::to_string(k + 1), &b.gameObject(), {{0.5f, 0.5f}, {0, -6}, {kW - 30, 110}},
             languageName(language), 54, kWhite)
        .outline = true;
    // Indexed by the enum value, not by the number in the object's name, which is one higher.
    sc.LanguageOptions[static_cast<std::size_t>(k)] = &b.gameObject().component<UIImage>();
  }
  // The name is repeated in the back button list of buildStartScene and must stay the same there.
  ui::opButton(e, "LanguageChoiceClose", card, {{1, 0}, {-20, 20}, {100, 100}, {1, 0}}, "IconClose",
               "CloseLanguageChoice");
}

// The level of the day's card, first on the list, and under it the last days, today last.
void buildDailyEntry(Engine& e, StartControl& sc, GameObject* list, float cardHeight, float rowHeight, float gap) {
  auto& b = ui::opButton(e, "DailyButton", list, {{0.5f, 0}, {0, 0}, {680, cardHeight}, {0.5f, 0}}, "", "OpenDaily",
                         "0");
  // No picture is given to the button, so this white rounded face is the card. The pack cards
  // below use the same look.
  auto& card = b.gameObject().component<UIImage>();
  card.color = kCard;
  card.cornerRadius = 50;
  GameObject* o = &b.gameObject();
  // The picture is only the ground for the day of the month, which is its child and therefore
  // moves with it.
  auto& face = ui::image(e, "DailyIcon", o, {{0, 0.5f}, {30, 0}, {140, 140}, {0, 0.5f}}, "EasyBackground");
  sc.DailyDayOfMonth = &ui::text(e, "DailyDayOfMonth", &face.gameObject(), {{0.5f, 0.5f}, {0, -8}, {130, 100}}, "", 72,
                                 kWhite);
  sc.DailyDayOfMonth->outline = true;
  sc.DailyName = &ui::text(e, "DailyName", o, {{0, 0}, {200, 16}, {460, 96}, {0, 0}}, "", 68, kInk);
  sc.DailyName->align = TextAlign::Left;
  // Anchored to the lower edge while the name hangs from the upper one. Both start at x 200, clear
  // of the icon, which ends at 170.
  sc.DailyStreakText = &ui::text(e, "DailyStreakText", o, {{0, 1}, {200, -16}, {460, 70}, {0, 1}}, "", 48,
                                 kPacks[2].ink);
  sc.DailyStreakText->align = TextAlign::Left;

  // The step spreads the days so that the first starts at 0 and the last ends at 680, flush with
  // the card. Seven days, for instance, would be 596 / 6, about 99.3 apart. The division needs at
  // least two days.
  constexpr float kDay = 84;
  const float step = (680 - kDay) / (kDailyDaysShown - 1);
  GameObject& days = ui::node(e, "DailyDays", list, {{0.5f, 0}, {0, cardHeight + gap}, {680, rowHeight}, {0.5f, 0}});
  for (int k = 0; k < kDailyDaysShown; ++k) {
    // Days back from today: the leftmost button has the largest number and the last one has 0. The
    // same number names the button and is the argument of OpenDaily, which is why the card above
    // passes "0".
    const std::string back = std::to_string(kDailyDaysShown - 1 - k);
    auto& day = ui::opButton(e, "DailyDay" + back, &days, {{0, 0.5f}, {k * step, 0}, {kDay, kDay}, {0, 0.5f}},
                             "EasyBackground", "OpenDaily", back);
    // Faces and texts are stored from the oldest day to today, the opposite direction to the
    // numbers in the object names.
    sc.DayFaces[static_cast<std::size_t>(k)] = &day.gameObject().component<UIImage>();
    auto& label = ui::text(e, "DailyDayText" + back, &day.gameObject(), {{0.5f, 0.5f}, {0, -4}, {kDay, 70}}, "", 44,
                           kWhite);
    label.outline = true;
    sc.DayTexts[static_cast<std::size_t>(k)] = &label;
  }
}

void buildPackPanel(Engine& e, StartControl& sc, GameObject* canvas) {
  GameObject& panel = ui::stretchNode(e, "SelectPackUI", canvas);
  sc.SelectPackUI = &panel;
  sc.SelectChallengeTitle = &heading(e, "SelectChallengeTitle", &panel);
  backButton(e, "PackBackButton", &panel, "ShowStartUI");

  // Addresses of the control's separate counter fields, in the order of kPacks, so that the loop
  // can fill them by index.
  Ref<UIText>* counters[kPackCount] = {&sc.CountPracticeText, &sc.CountEntranceText, &sc.CountEasyText,
                                       &sc.CountMediumText,   &sc.CountHardText,     &sc.CountExtremeText};
  // The level of the day's card and its row of days first, then the packs.
  constexpr float kHeight = 176, kGap = 18, kDays = 90;
  // Card, row of days and two gaps: 176 + 90 + 36 = 302. Pack k then starts at 302 + (k - 1) *
  // 194, so pack 1 is at 302 and pack 6 at 1272.
  constexpr float kPacksTop = kHeight + kDays + 2 * kGap;
  // The height is written out for six packs with five gaps, 1448 in all, which is exactly where
  // the sixth card ends. It doesn't follow kPackCount.
  GameObject& list = ui::node(e, "PackList", &panel,
                              {{0.5f, 0.5f}, {0, 10}, {680, kPacksTop + 6 * kHeight + 5 * kGap}});
  buildDailyEntry(e, sc, &list, kHeight, kDays, kGap);
  for (int k = 1; k <= kPackCount; ++k) {
    const PackLook& look = kPacks[k - 1];
    // The number counted from 1 names the objects and travels as text to GoToSelectLevel, where
    // the binding turns it back into an int.
    std::string n = std::to_string(k);
    auto& b = ui::opButton(e, "PackButton" + n, &list,
                           {{0.5f, 0}, {0, kPacksTop + (k - 1) * (kHeight + kGap)}, {680, kHeight}, {0.5f, 0}}, "",
                           "GoToSelectLevel", n);
    auto* card = &b.gameObject().component<UIImage>();
    card->color = kCard;
    card->cornerRadius = 50;
    GameObject* o = &b.gameObject();
    sc.PackIcon[k - 1] = &ui::image(e, "PackIcon" + n, o, {{0, 0.5f}, {30, 0}, {140, 140}, {0, 0.5f}},
                                    std::string(look.key) + "Background");
    sc.Pack[k - 1] = &ui::text(e, "Pack" + n, o, {{0, 0}, {200, 16}, {460, 96}, {0, 0}}, "", 68, kInk);
    sc.Pack[k - 1]->align = TextAlign::Left;
    // Shows the wording for zero completed levels as a first value; the control holds the text
    // through its counter field.
    UIText& count = ui::text(e, std::string("Count") + look.key + "Text", o, {{0, 1}, {200, -16}, {460, 70}, {0, 1}},
                             play::completedOfPack(0), 52, look.ink);
    count.align = TextAlign::Left;
    *counters[k - 1] = &count;
  }
}

void buildLevelButton(Engine& e, StartControl& sc, GameObject* page, int n, int slot, GameObject* bar,
                      GameObject* fill) {
  // Slots run along the rows. Slot 7 is column 2, row 1, and its centre lies at x 2 * 184 + 92 =
  // 460, y 184 + 92 = 276.
  int col = slot % kColumns, row = slot / kColumns;
  ui::Place place{{0, 0}, {col * kCell + kCell / 2, row * kCell + kCell / 2}, {kButton, kButton}};
  // The startLevel operation finds the button again by this exact name, so the pattern must match
  // the one in bindOperations. The face is read from sc.LockBackground, which setFaces must have
  // set before.
  auto& b = ui::opButton(e, "Level (" + std::to_string(n) + ")", page, place, sc.LockBackground, "startLevel",
                         std::to_string(n));
  GameObject& o = b.gameObject();
  auto& launcher = o.addComponent<setLevelNumber>();
  // All level buttons share one loading bar; each launcher only points to it.
  launcher.StatusBar = bar;
  launcher.StatusPrecess = fill;
  // The digits keep the upper part of the face; the lock badge sits in the corner below them.
  auto& number = ui::text(e, "number", &o, {{0.5f, 0.5f}, {0, -22}, {150, 80}}, std::to_string(n), 64, kWhite);
  number.outline = true;
  auto& lock = ui::image(e, "Lock", &o, {{1, 1}, {-6, -6}, {52, 52}, {1, 1}}, "IconLock");
  // Each button starts out as locked, with the lock face and this badge.
  lock.gameObject().setActive(true);
}

void buildLevelPanel(Engine& e, StartControl& sc, GameObject* canvas) {
  GameObject& panel = ui::stretchNode(e, "SelectLevelUI", canvas);
  sc.SelectLevelUI = &panel;
  sc.SelectLevelTitle = &heading(e, "SelectLevelTitle", &panel);
  backButton(e, "LevelBackButton", &panel, "ShowSelectPackUI");

  // Name and count meet at the centre line: the name is right-aligned and ends 10 to the left, the
  // count is left-aligned and starts 10 to the right. The pair stays together whatever the length
  // of the name.
  sc.PackNameText = &ui::text(e, "PackNameText", &panel, {{0.5f, 0}, {-10, 200}, {480, 90}, {1, 0}}, "", 64, kInk);
  sc.PackNameText->align = TextAlign::Right;
  sc.LevelCount = &ui::text(e, "LevelCount", &panel, {{0.5f, 0}, {10, 200}, {480, 90}, {0, 0}},
                            "(" + play::completedOfPack(0) + ")", 60, kInk);
  sc.LevelCount->align = TextAlign::Left;

  // The grid, the page arrows and the loading bar, centred between the header and the banner.
  constexpr float kGridW = kColumns * kCell, kGridH = kRows * kCell;
  // The extra 260 below the grid holds the navigation row, from 24 to 164 under it, and the
  // loading bar of 44 at the very bottom.
  GameObject& area = ui::node(e, "LevelArea", &panel, {{0.5f, 0.5f}, {0, 20}, {kGridW, kGridH + 260}});
  GameObject& grid = ui::node(e, "LevelGrid", &area, {{0.5f, 0}, {0, 0}, {kGridW, kGridH}, {0.5f, 0}});
  // Parent of all pages. They are all created at its origin; the pager receives the strip and the
  // list of pages.
  GameObject& strip = ui::node(e, "LevelStrip", &grid, {{0, 0}, {0, 0}, {kGridW, kGridH}, {0, 0}});

  GameObject& bar = ui::node(e, "StatusBar", &area, {{0.5f, 1}, {0, 0}, {845, 44}, {0.5f, 1}});
  bar.addComponent<UIImage>().sprite = "LoadingBarBack";
  // Width 0 and anchored to the left end, so that widening it makes the bar fill from left to
  // right.
  GameObject& fill = ui::node(e, "StatusPrecess", &bar, {{0, 0.5f}, {0, 0}, {0, 44}, {0, 0.5f}});
  fill.addComponent<UIImage>().sprite = "LoadingBarFill";
  bar.setActive(false);

  auto& pager = panel.addComponent<LevelPager>();
  pager.Strip = &strip;
  pager.levelsPerPage = kColumns * kRows;
  // Rounds up, so a part-filled last page still counts: 30 levels give one page, 31 give (31 + 29)
  // / 30 = 2.
  int pages = (kLevelsPerPack + pager.levelsPerPage - 1) / pager.levelsPerPage;
  for (int p = 1; p <= pages; ++p) {
    GameObject& page = ui::node(e, "LevelPage" + std::to_string(p), &strip, {{0, 0}, {0, 0}, {kGridW, kGridH}, {0, 0}});
    pager.Pages.push_back(&page);
    for (int slot = 0; slot < pager.levelsPerPage; ++slot) {
      // Level numbers count from 1 and run on across pages: page 2, slot 0 is level 31. The check
      // below leaves the rest of the last page empty when the pack doesn't fill it.
      int n = (p - 1) * pager.levelsPerPage + slot + 1;
      if (n <= kLevelsPerPack) buildLevelButton(e, sc, &page, n, slot, &bar, &fill);
    }
  }
  // Below the grid: the page arrows on the left, the endless levels' button with their count on the right.
  auto& navCard = ui::panel(e, "PageNav", &area, {{0, 0}, {0, kGridH + 24}, {520, 140}, {0, 0}}, kCard, 70);
  GameObject& nav = navCard.gameObject();
  pager.PageLeft = &ui::opButton(e, "PageLeft", &nav, {{0, 0.5f}, {30, 0}, {120, 120}, {0, 0.5f}}, "IconPrevious",
                                 "PreviousPage")
                        .gameObject();
  pager.PageRight = &ui::opButton(e, "PageRight", &nav, {{1, 0.5f}, {-30, 0}, {120, 120}, {1, 0.5f}}, "IconNext",
                                  "NextPage")
                         .gameObject();
  pager.PageText = &ui::text(e, "PageText", &nav, {{0.5f, 0.5f}, {0, 0}, {260, 110}}, "1/10", 64, kInk);
  // bindOperations reads this field for the paging operations, so it has to be set before that
  // call.
  sc.levelPager = &pager;
  // Shares the row of the page card: 520 on the left and 380 on the right leave 20 of the grid's
  // 920 between them.
  auto& more = ui::opButton(e, "MoreButton", &area, {{1, 0}, {0, kGridH + 24}, {380, 140}, {1, 0}}, "ButtonGreen",
                            "OpenEndless");
  sc.MoreButton = &more.gameObject();
  sc.MoreText = &ui::text(e, "MoreText", &more.gameObject(), {{0.5f, 0}, {0, 6}, {350, 76}, {0.5f, 0}}, "", 58, kWhite);
  sc.MoreText->outline = true;
  sc.EndlessCountText = &ui::text(e, "EndlessCountText", &more.gameObject(),
                                  {{0.5f, 1}, {0, -12}, {350, 50}, {0.5f, 1}}, "", 38, kWhite);
  sc.EndlessCountText->outline = true;
}

void buildSoundPanel(Engine& e, StartControl& sc, GameObject* canvas) {
  GameObject& panel = ui::stretchNode(e, "SoundUI", canvas);
  sc.SoundUI = &panel;
  // The callback keeps a reference to the control, which must live as long as the toggle. The
  // setting is handled before the click sound here, whereas the operations bound with a click play
  // it first.
  auto& toggle = ui::soundToggle(e, &panel, {{1, 0}, {-40, 55}, {130, 130}, {1, 0}}, [&sc] {
    sc.CheckSoundSetting();
    sc.PlayClickSound();
  });
  sc.SoundSetting = &toggle;
}

// Must run before the panels are built, since the level buttons copy their first face from
// LockBackground.
void setFaces(StartControl& sc) {
  sc.LockBackground = "LockBackground";
  // The control has one named field per pack and state. These arrays line the fields up with
  // kPacks, so a swapped entry would give a pack another pack's picture.
  std::string* open[] = {&sc.PracticeBackground, &sc.EntranceBackground, &sc.EasyBackground,
                         &sc.MediumBackground,   &sc.HardBackground,     &sc.ExtremeBackground};
  std::string* done[] = {&sc.PracticeDoneBackground, &sc.EntranceDoneBackground, &sc.EasyDoneBackground,
                         &sc.MediumDoneBackground,   &sc.HardDoneBackground,     &sc.ExtremeDoneBackground};
  for (int k = 0; k < kPackCount; ++k) {
    *open[k] = std::string(kPacks[k].key) + "Background";
    *done[k] = std::string(kPacks[k].key) + "DoneBackground";
  }
}

// The operations the buttons run play the click sound first, so a click and `call` do the same.
void bindOperations(Engine& e, StartControl& sc) {
  // The lambdas copy this pointer, so they stay usable after the function returns but rely on the
  // control still existing when an operation runs.
  StartControl* s = &sc;
  std::function<void()> click = [s] { s->PlayClickSound(); };
  ui::bindClickOperation(e, "ShowStartUI", click, [s] { s->ShowStartUI(); });
  ui::bindClickOperation(e, "ShowSelectPackUI", click, [s] { s->ShowSelectPackUI(); });
  // These four are bound without the click, unlike the operations that buttons run.
  e.bindOperation("ShowSelectLevelUI", [s] { s->ShowSelectLevelUI(); });
  e.bindOperation("changeSettingsOptionbyValue", [s] { s->changeSettingsOptionbyValue(); });
  e.bindOperation("CheckSoundSetting", [s] { s->CheckSoundSetting(); });
  e.bindOperation("PlayClickSound", [s] { s->PlayClickSound(); });
  ui::bindClickOperation(e, "ShowLanguageChoice", click, [s] { s->ShowLanguageChoice(); });
  ui::bindClickOperation(e, "CloseLanguageChoice", click, [s] { s->CloseLanguageChoice(); });
  ui::bindClickOperation(e, "chooseLanguage", click, [s](const std::string& arg) { s->chooseLanguage(arg); });
  // atoi turns text that isn't a number into 0, so the control can receive 0 as well as a pack
  // number.
  ui::bindClickOperation(e, "GoToSelectLevel", click,
                         [s](const std::string& arg) { s->GoToSelectLevel(std::atoi(arg.c_str())); });
  // A level button's launch: the button "Level (n)" starts its level (locked ones do nothing).
  ui::bindClickOperation(e, "startLevel", click, [&e](const std::string& arg) {
    // Looked up at the time of the click. If no object has that name, or it has no launcher,
    // nothing happens beyond the sound.
    GameObject* button = e.find("Level (" + arg + ")");
    if (auto* launcher = button ? button->getComponent<setLevelNumber>() : nullptr) launcher->startLevel();
  });
  ui::bindClickOperation(e, "OpenDaily", click, [s](const std::string& arg) { s->OpenDaily(std::atoi(arg.c_str())); });
  ui::bindClickOperation(e, "OpenEndless", click, [s] { s->OpenEndless(); });
  // Read once here and copied into the lambdas. The level panel must already be built, or they
  // would keep an unset pager.
  LevelPager* pg = s->levelPager;
  ui::bindClickOperation(e, "PreviousPage", click, [pg] { pg->PreviousPage(); });
  ui::bindClickOperation(e, "NextPage", click, [pg] { pg->NextPage(); });
  // Jumps straight to a page by number and, unlike the two arrow operations, plays no click.
  e.bindOperation("ShowPage", [pg](const std::string& arg) { pg->showPage(std::atoi(arg.c_str())); });
}

}  // namespace

void buildStartScene(Engine& engine) {
  // The long-lived settings and advertising objects are created before anything of the scene
  // itself.
  createPersistentObjects(engine);
  buildBackdrop(engine);

  GameObject& sco = engine.createObject("StartControl");
  auto& sc = sco.addComponent<StartControl>();
  // Materials are numbered from 1 to 10, the array from 0 to 9.
  for (int k = 1; k <= 10; ++k) sc.firework[k - 1] = fireworkMaterial(k);
  sc.ClickSound = "Click";
  setFaces(sc);

  GameObject& canvas = ui::canvas(engine, "Canvas");
  buildStartPanel(engine, sc, &canvas);
  buildPackPanel(engine, sc, &canvas);
  buildLevelPanel(engine, sc, &canvas);
  buildSoundPanel(engine, sc, &canvas);
  buildLanguageChoice(engine, sc);
  buildSaveFailedNotice(engine);
  // Comes after all panels because it takes the pager from the control. The names in the back
  // button list below must match those given to the close and back buttons when they were built.
  bindOperations(engine, sc);
  // The back key: from the level grid to the packs, from the packs to the start panel.
  engine.setBackButtons({"LanguageChoiceClose", "LevelBackButton", "PackBackButton"});
}

}  // namespace tw
