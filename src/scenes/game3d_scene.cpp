// Scene "Game3D": the play screen with its board templates, HUD, popups and loading bar.
#include <nlohmann/json.hpp>

#include "game/effects.h"
#include "game/game_control.h"
#include "game/tutorial_hand.h"
#include "ui/backdrop.h"
#include "ui/popups.h"
#include "scenes/scenes.h"
#include "ui/widgets.h"
#include "settings/settings.h"

namespace tw {

using ui::bindClickOperation;

namespace {

constexpr Color kInk{0.16f, 0.2f, 0.32f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Returns a factory that holds its own copy of k, so each of the seven bus templates can build its
// object long after the loop in buildController has ended. For k = 3 it makes a bus with the
// picture "Bus3". The collider is 0.02 smaller than the picture on each side, so two buses side by
// side never share a touch area at their common edge.
Prefab busTemplate(int k) {
  return [k](Engine& e) -> GameObject& {
    GameObject& o = e.createObject("Bus");
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite = "Bus" + std::to_string(k);
    s.size = {0.96f, 0.96f};
    s.sortingOrder = 8;
    o.addComponent<BoxCollider2D>().size = {0.92f, 0.92f};
    return o;
  };
}

// Drawing order on the board: seats (0), the hint line (4) and the path (5) under the children (6), then the
// bus (8) and the markers (10).
GameObject& cellObject(Engine& e) {
  // Sets no picture: the child pictures reach the controller separately, as the names in
  // blankDotImage, so a cell made from this template still needs its sprite chosen.
  GameObject& o = e.createObject("Dot");
  auto& s = o.addComponent<SpriteRenderer>();
  s.size = {0.96f, 0.96f};
  s.sortingOrder = 6;
  o.addComponent<BoxCollider2D>().size = {0.92f, 0.92f};
  return o;
}

// The seat under a child, the lowest layer of the board. It has no collider, unlike the cell and
// the bus, so a hit test at that spot finds those and not the seat. As with the cell, its picture
// comes from a list of names in the controller, seatImage.
GameObject& seatObject(Engine& e) {
  GameObject& o = e.createObject("Seat");
  auto& s = o.addComponent<SpriteRenderer>();
  s.size = {0.96f, 0.96f};
  s.sortingOrder = 0;
  return o;
}

// Builds a marker that carries PopEffect and the tag "dot". Don't mix that tag up with the cells,
// which are named "Dot" but get no tag here: a search by tag finds markers, a search by name finds
// cells. The order of 10 keeps a marker visible on top of the bus at 8.
Prefab markerTemplate(int k) {
  return [k](Engine& e) -> GameObject& {
    GameObject& o = e.createObject("Marker");
    o.tag = "dot";
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite = "Marker" + std::to_string(k);
    s.sortingOrder = 10;
    o.addComponent<PopEffect>();
    return o;
  };
}

// Fixes only the width. The points and the drawing order (4 for the hint line, 5 for the path) are
// left to the code that makes a line from this template.
GameObject& lineObject(Engine& e) {
  GameObject& o = e.createObject("Line");
  auto& l = o.addComponent<LineRenderer>();
  l.width = 0.2f;
  return o;
}

// The hand's order of 30 puts it above everything else built from the board templates, whose
// highest layer is the markers' 10.
GameObject& tutorialHandObject(Engine& e) {
  GameObject& o = e.createObject("TutorialHand");
  auto& s = o.addComponent<SpriteRenderer>();
  s.sprite = "TutorialHand";
  s.size = {0.9f, 0.9f};
  s.sortingOrder = 30;
  o.addComponent<TutorialHand>();
  return o;
}

// Pairs the particles with the effect that drives them. The template picks none of the ten
// materials that buildController stores in gc.firework; that choice is left to the code that
// launches one.
GameObject& fireworkObject(Engine& e) {
  GameObject& o = e.createObject("Firework");
  o.addComponent<ParticleRenderer>().sprite = "Spark";
  o.addComponent<FireworkEffect>();
  return o;
}

// The two handles a popup's builder needs: root is what the controller keeps in order to show or
// hide the whole popup, and card is the parent for its contents. Both are plain pointers meant for
// use while the scene is being built; closeAnd turns root into a Ref before keeping it for later.
struct PopupParts {
  GameObject* root;
  GameObject* card;
};

// Builds a popup that starts hidden, with the SettingsPopup component that closeAnd calls to close
// it. A popup made without that component could not be used with closeAnd.
PopupParts makePopup(Engine& e, GameObject* canvas, const std::string& name, Vec2 size) {
  GameObject* card = nullptr;
  GameObject& root = ui::popup(e, name, canvas, size, &card);
  root.addComponent<SettingsPopup>();
  root.setActive(false);
  return {&root, card};
}

// A short message that shows over the screen without dimming it or taking any touch.
PopupParts makeToast(Engine& e, GameObject* canvas, const std::string& name, Vec2 size) {
  PopupParts p = makePopup(e, canvas, name, size);
  // The image on the popup's root both darkens the screen and catches touches. Both settings have
  // to change: with the alpha alone at 0, an invisible image would still block the board.
  auto* dim = &p.root->component<UIImage>();
  dim->raycastTarget = false;
  dim->color.a = 0;
  return p;
}

// The price on a button that spends a hint: "1" and the bulb, after the button's word.
void hintPrice(Engine& e, GameObject& button, const std::string& prefix) {
  // Placed for a button 520 wide, which reaches 260 to either side of its centre. The word, 330
  // wide and centred at -70, ends at 95; the digit takes 95 to 165 and the bulb 162 to 238. A
  // wider word box or a narrower button would make them collide. The prefix keeps the names of the
  // two priced buttons' parts apart.
  ui::text(e, prefix + "Cost", &button, {{0.5f, 0.5f}, {130, -4}, {70, 100}}, "1", 58, kWhite).outline = true;
  ui::image(e, prefix + "CostIcon", &button, {{0.5f, 0.5f}, {200, 0}, {76, 76}}, "IconHint");
}

// A popup button closes its popup, gives the board back (while the level is still played), then does its part;
// bound under the button's name, which it returns.
std::string closeAnd(Engine& e, GameControl& gc, const std::string& button, GameObject* root,
                     std::function<void()> then) {
  // The handler outlives this call, so it keeps a Ref and tests it on each click instead of
  // trusting the raw pointer.
  Ref<GameObject> popup(root);
  bindClickOperation(
      e, button, [&gc] { gc.PlayClickSound(); },
      [&gc, popup, then] {
        // The order matters: the popup closes, the board resumes, and only then does the button's
        // own action run, so whatever that action does to the board's control is not undone by the
        // resume. An empty action, as the close buttons pass, just skips the last step.
        if (GameObject* p = popup) p->component<SettingsPopup>().Close();
        gc.resumeAfterPopup();
        if (then) then();
      });
  // Returning the name lets the call stand directly as the operation argument of opButton, so the
  // button and its binding are made in one expression.
  return button;
}

// The sky behind the board.
void buildBoardBackdrop(Engine& e) {
  createMainCamera(e, {0.62f, 0.86f, 0.96f, 1});

  // Kept behind the board twice over, by its depth of 2 and by an order of -100, far below the
  // seats at 0.
  GameObject& bg = e.createObject("BoardBackground");
  bg.position = {0, 0, 2};
  auto& bgs = bg.addComponent<SpriteRenderer>();
  bgs.sprite = "BoardBackground";
  bgs.size = {16, 32};
  bgs.sortingOrder = -100;
  // Follows the window's shape and the celebration's perspective view, so no edge of it ever shows.
  auto& backdrop = bg.addComponent<Backdrop>();
  backdrop.tallSprite = "BoardBackground";
  backdrop.wideSprite = "BoardBackgroundWide";
}

// The controller with its board templates, pictures and sounds.
GameControl& buildController(Engine& e) {
  GameObject& gco = e.createObject("GameControl");
  auto& gc = gco.addComponent<GameControl>();
  // Picture names count from 1 and the arrays from 0, so Bus7 and Marker7 both land in slot 6. A
  // bus and its marker share one index, and the two must stay in step.
  for (int k = 1; k <= 7; ++k) {
    gc.Component_Start[k - 1] = busTemplate(k);
    gc.Anim[k - 1] = markerTemplate(k);
  }
  gc.Component_Dot = cellObject;
  gc.Component_Seat = seatObject;
  // The same pairing for children and seats: Child5 and Seat5 both sit at index 4. Adding a
  // picture means adding its partner and making sure both arrays have room.
  for (int k = 1; k <= 20; ++k) {
    gc.blankDotImage[k - 1] = "Child" + std::to_string(k);
    gc.seatImage[k - 1] = "Seat" + std::to_string(k);
  }
  gc.Line = lineObject;
  gc.Firework = fireworkObject;
  gc.TutorialHand = tutorialHandObject;
  for (int k = 1; k <= 10; ++k) gc.firework[k - 1] = fireworkMaterial(k);
  gc.LevelCompleteSound = "LevelComplete";
  gc.ClickSound = "Click";
  gc.PuzzleMoveSound = "PuzzleMove";
  gc.EnterLevelSound = "EnterLevel";
  return gc;
}

// The top bar (title, pack, pickups, hints), the bottom bar of buttons, the missing-level text and the
// loading bar.
void buildHud(Engine& e, GameControl& gc) {
  GameObject& hud = ui::canvas(e, "Canvas");
  // A Place gives the anchor as a fraction of the parent, then the offset, the size and the pivot,
  // with y growing downwards. Anchor and pivot {0.5, 0} hang the bar from the middle of the top
  // edge; items on the right use anchor x 1 with negative offsets.
  ui::Place top{{0.5f, 0}, {0, 0}, {1080, 330}, {0.5f, 0}};
  GameObject& topBar = ui::node(e, "TopBar", &hud, top);
  gc.TopBar = &topBar;
  // Starts 70 below the top and is 110 high, so it ends at 180, exactly where the dimension text
  // begins. Changing the height of one means moving the other.
  gc.Titletext = &ui::text(e, "Titletext", &topBar, {{0.5f, 0}, {0, 70}, {520, 110}, {0.5f, 0}}, "", 92, kWhite);
  gc.Titletext->outline = true;
  gc.Dimensiontext = &ui::text(e, "Dimensiontext", &topBar, {{0.5f, 0}, {0, 180}, {520, 70}, {0.5f, 0}}, "", 50, kInk);
  ui::image(e, "PickupsIcon", &topBar, {{0, 0}, {40, 80}, {100, 100}, {0, 0}}, "IconChild");
  gc.Pickups = &ui::text(e, "Pickups", &topBar, {{0, 0}, {150, 85}, {220, 90}, {0, 0}}, "0", 56, kInk);
  gc.Pickups->align = TextAlign::Left;
  auto& bulb = ui::opButton(e, "HintButton", &topBar, {{1, 0}, {-150, 70}, {130, 130}, {0.5f, 0}}, "IconHint",
                            "ShowHintCheck");
  gc.HintButton = &bulb.gameObject();
  gc.Hintstext = &ui::text(e, "Hintstext", &topBar, {{1, 0}, {-150, 205}, {160, 60}, {0.5f, 0}}, "", 46, kInk);
  auto& plus = ui::opButton(e, "PlusHint", &topBar, {{1, 0}, {-55, 75}, {70, 70}, {0.5f, 0}}, "IconPlus",
                            "ClickAddHint");
  gc.PlusHint = &plus.gameObject();

  // The lowest 160 canvas units stay free for the advert banner, which keeps its state on this screen.
  GameObject& bottomBar = ui::node(e, "BottomBar", &hud, {{0.5f, 1}, {0, -190}, {1000, 150}, {0.5f, 1}});
  gc.BottomBar = &bottomBar;
  // One row of the button table. The operation is the name that bindGameOperations binds, so the
  // two spellings must match.
  struct Btn {
    const char* name;
    const char* icon;
    const char* operation;
  };
  Btn buttons[] = {{"BackButton", "IconBack", "Back"},
                   {"PreviousButton", "IconPrevious", "PreviousLevel"},
                   {"RestartButton", "IconRestart", "Restart"},
                   {"NextButton", "IconNext", "NextLevel"},
                   {"AutoSolvingButton", "IconSolve", "AutoSolvingCheck"}};
  // Buttons are 140 wide and 170 apart, which leaves 30 between them: the five stand at -400,
  // -230, -60, 110 and 280. The loop leaves x at 450, where the sound toggle goes, so a new table
  // row also pushes the toggle along.
  float x = -400;
  for (auto& b : buttons) {
    auto& made = ui::opButton(e, b.name, &bottomBar, {{0.5f, 0.5f}, {x, 0}, {140, 140}}, b.icon, b.operation);
    // Wrapping one side in std::string compares the characters; two bare const char pointers would
    // compare addresses.
    if (b.operation == std::string("AutoSolvingCheck")) gc.AutoSolvingButton = &made.gameObject();
    x += 170;
  }
  // The setting is checked before the click is played, so the click is already subject to the new
  // choice.
  auto& toggle = ui::soundToggle(e, &bottomBar, {{0.5f, 0.5f}, {x, 0}, {140, 140}}, [&gc] {
    gc.CheckSoundSetting();
    gc.PlayClickSound();
  });
  gc.SoundSetting = &toggle;

  // Its object starts inactive, so setting the text is not enough to show it; the object has to be
  // activated too.
  auto& missing = ui::text(e, "LevelMissingText", &hud, {{0.5f, 0.5f}, {0, 0}, {900, 200}}, "", 52, kInk);
  missing.gameObject().setActive(false);
  gc.LevelMissingText = &missing;

  // The button bar covers 190 to 340 above the lower edge of the screen and this bar 380 to 420,
  // so they stay 40 apart.
  GameObject& statusBar = ui::node(e, "StatusBar", &hud, {{0.5f, 1}, {0, -380}, {845, 40}, {0.5f, 1}});
  statusBar.addComponent<UIImage>().sprite = "LoadingBarBack";
  // Zero wide and pinned by its left middle, so widening it fills the bar from left to right. It
  // is full at 845, the width of the parent; a change to one width must reach whatever sets the
  // other.
  GameObject& fill = ui::node(e, "StatusPrecess", &statusBar, {{0, 0.5f}, {0, 0}, {0, 40}, {0, 0.5f}});
  fill.addComponent<UIImage>().sprite = "LoadingBarFill";
  statusBar.setActive(false);
  gc.StatusBar = &statusBar;
  gc.StatusPrecess = &fill;
}

// The level-completed popup and the leftover the screen closes when it starts.
void buildCompletionPopups(Engine& e, GameControl& gc, GameObject& pc) {
  // The buttons of this popup run their operations directly instead of through closeAnd, so
  // nothing closes the popup or resumes the board before the operation starts.
  auto done = makePopup(e, &pc, "Msg_LevelCompleted", {920, 900});
  gc.Msg_LevelCompleted = done.root;
  // The negative offset lifts the title 40 above the card, and at 980 against the card's 920 it
  // overhangs by 30 on each side.
  auto& title = ui::image(e, "LevelCompleteTitle", done.card, {{0.5f, 0}, {0, -40}, {980, 240}, {0.5f, 0}}, "");
  gc.LevelCompleteTitle = &title.gameObject();
  ui::image(e, "CompletedKids", done.card, {{0.5f, 0}, {0, 215}, {300, 220}, {0.5f, 0}}, "TitleLogo");
  auto& cont = ui::opButton(e, "ContinueButton", done.card, {{0.5f, 1}, {0, -230}, {520, 150}, {0.5f, 1}},
                            "ButtonGreen", "NextLevelCompleted");
  ui::image(e, "ContinueIcon", &cont.gameObject(), {{0.5f, 0.5f}, {0, 0}, {100, 100}}, "IconNext");
  ui::opButton(e, "ReplayButton", done.card, {{0.5f, 1}, {-140, -50}, {150, 150}, {0.5f, 1}}, "IconRestart", "Restart");
  ui::opButton(e, "MenuButton", done.card, {{0.5f, 1}, {140, -50}, {150, 150}, {0.5f, 1}}, "IconBack", "Back");

  // A separate popup from Msg_LevelCompleted, held in a separate field. makePopup hides whatever
  // it builds, so this one has to be switched on again.
  auto leftover = makePopup(e, &pc, "LevelCompleted", {10, 10});
  leftover.root->setActive(true);  // the play screen closes it when it starts
  gc.LevelCompleted = leftover.root;
}

// The offers to spend a hint and to watch a video for one.
void buildHintPopups(Engine& e, GameControl& gc, GameObject& pc) {
  auto use = makePopup(e, &pc, "Msg_UseHints", {860, 640});
  gc.Msg_UseHints = use.root;
  gc.ShowPathText = &ui::text(e, "ShowPathText", use.card, {{0.5f, 0}, {0, 70}, {760, 110}, {0.5f, 0}}, "", 70, kInk);
  ui::image(e, "UseHintsIcon", use.card, {{0.5f, 0}, {-90, 210}, {120, 120}, {0.5f, 0}}, "IconHint");
  gc.DiamondCount = &ui::text(e, "DiamondCount", use.card, {{0.5f, 0}, {60, 225}, {160, 90}, {0.5f, 0}}, "", 64, kInk);
  auto& yes = ui::opButton(e, "UseHintButton", use.card, {{0.5f, 1}, {0, -70}, {520, 150}, {0.5f, 1}}, "ButtonGreen",
                           closeAnd(e, gc, "UseHintButton", use.root, [&gc] { gc.UseLineHint(); }));
  gc.UseText1 = &ui::text(e, "UseText1", &yes.gameObject(), {{0.5f, 0.5f}, {-70, -4}, {330, 100}}, "", 58, kWhite);
  hintPrice(e, yes.gameObject(), "UseHint");
  // The back key's list in bindGameOperations names this button, as well as WatchVideoClose and
  // AutoSolvingClose. Renaming one of them here alone would leave the back key unable to find it.
  ui::opButton(e, "UseHintsClose", use.card, {{1, 0}, {-20, 20}, {100, 100}, {1, 0}}, "IconClose",
               closeAnd(e, gc, "UseHintsClose", use.root, {}));

  auto watch = makePopup(e, &pc, "Msg_WatchVideo", {860, 640});
  gc.Msg_WatchVideo = watch.root;
  gc.WatchVideoText = &ui::text(e, "WatchVideoText", watch.card, {{0.5f, 0}, {0, 90}, {760, 200}, {0.5f, 0}}, "", 56,
                                kInk);
  auto& watchYes = ui::opButton(e, "WatchVideoButton", watch.card, {{0.5f, 1}, {0, -70}, {520, 150}, {0.5f, 1}},
                                "ButtonOrange",
                                closeAnd(e, gc, "WatchVideoButton", watch.root, [&gc] { gc.ShowVantorRewardedAd(); }));
  ui::image(e, "WatchVideoIcon", &watchYes.gameObject(), {{0.5f, 0.5f}, {0, 0}, {110, 110}}, "IconVideo");
  ui::opButton(e, "WatchVideoClose", watch.card, {{1, 0}, {-20, 20}, {100, 100}, {1, 0}}, "IconClose",
               closeAnd(e, gc, "WatchVideoClose", watch.root, {}));
}

// The 2-second messages: a hint earned, no hint left, no video ready.
void buildMessages(Engine& e, GameControl& gc, GameObject& pc) {
  // The toasts have no buttons and never pass through closeAnd, so the code that shows one also
  // has to see to hiding it.
  auto earned = makeToast(e, &pc, "Msg_VideoCompleted", {600, 420});
  gc.Msg_VideoCompleted = earned.root;
  ui::image(e, "VideoCompletedIcon", earned.card, {{0.5f, 0.5f}, {-80, 0}, {160, 160}}, "IconHint");
  ui::text(e, "VideoCompletedText", earned.card, {{0.5f, 0.5f}, {90, 0}, {200, 140}}, "+1", 96, kInk);

  auto none = makeToast(e, &pc, "Msg_NoDiamond", {600, 420});
  gc.Msg_NoDiamond = none.root;
  ui::image(e, "NoDiamondIcon", none.card, {{0.5f, 0.5f}, {-80, 0}, {160, 160}}, "IconHint");
  ui::text(e, "NoDiamondText", none.card, {{0.5f, 0.5f}, {90, 0}, {200, 140}}, "0", 96, {0.85f, 0.2f, 0.25f, 1});

  auto noVideo = makeToast(e, &pc, "Msg_NoVideo", {760, 440});
  gc.Msg_NoVideo = noVideo.root;
  ui::image(e, "NoVideoIcon", noVideo.card, {{0.5f, 0}, {0, 50}, {140, 140}, {0.5f, 0}}, "IconVideo", {1, 1, 1, 0.45f});
  gc.NoVideoText = &ui::text(e, "NoVideoText", noVideo.card, {{0.5f, 0}, {0, 210}, {680, 170}, {0.5f, 0}}, "", 46,
                             kInk);
}

// The ending after the last level of the last pack.
void buildEnding(Engine& e, GameControl& gc, GameObject& pc) {
  // As in the completion popup, the buttons use the shared Restart and Back operations without
  // closeAnd.
  auto ending = makePopup(e, &pc, "Msg_AllCompleted", {920, 1000});
  gc.Msg_AllCompleted = ending.root;
  ui::image(e, "AllCompletedKids", ending.card, {{0.5f, 0}, {0, 60}, {420, 300}, {0.5f, 0}}, "TitleLogo");
  gc.AllCompletedText = &ui::text(e, "AllCompletedText", ending.card, {{0.5f, 0}, {0, 390}, {800, 200}, {0.5f, 0}}, "",
                                  64, kInk);
  ui::image(e, "AllCompletedIcon", ending.card, {{0.5f, 0}, {-150, 620}, {96, 96}, {0.5f, 0}}, "ExtremeDoneBackground");
  gc.AllCompletedCount = &ui::text(e, "AllCompletedCount", ending.card, {{0.5f, 0}, {60, 620}, {300, 90}, {0.5f, 0}},
                                   "", 60, kInk);
  ui::opButton(e, "EndingReplayButton", ending.card, {{0.5f, 1}, {-140, -60}, {150, 150}, {0.5f, 1}}, "IconRestart",
               "Restart");
  ui::opButton(e, "EndingMenuButton", ending.card, {{0.5f, 1}, {140, -60}, {150, 150}, {0.5f, 1}}, "IconBack", "Back");
}

// The offer to solve the level for a hint.
void buildAutoSolvingPopup(Engine& e, GameControl& gc, GameObject& pc) {
  auto autoSolve = makePopup(e, &pc, "Msg_AutoSolving", {900, 980});
  gc.Msg_AutoSolving = autoSolve.root;
  auto& autoImg = ui::image(e, "AutoSolvingImage", autoSolve.card, {{0.5f, 0}, {0, 60}, {780, 490}, {0.5f, 0}}, "");
  gc.AutoSolvingImage = &autoImg.gameObject();
  gc.UseAllPuzzleText = &ui::text(e, "UseAllPuzzleText", autoSolve.card, {{0.5f, 0}, {0, 570}, {800, 90}, {0.5f, 0}},
                                  "", 40, kInk);
  gc.NeedText = &ui::text(e, "NeedText", autoSolve.card, {{0.5f, 0}, {-90, 670}, {300, 90}, {0.5f, 0}}, "", 52, kInk);
  // The price is fixed text here and again in hintPrice. It is not read from the controller, so a
  // change of price must be made in both places as well as in the code that charges it.
  ui::text(e, "NeedCost", autoSolve.card, {{0.5f, 0}, {100, 670}, {70, 90}, {0.5f, 0}}, "1", 60, kInk);
  ui::image(e, "NeedIcon", autoSolve.card, {{0.5f, 0}, {175, 665}, {90, 90}, {0.5f, 0}}, "IconHint");
  auto& solveYes = ui::opButton(e, "AutoSolvingButtonYes", autoSolve.card, {{0.5f, 1}, {0, -50}, {520, 150}, {0.5f, 1}},
                                "ButtonGreen",
                                closeAnd(e, gc, "AutoSolvingButtonYes", autoSolve.root, [&gc] { gc.AutoSolving(); }));
  gc.UseText2 = &ui::text(e, "UseText2", &solveYes.gameObject(), {{0.5f, 0.5f}, {-70, -4}, {330, 100}}, "", 58, kWhite);
  hintPrice(e, solveYes.gameObject(), "AutoSolving");
  ui::opButton(e, "AutoSolvingClose", autoSolve.card, {{1, 0}, {-20, 20}, {100, 100}, {1, 0}}, "IconClose",
               closeAnd(e, gc, "AutoSolvingClose", autoSolve.root, {}));
}

// Operations by name, for scripts and tests, and the back key.
void bindGameOperations(Engine& e, GameControl& gc) {
  // The operations the buttons run play the click sound first, so a click and `call` do the same.
  GameControl* g = &gc;
  // Captures a copied pointer, not this function's local variables, so the stored handlers stay
  // valid after the function returns, for as long as the controller lives.
  std::function<void()> click = [g] { g->PlayClickSound(); };
  bindClickOperation(e, "Restart", click, [g] { g->Restart(); });
  bindClickOperation(e, "NextLevel", click, [g] { g->NextLevel(); });
  bindClickOperation(e, "PreviousLevel", click, [g] { g->PreviousLevel(); });
  bindClickOperation(e, "NextLevelCompleted", click, [g] { g->NextLevelCompleted(); });
  bindClickOperation(e, "Back", click, [g] { g->Back(); });
  // Operations bound this way run silently, with no click sound before them.
  e.bindOperation("StopControl", [g] { g->StopControl(); });
  e.bindOperation("StartControl", [g] { g->StartControl(); });
  e.bindOperation("CheckSoundSetting", [g] { g->CheckSoundSetting(); });
  e.bindOperation("changeSettingsOptionbyValue", [g] { g->changeSettingsOptionbyValue(); });
  e.bindOperation("PlayClickSound", [g] { g->PlayClickSound(); });
  e.bindOperation("PlayPuzzleMoveSound", [g] { g->PlayPuzzleMoveSound(); });
  bindClickOperation(e, "ShowHintCheck", click, [g] { g->ShowHintCheck(); });
  // The bare action: unlike the UseHintButton operation, it neither closes the popup nor resumes
  // the board first. AutoSolving and AutoSolvingButtonYes differ in the same way.
  e.bindOperation("UseLineHint", [g] { g->UseLineHint(); });
  e.bindOperation("UseDiamond", [g] { g->UseDiamond(); });
  e.bindOperation("AddDiamond", [g] { g->AddDiamond(); });
  e.bindOperation("ShowEarnedDiamondMessage", [g] { g->ShowEarnedDiamondMessage(); });
  bindClickOperation(e, "ClickAddHint", click, [g] { g->ClickAddHint(); });
  e.bindOperation("ShowVantorRewardedAd", [g] { g->ShowVantorRewardedAd(); });
  bindClickOperation(e, "AutoSolvingCheck", click, [g] { g->AutoSolvingCheck(); });
  e.bindOperation("AutoSolving", [g] { g->AutoSolving(); });
  e.bindOperation("Undo", [g] { g->Undo(); });
  e.bindOperation("resetLevel", [g] { g->resetLevel(); });
  // The back key closes an open popup first, else leaves for the level grid as the back button does.
  e.setBackButtons({"UseHintsClose", "WatchVideoClose", "AutoSolvingClose", "BackButton"});
}

}  // namespace

// The controller comes before the HUD and the popups because their builders store widgets in its
// fields and capture it in their handlers. All popups share one canvas on layer 1. A new popup
// needs its builder called here, after that canvas exists, and its close button added to the back
// key's list if the back key should dismiss it.
void buildGame3DScene(Engine& e) {
  buildBoardBackdrop(e);
  GameControl& gc = buildController(e);
  buildHud(e, gc);
  GameObject& pc = ui::canvas(e, "PopupCanvas", 1);  // popups, above the HUD
  buildCompletionPopups(e, gc, pc);
  buildHintPopups(e, gc, pc);
  buildMessages(e, gc, pc);
  buildEnding(e, gc, pc);
  buildAutoSolvingPopup(e, gc, pc);
  buildSaveFailedNotice(e);
  bindGameOperations(e, gc);
}

}  // namespace tw
