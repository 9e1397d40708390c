// The play-screen controller.
#include "game/game_control.h"

#include <algorithm>
#include <cstdlib>

#include "ads/ad_control.h"
#include "game/board_keys.h"
#include "game/camera_fit.h"
#include "game/tutorial_hand.h"
#include "rules/board.h"
#include "rules/level.h"
#include "rules/road_shuffle.h"
#include "rules/text_lines.h"
#include "settings/made_levels.h"
#include "ui/loading_bar.h"
#include "ui/popups.h"
#include "ui/shake.h"
#include "settings/settings.h"
#include "rules/wording.h"

namespace tw {

// Runs one level of the play screen, from the selected line of level text to the celebration and
// the step to the next level. start() fills the widgets and has CreateLineLevel build the cell
// objects and board_; update() then turns the pointer into Press and Drag moves, which takeMove
// applies to board_ and showPath copies into pointsList for drawing. Once the path covers the
// board, levelCompleted saves the progress, BusPickUpAnim drives along pointsList, and
// CompleteAnim ends with the popup. isStop is a pause that a closing popup can lift, while
// finishing_ stays set once completion or solving has begun.
ControlSlot<GameControl> GameControl::control;

namespace {
Settings& settings() { return *Settings::control; }

// A widget that the scene left unset is skipped, so callers need no check of their own. The
// helpers below keep the same rule.
void setText(UIText* t, const std::string& s) {
  if (t) t->text = s;
}

void setImage(GameObject* o, const std::string& sprite) {
  if (!o) return;
  if (auto* img = o->getComponent<UIImage>()) img->sprite = sprite;
}

// A popup with a SettingsPopup component is opened through that component; a plain object is just
// switched on. closePopup makes the same choice, so the two must be changed together.
void openPopup(GameObject* o) {
  if (!o) return;
  if (auto* p = o->getComponent<SettingsPopup>()) p->Open();
  else o->setActive(true);
}

void closePopup(GameObject* o) {
  if (!o) return;
  if (auto* p = o->getComponent<SettingsPopup>()) p->Close();
  else o->setActive(false);
}

// The tint of a visited cell's seat: the line's colour, lightened so the child on it stays clear.
Color visitedSeatColor(int startColor) {
  const Color c = lineColor(startColor);
  constexpr float kMix = 0.6f;
  auto mix = [](float v) { return 1 - kMix + kMix * v; };
  return {mix(c.r), mix(c.g), mix(c.b), 1};
}

// A button that has nothing to offer here: it takes no tap and shows faded.
void dimButton(GameObject* o) {
  if (!o) return;
  if (auto* b = o->getComponent<UIButton>()) b->interactable = false;
  if (auto* img = o->getComponent<UIImage>()) img->color.a = 0.4f;
}
}  // namespace

void GameControl::awake() {
  pointsList.clear();
  control.claim(*this);
}

void GameControl::start() {
  if (!Settings::control) return;
  Settings& s = settings();
  changeSettingsOptionbyValue();
  if (const std::optional<CalendarDate> day = isDailyChoice(choice()) ? dateOfNumber(s.SelectedLevel) : std::nullopt) {
    setText(Titletext, formatIsoDate(*day));
    setText(Dimensiontext, s.getWording(kDailyWordingRow));
  } else {
    setText(Titletext, "L" + std::to_string(s.SelectedLevel));
  }
  setText(DiamondCount, std::to_string(s.hints));
  if (s.SelectedPack >= 1 && s.SelectedPack <= kPackCount) setText(Dimensiontext, s.getWording(19 + s.SelectedPack));
  setImage(LevelCompleteTitle, s.getWording(28));
  setImage(AutoSolvingImage, s.getWording(14));
  setText(UseAllPuzzleText, s.getWording(26));
  setText(NeedText, s.getWording(15));
  setText(WatchVideoText, s.getWording(10));
  setText(UseText1, s.getWording(16));
  setText(UseText2, s.getWording(16));
  setText(ShowPathText, s.getWording(27));
  const Language language = languageFromLocale(engine().systemLanguage);
  setText(NoVideoText, noVideoWording(language));
  closePopup(LevelCompleted);
  refreshHintTexts();
  if (PlusHint) PlusHint->setActive(rewardedVideoReady());
  playIfSoundOn(EnterLevelSound);
  CreateLineLevel();
  setText(Pickups, std::to_string(s.pickups));
  dimStepsThatLeadNowhere();
}

void GameControl::dimStepsThatLeadNowhere() {
  if (!isDailyChoice(choice()) && !isEndlessChoice(choice())) return;
  Settings& s = settings();
  const int endless = isEndlessChoice(choice()) ? s.endlessDone[static_cast<std::size_t>(s.SelectedPack - 1)] : 0;
  for (const auto& [button, next] : {std::pair{"NextButton", true}, std::pair{"PreviousButton", false}})
    if (!madeLevelStep(choice(), next, s.today(), endless)) dimButton(engine().find(button));
}

play::LevelChoice GameControl::choice() const { return {settings().SelectedPack, settings().SelectedLevel}; }

// The level of the day and the endless levels are made on the device; the next endless one is made meanwhile.
std::optional<std::string> GameControl::madeLevelText() {
  MadeLevels& made = MadeLevels::of(engine());
  std::optional<std::string> text = made.text(choice());
  if (!text) {
    showLevelMissing("No level could be made for level " + std::to_string(choice().level) + " of pack " +
                     std::to_string(choice().pack));
    return std::nullopt;
  }
  if (isEndlessChoice(choice())) made.prepare({choice().pack, choice().level + 1});
  return text;
}

std::optional<std::string> GameControl::packLevelText() {
  Settings& s = settings();
  std::string resource = packResourceName(s.SelectedPack);
  auto text = engine().resources.text(resource);
  leveldatabyline.clear();
  // Each line as the pack holds it, its carriage return kept, and the empty piece after a final line feed.
  if (text)
    for (std::string_view line : textLines(*text, {.keepCarriageReturns = true, .keepEmptyLast = true}))
      leveldatabyline.emplace_back(line);
  if (resource.empty()) {
    showLevelMissing("Pack " + std::to_string(s.SelectedPack) + " does not exist");
    return std::nullopt;
  }
  if (!text) {
    showLevelMissing("Level text " + resource + " is missing");
    return std::nullopt;
  }
  int index = s.SelectedLevel - 1;
  if (index < 0 || index >= static_cast<int>(leveldatabyline.size()) || leveldatabyline[index].empty() ||
      leveldatabyline[index] == "\r") {
    showLevelMissing("Level " + std::to_string(s.SelectedLevel) + " of pack " + std::to_string(s.SelectedPack) +
                     " does not exist");
    return std::nullopt;
  }
  return leveldatabyline[index];
}

void GameControl::CreateLineLevel() {
  moveHistory.clear();
  Settings& s = settings();
  const bool made = isDailyChoice(choice()) || isEndlessChoice(choice());
  const std::optional<std::string> levelText = made ? madeLevelText() : packLevelText();
  if (!levelText) return;
  play::PlayableLine line = play::playableLevelLine(*levelText);
  if (!line.error.empty()) {
    showLevelMissing("Level " + std::to_string(s.SelectedLevel) + " of pack " + std::to_string(s.SelectedPack) +
                     " cannot be played: " + line.error);
    return;
  }
  CurrentLevelData = line.text;
  // A hint bought for another level is spent: it does not follow the player.
  if (!hintBoughtHere()) s.hintBoughtFor = {0, 0};
  board_ = play::strokeBoard(CurrentLevelData);
  boardCells_.clear();
  seats_.assign(static_cast<std::size_t>(board_.grid.cells), ObjectId{});
  Dimension = boardDimension(CurrentLevelData);
  int n = Dimension;
  currentLeveldatabyline.clear();
  for (int r = 0; r < n; ++r) currentLeveldatabyline.push_back(CurrentLevelData.substr(r * n, n));
  StartPositionX = 0.5f - n * 0.5f;
  StartPositionZ = n * 0.5f - 0.5f;
  SquareCount = 0;
  CurrentLevelDots = 0;
  randomColor = startColorFrom(engine().random.value());
  Vec3 rot = gameObject().rotation;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      char ch = currentLeveldatabyline[r][c];
      Vec3 p{StartPositionX + c, StartPositionZ - r, 0};
      if (ch == 'A') {
        GameObject& o = engine().instantiate(Component_Start[randomColor - 1], p, rot);
        o.name = "Dot" + std::to_string(SquareCount);
        o.tag = "start";
        boardCells_.push_back(o.id());
        ++CurrentLevelDots;
      } else if (ch != '#') {
        GameObject& o = engine().instantiate(Component_Dot, p, rot);
        o.name = "Dot" + std::to_string(SquareCount);
        int k = cellPictureFrom(engine().random.value());
        if (auto* sr = o.getComponent<SpriteRenderer>()) sr->sprite = blankDotImage[k - 1];
        boardCells_.push_back(o.id());
        if (Component_Seat) {
          GameObject& seat = engine().instantiate(Component_Seat, p, rot);
          seat.name = "Seat" + std::to_string(SquareCount);
          if (auto* sr = seat.getComponent<SpriteRenderer>()) sr->sprite = seatImage[k - 1];
          boardCells_.push_back(seat.id());
          seats_[static_cast<std::size_t>(SquareCount)] = seat.handle();
        }
        ++CurrentLevelDots;
      }
      ++SquareCount;
    }
  }
  boardBuilt_ = true;
  setupCamera();
  startCoroutine(createAnim());
  showTutorialHand();
}

void GameControl::showTutorialHand() {
  Settings& s = settings();
  if (!TutorialHand || s.SelectedPack != 1 || s.SelectedLevel != 1 || engine().findAny("TutorialHand")) return;
  if (completedInAllPacks() > 0) return;  // a player who has completed any level knows how to play
  const Grid grid = Grid::square(Dimension);
  GameObject& hand = engine().instantiate(TutorialHand, grid.cellCenter(solutionCells(CurrentLevelData)[0]),
                                          gameObject().rotation);
  hand.name = "TutorialHand";
  if (auto* motion = hand.getComponent<tw::TutorialHand>()) {
    motion->route.clear();
    for (int cell : tutorialCells(solutionCells(CurrentLevelData))) motion->route.push_back(grid.cellCenter(cell));
  }
}

// The log receives the exact reason, while the player sees one general message in the system
// language.
void GameControl::showLevelMissing(const std::string& why) {
  engine().log.write(why + "; no board to show");
  if (LevelMissingText) {
    LevelMissingText->text = levelMissingWording(languageFromLocale(engine().systemLanguage));
    LevelMissingText->gameObject().setActive(true);
  }
  closeHintButtons();  // no board: no hint line to show and nothing to solve
}

void GameControl::closeHintButtons() {
  for (GameObject* o : {HintButton.get(), PlusHint.get(), AutoSolvingButton.get()}) dimButton(o);
}

void GameControl::setupCamera() {
  GameObject* o = engine().find("Main Camera");
  cam = o ? o->getComponent<Camera>() : nullptr;
  // Remembered before the camera test: without a camera, update() would otherwise see a changed
  // size in each frame and search again.
  laidOutWidth_ = engine().screenWidth;
  laidOutHeight_ = engine().screenHeight;
  if (!cam) return;
  auto [top, bottom] = freeBand();
  CameraFit fit = fitBoardCamera(engine().screenWidth, engine().screenHeight, Dimension, top, bottom);
  cam->orthographicSize = fit.orthographicSize;
  cam->gameObject().position.x = 0;
  cam->gameObject().position.y = fit.y;
}

// Pixels count from the top, and a missing bar leaves its side of the screen free. On a screen
// 1920 high, a top bar from 0 to 200 and a bottom bar starting at 1700 give {200, 1700}.
std::pair<float, float> GameControl::freeBand() const {
  float top = 0, bottom = static_cast<float>(engine().screenHeight);
  if (GameObject* bar = TopBar) {
    ScreenRect r = engine().screenRectOf(*bar);
    top = r.y + r.h;
  }
  if (GameObject* bar = BottomBar) bottom = engine().screenRectOf(*bar).y;
  return {top, bottom};
}

Task GameControl::createAnim() {
  co_await waitSeconds(0.2);
  Vec3 rot = gameObject().rotation;
  const Grid grid = Grid::square(Dimension);
  for (int i = 0; i < grid.cells; ++i)
    if (CurrentLevelData[i] != '#') engine().instantiate(Anim[randomColor - 1], grid.cellCenter(i), rot);
  co_await waitSeconds(0.5);
}

int GameControl::GetNumberByposition(Vec3 position) const { return Grid::square(Dimension).cellAt(position); }

// play::apply works out the next board or refuses. On a refusal board_ and the drawing stay
// untouched and the caller gets false.
bool GameControl::takeMove(play::StrokeMove move) {
  auto next = play::apply(board_, move);
  if (!next) return false;
  board_ = std::move(*next);
  // Made on the first accepted move that starts the line. resetLevel clears ObjectLine, so a
  // rebuilt board gets a new line here.
  if (board_.started && !ObjectLine) {
    GameObject& line = engine().instantiate(Line, gameObject().position, gameObject().rotation);
    ObjectLine = &line;
    linerender = line.getComponent<LineRenderer>();
  }
  return true;
}

void GameControl::showPath() {
  pointsList.clear();
  for (int cell : board_.path) pointsList.push_back(board_.grid.cellCenter(cell));
  // A visited cell's seat glows in the line's colour, so the path reads at a glance under the children.
  std::vector<bool> visited(seats_.size(), false);
  for (int cell : board_.path) visited[static_cast<std::size_t>(cell)] = true;
  const Color glow = visitedSeatColor(randomColor);
  for (std::size_t cell = 0; cell < seats_.size(); ++cell)
    if (GameObject* seat = engine().get(seats_[cell]))
      if (auto* sr = seat->getComponent<SpriteRenderer>()) sr->color = visited[cell] ? glow : Color{1, 1, 1, 1};
  LineRenderer* line = linerender;
  if (!line) return;
  line->points = pointsList;
  line->startColor = line->endColor = lineColor(randomColor);
}

bool GameControl::boardInputBlocked() const {
  // A gesture that began on a widget is the UI's; an open question popup sits over the board.
  if (input_.onWidget()) return true;
  // AutoSolvingCheck opens its question without setting isStop, so this test is what keeps a drag
  // off the board under that popup.
  for (GameObject* popup : {Msg_UseHints.get(), Msg_WatchVideo.get(), Msg_AutoSolving.get(), Msg_LevelCompleted.get()})
    if (popup && popup->activeInHierarchy()) return true;
  return false;
}

void GameControl::update() {
  showLoadProgress(StatusPrecess, async.get());
  // The window changed shape: fit the board again (not once the celebration has switched the camera).
  if (boardBuilt_ && (engine().screenWidth != laidOutWidth_ || engine().screenHeight != laidOutHeight_))
    if (Camera* c = cam; !c || c->orthographic) setupCamera();
  const std::optional<BoardPointer> pointer = input_.read(engine());
  // The next endless level, asked for when this board was built, is made between frames where there are no
  // threads; a frame while the player looks at the board, not the tap that opens it.
  if (boardBuilt_ && MadeLevels::pumpQueued()) engine().requestFrame();
  if (!readKeys()) return;
  if (isStop || finishing_ || leaving_) return;
  // A path that covers the board completes the level in the frame after its last move, as the board reads it.
  if (!completed_ && ObjectLine && play::coversBoard(board_)) {
    levelCompleted();
    return;
  }
  if (boardInputBlocked()) {
    drag_ = {};
    return;
  }
  if (!pointer) return;
  using Phase = PointerPhase;
  const Phase phase = pointer->down ? Phase::Down : pointer->up || pointer->canceled ? Phase::Up : Phase::Moved;
  // A pointer at rest changes nothing: only a press, a move or a release is an event for the board.
  if (phase == Phase::Moved && !pointer->moving) return;
  const Vec3 at = engine().screenToWorld(pointer->pixel);
  const play::StrokeStep step = play::interpret(board_, drag_, {{at.x, at.y, 0}, phase, !pointer->mouse});
  drag_ = step.ui;
  showKeyCursor(false);
  if (takeMoves(step.moves)) showPath();
}

bool GameControl::takeMoves(const std::vector<play::StrokeMove>& moves) {
  bool changed = false;
  for (const play::StrokeMove& move : moves) {
    if (!takeMove(move)) continue;
    changed = true;
    // A marker pops up on every cell the path reaches.
    if (move.kind == play::StrokeMove::Kind::Drag)
      engine().instantiate(Anim[randomColor - 1], board_.grid.cellCenter(board_.path.back()), gameObject().rotation);
    // The move that covers the board ends the step: the rest of a fling cannot cut the finished path again.
    if (play::coversBoard(board_)) break;
  }
  return changed;
}

bool GameControl::keysTakenElsewhere() const {
  if (engine().textFieldFocused()) return true;
  for (GameObject* o : engine().liveObjects())
    if (o->activeInHierarchy() && o->getComponent<BackKeyWindow>()) return true;
  return false;
}

bool GameControl::readKeys() {
  const std::vector<Key>& keys = engine().input.keysPressed;
  if (keys.empty() || leaving_ || keysTakenElsewhere()) return true;
  for (Key key : keys) {
    // The level keys act as the buttons do, whatever the board is doing.
    if (key == Key::R || key == Key::PageUp || key == Key::PageDown) {
      if (key == Key::R) Restart();
      else if (key == Key::PageUp) PreviousLevel();
      else if (completed_) NextLevelCompleted();  // as Continue: the advert's cadence and the ending hold
      else NextLevel();
      return false;
    }
    const std::optional<BoardKey> boardKey = boardKeyOf(key);
    if (!boardKey || isStop || finishing_ || !boardBuilt_ || boardInputBlocked() || drag_.pressed) continue;
    if (takeMoves(keyMoves(board_, *boardKey))) showPath();
    showKeyCursor(true);
    if (play::coversBoard(board_)) break;  // completes in the next frame, as a drag does
  }
  return true;
}

void GameControl::showKeyCursor(bool shown) {
  if (!shown || !Line || play::coversBoard(board_)) {
    if (GameObject* cursor = keyCursor_) engine().destroy(cursor);
    keyCursor_ = nullptr;
    return;
  }
  GameObject* cursor = keyCursor_;
  if (!cursor) {
    cursor = &engine().instantiate(Line, gameObject().position, gameObject().rotation);
    cursor->name = "KeyCursor";
    keyCursor_ = cursor;
  }
  auto& outline = cursor->component<LineRenderer>();
  const Vec3 c = board_.grid.cellCenter(keyCursorCell(board_));
  constexpr float h = 0.46f;
  outline.points = {{c.x - h, c.y - h, c.z},
                    {c.x + h, c.y - h, c.z},
                    {c.x + h, c.y + h, c.z},
                    {c.x - h, c.y + h, c.z},
                    {c.x - h, c.y - h, c.z}};
  outline.width = 0.07f;
  outline.startColor = outline.endColor = Color{0.1f, 0.1f, 0.1f, 0.85f};
  outline.sortingOrder = 7;
}

void GameControl::levelCompleted() {
  completed_ = true;
  finishing_ = true;
  isStop = true;
  closeHintButtons();
  startCoroutine(BusPickUpAnim());
  Settings& s = settings();
  if (hintBoughtHere()) s.hintBoughtFor = {0, 0};
  if (isDailyChoice(choice())) {
    markDayDone(s.dailyDone, *dateOfNumber(s.SelectedLevel));
  } else if (isEndlessChoice(choice())) {
    int32_t& done = s.endlessDone[static_cast<std::size_t>(s.SelectedPack - 1)];
    done = std::max(done, s.SelectedLevel - content::kFirstEndlessLevel + 1);
  } else if (std::vector<int32_t>* progress = s.progressOf(s.SelectedPack)) {
    play::completeLevel(*progress, s.SelectedLevel);
  }
  s.Save();
}

Task GameControl::BusPickUpAnim() {
  playIfSoundOn(LevelCompleteSound);
  GameObject* found = engine().findWithTag("start");
  Ref<GameObject> busRef(found);
  std::size_t i = 0;
  auto moveStep = [this, &i](GameObject& bus) {
    if (i >= pointsList.size()) return;
    // The bus picture faces right; mirror it while it drives left.
    if (auto* sr = bus.getComponent<SpriteRenderer>(); sr && pointsList[i].x != bus.position.x)
      sr->flipX = pointsList[i].x < bus.position.x;
    bus.position = moveTowards(bus.position, pointsList[i], 5.0f * static_cast<float>(engine().deltaTime));
  };
  if (GameObject* bus = busRef) moveStep(*bus);
  co_await nextFrame();
  while (GameObject* bus = busRef) {
    if (i < pointsList.size() && bus->position == pointsList[i]) {
      GameObject* dot = engine().find("Dot" + std::to_string(GetNumberByposition(pointsList[i])));
      if (dot && dot->tag != "start") {
        engine().destroy(dot);
        settings().addPickups(1);
        // Saved as counted: leaving, closing the window or a killed process keeps what the counter showed. Only
        // the run's last save waits for the disk.
        const bool last = i + 1 >= pointsList.size();
        settings().Save(last ? tw::Durability::Synced : tw::Durability::Cached);
        setText(Pickups, std::to_string(settings().pickups));
      }
      ++i;
      if (i >= pointsList.size()) break;
    }
    moveStep(*bus);
    co_await nextFrame();
  }
  startCoroutine(CompleteAnim());
}

Task GameControl::CompleteAnim() {
  if (GameObject* o = engine().find("Main Camera")) {
    cam = o->getComponent<Camera>();
    if (Camera* c = cam) c->orthographic = false;
  }
  GameObject& fw = engine().instantiate(Firework, {0, 5, -5}, {90, 0, 0});
  if (auto* pr = fw.getComponent<ParticleRenderer>())
    pr->material = firework[fireworkFrom(engine().random.value()) - 1];
  for (const Vec3& p : pointsList) engine().instantiate(Anim[randomColor - 1], p, gameObject().rotation);
  co_await waitSeconds(0.5);
  for (GameObject* d : engine().findAllWithTag("dot")) engine().destroy(d);
  while (GameObject* hint = engine().findAny("ObjectHintLine")) engine().destroy(hint);
  engine().destroy(engine().findWithTag("start"));
  engine().destroy(ObjectLine.id());
  for (std::uint64_t id : boardCells_) engine().destroy(ObjectId{id});  // the emptied seats
  co_await waitSeconds(0.3);
  openPopup(Msg_LevelCompleted);
}

void GameControl::refreshHintTexts() {
  setText(DiamondCount, std::to_string(settings().hints));
  setText(Hintstext, "x" + std::to_string(settings().hints));
}

void GameControl::playIfSoundOn(const std::string& sound) {
  if (Settings::control && settings().IsSoundEnable) engine().playSound(sound);
}

bool GameControl::rewardedVideoReady() const { return AdControl::control && AdControl::control->rewardedVideoReady(); }

bool GameControl::hintLineShown() const { return engine().findAny("ObjectHintLine") != nullptr; }

bool GameControl::hintBoughtHere() const {
  const Settings& s = *Settings::control;
  return s.hintBoughtFor == play::LevelChoice{s.SelectedPack, s.SelectedLevel};
}

void GameControl::ShowHintCheck() {
  if (!hintsOffered() || hintLineShown()) return;  // nothing to show, or the path is on the board already
  if (hintBoughtHere()) {
    UseLineHint();  // bought before a restart: shown again, free
  } else if (settings().hints > 0) {
    openPopup(Msg_UseHints);
    isStop = true;
  } else if (rewardedVideoReady()) {
    openPopup(Msg_WatchVideo);
    isStop = true;
  } else {
    // No hint and no video to earn one: the bulb says so instead of staying silent.
    if (GameObject* bulb = HintButton) shake(*bulb);
    startCoroutine(showMessageFor(Msg_NoVideo, 2.0));
  }
}

void GameControl::UseLineHint() {
  if (!hintsOffered() || hintLineShown()) return;
  GameObject& o = engine().instantiate(Line, gameObject().position, gameObject().rotation);
  o.name = "ObjectHintLine";
  auto& lr = o.component<LineRenderer>();
  lr.points.clear();
  const Grid grid = Grid::square(Dimension);
  for (int cell : solutionCells(CurrentLevelData)) lr.points.push_back(grid.cellCenter(cell));
  lr.startColor = lr.endColor = Color{0.5f, 0.5f, 0.5f, 0.3f};
  lr.sortingOrder = 4;
  if (hintBoughtHere()) return;
  UseDiamond();
  settings().hintBoughtFor = {settings().SelectedPack, settings().SelectedLevel};
}

void GameControl::UseDiamond() {
  // The count never goes below zero, whichever way this is reached.
  if (settings().hints <= 0) return;
  settings().addHints(-1);
  settings().Save();
  refreshHintTexts();
}

void GameControl::AddDiamond() {
  settings().addHints(1);
  settings().Save();
  refreshHintTexts();
}

// Shows a popup for a while without letting an earlier showing cut a later one short. With 2
// seconds, shown at 0 and again at 1.5: the first wakes at 2, finds the count at 2 instead of its
// own 1 and leaves it open; the second closes it at 3.5.
Task GameControl::showMessageFor(Ref<GameObject> popup, double seconds) {
  GameObject* shown = popup;
  if (!shown) co_return;
  // Shown again while it shows: the later showing closes it, its full time after it began.
  const std::uint64_t id = shown->id();
  const int showing = ++messageShows_[id];
  openPopup(shown);
  co_await waitSeconds(seconds);
  if (messageShows_[id] == showing) closePopup(popup);
}

void GameControl::ShowEarnedDiamondMessage() { startCoroutine(showMessageFor(Msg_VideoCompleted, 2.0)); }

void GameControl::ClickAddHint() {
  if (finishing_ || leaving_) return;
  openPopup(Msg_WatchVideo);
  isStop = true;
}

void GameControl::ShowVantorRewardedAd() {
  if (finishing_ || leaving_) return;
  if (rewardedVideoReady()) AdControl::control->showRewardedVideo();
  else startCoroutine(showMessageFor(Msg_NoVideo, 2.0));
}

void GameControl::AutoSolvingCheck() {
  if (!hintsOffered()) return;
  if (settings().hints <= 0) startCoroutine(showMessageFor(Msg_NoDiamond, 2.0));
  else openPopup(Msg_AutoSolving);
}

void GameControl::Restart() {
  if (!leaving_) engine().loadScene("Game3D");
}

namespace {
void select(Settings& s, play::LevelChoice choice) {
  s.SelectedPack = choice.pack;
  s.SelectedLevel = choice.level;
}
}  // namespace

bool GameControl::stepMadeLevel(bool next) {
  Settings& s = settings();
  if (!isDailyChoice(choice()) && !isEndlessChoice(choice())) return false;
  const int endless = isEndlessChoice(choice()) ? s.endlessDone[static_cast<std::size_t>(s.SelectedPack - 1)] : 0;
  // Where the step leads nowhere (after today, before the week, past the first open endless level) it stays.
  if (const std::optional<play::LevelChoice> to = madeLevelStep(choice(), next, s.today(), endless)) {
    select(s, *to);
    Restart();
  }
  return true;
}

void GameControl::NextLevel() {
  if (leaving_ || stepMadeLevel(true)) return;
  Settings& s = settings();
  select(s, play::nextLevel({s.SelectedPack, s.SelectedLevel}));
  Restart();
}

void GameControl::PreviousLevel() {
  if (leaving_ || stepMadeLevel(false)) return;
  Settings& s = settings();
  select(s, play::previousLevel({s.SelectedPack, s.SelectedLevel}));
  Restart();
}

void GameControl::NextLevelCompleted() {
  if (leaving_) return;
  Settings& s = settings();
  if (isDailyChoice(choice())) {
    // The day's level done, the player goes back to the list with the streak on it.
    const int days = static_cast<int>(s.dailyDone.size());
    leaveToMenus(days > 0 && days % kDailyAdvertRate == 0);
    return;
  }
  if (play::advertAfterLevel(s.SelectedPack, s.SelectedLevel) && AdControl::control) AdControl::control->showVantorAd();
  if (isEndlessChoice(choice())) {
    NextLevel();
    return;
  }
  if (play::isLastLevel({s.SelectedPack, s.SelectedLevel})) {
    showEnding();
    return;
  }
  NextLevel();
}

int GameControl::completedInAllPacks() const {
  int completed = 0;
  for (int pack = 1; pack <= kPackCount; ++pack) completed += play::completedLevels(*settings().progressOf(pack));
  return completed;
}

void GameControl::showEnding() {
  const int completed = completedInAllPacks();
  const int all = kPackCount * kLevelsPerPack;
  // Only a player who has completed every level is told they have finished every pack.
  const Language language = languageFromLocale(engine().systemLanguage);
  setText(AllCompletedText, completed == all ? allPacksWording(language) : lastLevelWording(language));
  setText(AllCompletedCount, std::to_string(completed) + "/" + std::to_string(all));
  closePopup(Msg_LevelCompleted);
  openPopup(Msg_AllCompleted);
  GameObject& fw = engine().instantiate(Firework, {0, 5, -5}, {90, 0, 0});
  if (auto* pr = fw.getComponent<ParticleRenderer>())
    pr->material = firework[fireworkFrom(engine().random.value()) - 1];
}

void GameControl::resumeAfterPopup() {
  if (!finishing_ && !leaving_) isStop = false;
}

void GameControl::Back() {
  if (!leaving_) leaveToMenus(true);
}

void GameControl::leaveToMenus(bool advert) {
  // From here until the start screen opens, the screen's buttons and the board do nothing.
  leaving_ = true;
  isStop = true;
  if (advert && AdControl::control) AdControl::control->showVantorAd();
  settings().isFromGame = true;
  if (StatusBar) StatusBar->setActive(true);
  async = engine().loadSceneAsync("Start");
  startCoroutine(waitForLoad(async));
}

void GameControl::CheckSoundSetting() {
  if (SoundSetting) settings().IsSoundEnable = SoundSetting->isOn;
}

void GameControl::changeSettingsOptionbyValue() {
  // Set without notice, so that showing the stored value does not run the switch's change handler.
  if (SoundSetting) SoundSetting->setIsOnWithoutNotify(settings().IsSoundEnable);
}

void GameControl::PlayClickSound() { playIfSoundOn(ClickSound); }

void GameControl::PlayPuzzleMoveSound() { playIfSoundOn(PuzzleMoveSound); }

void GameControl::AutoSolving() {
  if (isStop || finishing_ || leaving_) return;
  // A one-stroke board has no slides to replay: the solution is drawn as the player's path and completes.
  if (AutoSolvingData.empty()) {
    if (!boardBuilt_ || completed_) return;
    if (settings().hints <= 0) {
      startCoroutine(showMessageFor(Msg_NoDiamond, 2.0));
      return;
    }
    isStop = true;
    finishing_ = true;
    closeHintButtons();
    startCoroutine(solveAlongPath());
    return;
  }
  isStop = true;
  finishing_ = true;
  closeHintButtons();
  resetLevel();
  startCoroutine(autoSolvingReplay());
}

// The hint is charged when the replay has completed the level: leaving during it costs nothing.
Task GameControl::solveAlongPath() {
  std::vector<int> cells = solutionCells(CurrentLevelData);
  engine().log.write("AutoSolving Length" + std::to_string(cells.size()));
  // The solution is drawn as the player would: a press on the start cell, then a drag through each cell.
  takeMove({play::StrokeMove::Kind::Press, board_.start});
  drag_ = {};
  for (int cell : cells) {
    if (!takeMove({play::StrokeMove::Kind::Drag, cell})) continue;
    showPath();
    engine().instantiate(Anim[randomColor - 1], pointsList.back(), gameObject().rotation);
    co_await waitSeconds(0.06);
  }
  if (completed_ || !play::coversBoard(board_)) co_return;
  UseDiamond();
  levelCompleted();
}

// Replays the records in the order backwardsReplay gives, one slide a second. A record that is not
// a move is logged and skipped without a pause or an entry in moveHistory.
Task GameControl::autoSolvingReplay() {
  co_await waitSeconds(0.5);
  UseDiamond();
  engine().log.write("AutoSolving Length" + std::to_string(AutoSolvingData.size()));
  const std::vector<road::ReplayStep> steps = road::backwardsReplay(AutoSolvingData);
  for (const road::ReplayStep& step : steps) {
    const std::string record = step.record;
    engine().log.write(record);
    if (!step.slide) {
      engine().log.write("Not a move record: '" + record + "'");
      continue;
    }
    if (slideShownTile(*step.slide)) playIfSoundOn(PuzzleMoveSound);
    moveHistory.push_back(road::moveRecord(*step.slide));
    showMoves();
    co_await waitSeconds(1.0);
  }
  checkLevelCompleted();
}

bool GameControl::slideShownTile(road::Move slide) {
  const int n = std::max(1, Dimension);
  // The tools' rule for which way a tile moves, laid on the play screen's ground plane (rows along z).
  const Vec2 step = road::displayStep(slide.from, slide.to, n);
  const Vec3 dir{step.x, 0, step.y};
  const float x = StartPositionX + static_cast<float>(slide.from % n),
              z = StartPositionZ - static_cast<float>(slide.from / n);
  auto hit = engine().linecast3D({x, 1, z}, {x, 0.5f, z});
  engine().log.write(hit ? hit->object->name : "Null");
  if (!hit) return false;
  hit->object->position = hit->object->position + dir;
  return true;
}

void GameControl::showMoves() { setText(Movestext, std::to_string(moveHistory.size())); }

void GameControl::Undo() {
  if (isStop || leaving_ || moveHistory.empty()) return;
  const std::string record = moveHistory.back();
  moveHistory.pop_back();
  if (auto move = road::parseMove(record)) slideShownTile(road::reversed(*move));
  else engine().log.write("Not a move record: '" + record + "'");
  showMoves();
}

void GameControl::resetLevel() {
  for (const char* tag : {"middle", "start", "end", "fixedmiddle", "blank"})
    for (GameObject* o : engine().findAllWithTag(tag)) engine().destroy(o);
  // The one-stroke cells carry no tag: remove them and the drawn path too, so the rebuilt board
  // does not sit on top of the old one with the same names.
  for (GameObject* o : engine().liveObjects())
    if (std::find(boardCells_.begin(), boardCells_.end(), o->id()) != boardCells_.end()) engine().destroy(o);
  engine().destroy(ObjectLine.id());
  ObjectLine = nullptr;
  linerender = nullptr;
  pointsList.clear();
  drag_ = {};
  CreateLineLevel();
}

void GameControl::checkLevelCompleted() {
  Settings& s = settings();
  // The range test guards the write below: level 1 marks element 0, and a level beyond the list
  // marks nothing.
  if (std::vector<int32_t>* progress = s.progressOf(s.SelectedPack);
      progress && s.SelectedLevel >= 1 && s.SelectedLevel <= static_cast<int>(progress->size()))
    (*progress)[s.SelectedLevel - 1] = 1;  // the replay marks the level only; it opens nothing
  s.Save();
}

}  // namespace tw
