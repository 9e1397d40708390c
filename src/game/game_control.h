// The play-screen controller: builds the board, turns the drag into a path, completes the level with the
// bus run and celebration, and carries the hint and navigation operations of the play screen.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "rules/play_rules.h"
#include "rules/road_board.h"
#include "rules/stroke_board.h"
#include "ui/board_input.h"

namespace tw {

class GameControl : public Component {
 public:
  static ControlSlot<GameControl> control;

  // Templates, pictures, materials and widgets set by the scene.
  std::array<Prefab, 7> Component_Start;  // Component_Start1 ... 7
  Prefab Component_Dot;
  std::array<std::string, 20> blankDotImage;  // blankDotImage1 ... 20
  // The seat under each child: its tile and backdrop, drawn below the path while the child is drawn above it.
  Prefab Component_Seat;
  std::array<std::string, 20> seatImage;  // the seat of blankDotImage k
  std::array<Prefab, 7> Anim;             // Anim_1 ... Anim_7
  Prefab Line;
  Prefab Firework;
  std::array<ParticleMaterial, 10> firework;  // firework1 ... firework10
  Ref<UIText> Pickups;
  Ref<UIText> Titletext;
  Ref<UIText> DiamondCount;
  Ref<UIText> Dimensiontext;
  Ref<UIText> UseAllPuzzleText;
  Ref<UIText> NeedText;
  Ref<UIText> WatchVideoText;
  Ref<UIText> UseText1;
  Ref<UIText> UseText2;
  Ref<UIText> ShowPathText;
  Ref<UIText> Hintstext;
  Ref<UIText> LevelMissingText;  // shown instead of a board when the level does not exist
  Ref<GameObject> LevelCompleteTitle;
  Ref<GameObject> AutoSolvingImage;
  Ref<GameObject> PlusHint;
  Ref<GameObject> HintButton;         // the bulb: it shakes when it has nothing to offer
  Ref<GameObject> AutoSolvingButton;  // dimmed with the bulb where no hint can be offered
  Ref<UIToggle> SoundSetting;
  Ref<GameObject> LevelCompleted;
  Ref<GameObject> Msg_LevelCompleted;
  Ref<GameObject> Msg_UseHints;
  Ref<GameObject> Msg_WatchVideo;
  Ref<GameObject> Msg_VideoCompleted;
  Ref<GameObject> Msg_NoDiamond;
  Ref<GameObject> Msg_AutoSolving;
  Ref<GameObject> Msg_NoVideo;  // the 2-second message that no video is ready to earn a hint
  Ref<UIText> NoVideoText;
  Ref<GameObject> Msg_AllCompleted;  // the ending, shown by Continue after the last level of the last pack
  Ref<UIText> AllCompletedText;
  Ref<UIText> AllCompletedCount;
  Ref<GameObject> StatusBar;
  Ref<GameObject> StatusPrecess;
  Ref<GameObject> TopBar;     // the board stays below this widget...
  Ref<GameObject> BottomBar;  // ...and above this one
  Prefab TutorialHand;        // the first-level hand; built only for a player who never completed a level
  std::string LevelCompleteSound, ClickSound, PuzzleMoveSound, EnterLevelSound;

  // Board state.
  std::vector<std::string> leveldatabyline;
  std::string CurrentLevelData;
  int Dimension = 0;
  std::vector<std::string> currentLeveldatabyline;
  float StartPositionX = 0, StartPositionZ = 0;
  int SquareCount = 0;
  int CurrentLevelDots = 0;
  int randomColor = 1;
  Ref<Camera> cam;
  std::vector<std::string> moveHistory;
  std::vector<std::string> AutoSolvingData;  // move records "from:to" replayed by AutoSolving, oldest first
  Ref<UIText> Movestext;

  // What is drawn of the path: the centres of its cells, filled from the board after every step.
  std::vector<Vec3> pointsList;
  Ref<GameObject> ObjectLine;
  Ref<LineRenderer> linerender;
  bool isStop = false;
  std::shared_ptr<AsyncLoad> async;

  // The board and the path on it; what a restart of the level would throw away.
  const play::StrokeBoard& board() const { return board_; }

  void awake() override;
  void start() override;
  void update() override;

  void CreateLineLevel();
  int GetNumberByposition(Vec3 position) const;

  // Hints.
  void ShowHintCheck();
  void UseLineHint();
  void UseDiamond();
  void AddDiamond();
  void ShowEarnedDiamondMessage();
  void ClickAddHint();
  void ShowVantorRewardedAd();
  void AutoSolvingCheck();

  // Navigation and switches.
  void Restart();
  void NextLevel();
  void PreviousLevel();
  void NextLevelCompleted();
  void Back();
  void StopControl() { isStop = true; }
  void StartControl() { isStop = false; }
  // A popup's close gives the board back, except from the completion (or the start of a solving replay) on:
  // then the bus or the replay owns the path until the next level opens.
  void resumeAfterPopup();
  // True from the completion or the start of a solving replay until the next level opens.
  bool finishing() const { return finishing_; }
  void CheckSoundSetting();
  void changeSettingsOptionbyValue();
  void PlayClickSound();
  void PlayPuzzleMoveSound();

  // Road-board operations of the play screen. With no move records to replay (a one-stroke board), AutoSolving
  // spends a hint and draws the stored solution as the path, which then completes like the player's own.
  void AutoSolving();
  void Undo();
  void resetLevel();
  void checkLevelCompleted();

 private:
  void setupCamera();
  // The level chosen: a pack's, the level of a day or an endless one.
  play::LevelChoice choice() const;
  // The level string to build, or none with the board's place saying why.
  std::optional<std::string> packLevelText();
  std::optional<std::string> madeLevelText();
  // Next or Previous from a made level; false for a pack's level, which goes by the packs' order.
  bool stepMadeLevel(bool next);
  // On a made level, Next and Previous show faded where they lead nowhere (after today, before the week, past the
  // first open endless level).
  void dimStepsThatLeadNowhere();
  // Opens the menus, the back arrow's way, with or without the advert that goes with it.
  void leaveToMenus(bool advert);
  // The board's rows of free screen between the bars, in pixels.
  std::pair<float, float> freeBand() const;
  bool boardInputBlocked() const;
  bool hintLineShown() const;
  void showTutorialHand();
  Task solveAlongPath();
  Task createAnim();
  // The board takes `move` when it is allowed; the line object is made once the line has begun.
  bool takeMove(play::StrokeMove move);
  // Applies moves in order as the board takes them, a marker on every cell reached; true when one was taken.
  bool takeMoves(const std::vector<play::StrokeMove>& moves);
  // The keys of this frame: R, Page Up and Page Down open a level; arrows and Backspace move on the board.
  // False when a key opened another level.
  bool readKeys();
  // True while an advert or another window in front takes the keys, or a text field has them.
  bool keysTakenElsewhere() const;
  // The outline on the cell the keys stand on, shown while keys are in use and gone at the next pointer event.
  void showKeyCursor(bool shown);
  void showPath();
  void levelCompleted();
  Task BusPickUpAnim();
  Task CompleteAnim();
  Task showMessageFor(Ref<GameObject> popup, double seconds);
  Task autoSolvingReplay();
  // Slides the tile that the line cast finds on cell `slide.from` one cell towards `slide.to`; true if one
  // was there. The play screen keeps no road layout: it moves what the scene shows.
  bool slideShownTile(road::Move slide);
  void showMoves();
  void refreshHintTexts();
  void playIfSoundOn(const std::string& sound);
  bool rewardedVideoReady() const;
  void showLevelMissing(const std::string& why);
  bool boardBuilt_ = false;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;  // the screen size the camera was last fitted to
  bool completed_ = false;                    // completion runs once per level, whatever is tapped meanwhile
  bool finishing_ = false;                    // see finishing()
  bool leaving_ = false;  // Back was tapped: nothing the screen offers acts until the next screen opens
  // The hint, auto-solve and add-hint buttons offer something only on a built board that is still played.
  bool hintsOffered() const { return boardBuilt_ && !finishing_ && !leaving_; }
  bool hintBoughtHere() const;
  void closeHintButtons();
  void showEnding();
  int completedInAllPacks() const;
  std::map<std::uint64_t, int> messageShows_;  // per message popup: how often it was shown, so the last one closes it
  std::vector<std::uint64_t> boardCells_;      // ids of the cell objects of the current build
  std::vector<ObjectId> seats_;                // by cell: the seat drawn under the child, none for holes and the bus
  // The board (game state), the drag in progress (UI state) and, above, what is drawn of the path.
  play::StrokeBoard board_;
  play::StrokeUi drag_;
  BoardInput input_;
  Ref<GameObject> keyCursor_;
};

}  // namespace tw
