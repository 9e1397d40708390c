// The play-screen controller.
#include "game/game_control.h"

#include <algorithm>
#include <cstdlib>

#include "ads/ad_control.h"
#include "game/board.h"
#include "menus/loading_bar.h"
#include "menus/popups.h"
#include "settings/settings.h"

namespace tw {

ControlSlot<GameControl> GameControl::control;

namespace {
Settings& settings() { return *Settings::control; }

void setText(UIText* t, const std::string& s) {
  if (t) t->text = s;
}

void setImage(GameObject* o, const std::string& sprite) {
  if (!o) return;
  if (auto* img = o->getComponent<UIImage>()) img->sprite = sprite;
}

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
}  // namespace

void GameControl::awake() {
  isMousePressed = false;
  IsLineEnd = true;
  pointsList.clear();
  if (!control) {
    control.set(*this);
  } else if (control.get() != this) {
    engine().destroy(&gameObject());
  }
}

void GameControl::start() {
  if (!Settings::control) return;
  Settings& s = settings();
  changeSettingsOptionbyValue();
  setText(Titletext, "L" + std::to_string(s.SelectedLevel));
  setText(DiamondCount, std::to_string(s.hints));
  if (s.SelectedPack >= 1 && s.SelectedPack <= 6) setText(Dimensiontext, s.getWording(19 + s.SelectedPack));
  setImage(LevelCompleteTitle, s.getWording(28));
  setImage(AutoSolvingImage, s.getWording(14));
  setText(UseAllPuzzleText, s.getWording(26));
  setText(NeedText, s.getWording(15));
  setText(WatchVideoText, s.getWording(10));
  setText(UseText1, s.getWording(16));
  setText(UseText2, s.getWording(16));
  setText(ShowPathText, s.getWording(27));
  closePopup(LevelCompleted);
  refreshHintTexts();
  if (PlusHint) PlusHint->setActive(rewardedVideoReady());
  playIfSoundOn(EnterLevelSound);
  CreateLineLevel();
  setText(Pickups, std::to_string(s.pickups));
}

void GameControl::CreateLineLevel() {
  moveHistory.clear();
  Settings& s = settings();
  std::string resource = packResourceName(s.SelectedPack);
  auto text = engine().resources.text(resource);
  leveldatabyline = text ? splitLines(*text) : std::vector<std::string>{};
  if (resource.empty()) {
    showLevelMissing("Pack " + std::to_string(s.SelectedPack) + " does not exist");
    return;
  }
  if (!text) {
    showLevelMissing("Level text " + resource + " is missing");
    return;
  }
  int index = s.SelectedLevel - 1;
  if (index < 0 || index >= static_cast<int>(leveldatabyline.size()) || leveldatabyline[index].empty() ||
      leveldatabyline[index] == "\r") {
    showLevelMissing("Level " + std::to_string(s.SelectedLevel) + " of pack " + std::to_string(s.SelectedPack) +
                     " does not exist");
    return;
  }
  CurrentLevelData = leveldatabyline[index];
  boardCells_.clear();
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
        ++CurrentLevelDots;
      }
      ++SquareCount;
    }
  }
  boardBuilt_ = true;
  setupCamera();
  startCoroutine(createAnim());
}

void GameControl::showLevelMissing(const std::string& why) {
  engine().log.write(why + "; no board to show");
  if (LevelMissingText) {
    LevelMissingText->text = why;
    LevelMissingText->gameObject().setActive(true);
  }
}

void GameControl::setupCamera() {
  GameObject* o = engine().find("Main Camera");
  cam = o ? o->getComponent<Camera>() : nullptr;
  if (cam) cam->orthographicSize = orthographicSizeFor(engine().screenWidth, engine().screenHeight);
}

Task GameControl::createAnim() {
  co_await waitSeconds(0.2);
  Vec3 rot = gameObject().rotation;
  for (int i = 0; i < Dimension * Dimension; ++i)
    if (CurrentLevelData[i] != '#') engine().instantiate(Anim[randomColor - 1], cellCenter(i, Dimension), rot);
  co_await waitSeconds(0.5);
}

int GameControl::GetNumberByposition(Vec3 position) const { return cellIndexAt(position, Dimension); }

bool GameControl::IsDotConnected(Vec3 pos1, Vec3 pos2) const { return isDotConnected(pos1, pos2); }

std::optional<std::pair<GameObject*, Vec3>> GameControl::pointerHit() const {
  const Input& in = engine().input;
  Vec2 screen = in.touchCount() > 0 ? in.touches[0].position : in.mousePosition;
  Vec3 w = engine().screenToWorld(screen);
  auto hit = engine().raycast2D({w.x, w.y}, {0, 0});
  if (!hit) return std::nullopt;
  return std::make_pair(hit->object, hit->object->position);
}

void GameControl::update() {
  showLoadProgress(StatusPrecess, async.get());
  if (isStop) return;
  if (ObjectLine && linerender && linerender->positionCount() == CurrentLevelDots) levelCompleted();
  const Input& in = engine().input;
  bool touching = in.touchCount() > 0;
  TouchPhase phase = touching ? in.touches[0].phase : TouchPhase::Stationary;
  if ((touching && (phase == TouchPhase::Began || phase == TouchPhase::Moved)) || in.mouseDown[0]) {
    if (auto hit = pointerHit()) {
      hitPos = hit->second;
      if (IsLineEnd) {
        if (hit->first->tag == "start" && !ObjectLine) {
          ObjectLine = &engine().instantiate(Line, gameObject().position, gameObject().rotation);
          linerender = ObjectLine->getComponent<LineRenderer>();
          linerender->setPositionCount(0);
          pointsList.clear();
          linerender->startColor = linerender->endColor = lineColor(randomColor);
        } else if (ObjectLine) {
          auto it = std::find(pointsList.begin(), pointsList.end(), hitPos);
          if (it != pointsList.end()) {
            pointsList.erase(it, pointsList.end());
            linerender = ObjectLine->getComponent<LineRenderer>();
            linerender->setPositionCount(0);
          }
        }
        isMousePressed = true;
        IsLineEnd = false;
      }
    }
  }
  if ((touching && phase == TouchPhase::Ended) || in.mouseUp[0]) {
    isMousePressed = false;
    IsLineEnd = true;
  } else if (isMousePressed && ObjectLine) {
    auto hit = pointerHit();
    if (!hit) return;
    hitPos = hit->second;
    if (!pointsList.empty() && !IsDotConnected(hitPos, pointsList.back())) return;
    auto it = std::find(pointsList.begin(), pointsList.end(), hitPos);
    if (it != pointsList.end()) pointsList.erase(it, pointsList.end());
    pointsList.push_back(hitPos);
    linerender->setPositionCount(static_cast<int>(pointsList.size()));
    for (std::size_t i = 0; i < pointsList.size(); ++i) linerender->setPosition(static_cast<int>(i), pointsList[i]);
    linerender->startColor = linerender->endColor = lineColor(randomColor);
    engine().instantiate(Anim[randomColor - 1], pointsList.back(), gameObject().rotation);
  }
}

void GameControl::levelCompleted() {
  isStop = true;
  startCoroutine(BusPickUpAnim());
  Settings& s = settings();
  std::vector<int32_t>* progress = s.progressOf(s.SelectedPack);
  if (!progress) {
    s.Save();
    return;
  }
  int level = s.SelectedLevel;
  if (level >= 1 && level <= static_cast<int>(progress->size())) (*progress)[level - 1] = 1;
  if (level != 300 && level >= 1 && level < static_cast<int>(progress->size()) && (*progress)[level] == -1)
    (*progress)[level] = 0;
  s.Save();
}

Task GameControl::BusPickUpAnim() {
  playIfSoundOn(LevelCompleteSound);
  GameObject* bus = engine().findWithTag("start");
  std::size_t i = 0;
  auto moveStep = [&] {
    if (!bus || bus->destroyed || i >= pointsList.size()) return;
    // The bus picture faces right; mirror it while it drives left.
    if (auto* sr = bus->getComponent<SpriteRenderer>(); sr && pointsList[i].x != bus->position.x)
      sr->flipX = pointsList[i].x < bus->position.x;
    bus->position = moveTowards(bus->position, pointsList[i], 5.0f * static_cast<float>(engine().deltaTime));
  };
  moveStep();
  co_await nextFrame();
  while (true) {
    if (!bus || bus->destroyed) break;
    if (i < pointsList.size() && bus->position == pointsList[i]) {
      int n = GetNumberByposition(pointsList[i]);
      GameObject* dot = engine().find("Dot" + std::to_string(n));
      if (dot && dot->tag != "start") {
        engine().destroy(dot);
        ++settings().pickups;
        setText(Pickups, std::to_string(settings().pickups));
      }
      ++i;
      if (i >= pointsList.size()) break;
    }
    moveStep();
    co_await nextFrame();
  }
  settings().Save();
  startCoroutine(CompleteAnim());
}

Task GameControl::CompleteAnim() {
  if (GameObject* o = engine().find("Main Camera")) {
    cam = o->getComponent<Camera>();
    if (cam) cam->orthographic = false;
  }
  GameObject& fw = engine().instantiate(Firework, {0, 5, -5}, {90, 0, 0});
  if (auto* pr = fw.getComponent<ParticleRenderer>()) pr->material = firework[fireworkFrom(engine().random.value()) - 1];
  for (const Vec3& p : pointsList) engine().instantiate(Anim[randomColor - 1], p, gameObject().rotation);
  co_await waitSeconds(0.5);
  for (GameObject* d : engine().findAllWithTag("dot")) engine().destroy(d);
  engine().destroy(engine().find("ObjectHintLine"));
  engine().destroy(engine().findWithTag("start"));
  engine().destroy(ObjectLine);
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

void GameControl::ShowHintCheck() {
  if (settings().hints > 0) {
    openPopup(Msg_UseHints);
    isStop = true;
  } else if (rewardedVideoReady()) {
    openPopup(Msg_WatchVideo);
    isStop = true;
  }
}

void GameControl::UseLineHint() {
  if (!boardBuilt_) return;
  GameObject& o = engine().instantiate(Line, gameObject().position, gameObject().rotation);
  o.name = "ObjectHintLine";
  auto* lr = o.getComponent<LineRenderer>();
  lr->setPositionCount(CurrentLevelDots);
  for (int i = 0; i < CurrentLevelDots; ++i) {
    auto a = CurrentLevelData.find(static_cast<char>(65 + i));
    if (a == std::string::npos) continue;
    int ai = static_cast<int>(a);
    lr->setPosition(i, {StartPositionX + (ai % Dimension), StartPositionZ - (ai / Dimension), 0});
  }
  lr->startColor = lr->endColor = Color{0.5f, 0.5f, 0.5f, 0.3f};
  lr->sortingOrder = 4;
  UseDiamond();
}

void GameControl::UseDiamond() {
  // The count never goes below zero, whichever way this is reached.
  if (settings().hints <= 0) return;
  --settings().hints;
  settings().Save();
  refreshHintTexts();
}

void GameControl::AddDiamond() {
  ++settings().hints;
  settings().Save();
  refreshHintTexts();
}

Task GameControl::showMessageFor(GameObject* popup, double seconds) {
  openPopup(popup);
  co_await waitSeconds(seconds);
  closePopup(popup);
}

void GameControl::ShowEarnedDiamondMessage() { startCoroutine(showMessageFor(Msg_VideoCompleted, 2.0)); }

void GameControl::ClickAddHint() {
  openPopup(Msg_WatchVideo);
  isStop = true;
}

void GameControl::ShowVantorRewardedAd() {
  if (rewardedVideoReady()) AdControl::control->showRewardedVideo();
}

void GameControl::AutoSolvingCheck() {
  if (settings().hints <= 0)
    startCoroutine(showMessageFor(Msg_NoDiamond, 2.0));
  else
    openPopup(Msg_AutoSolving);
}

void GameControl::Restart() { engine().loadScene("Game3D"); }

void GameControl::NextLevel() {
  Settings& s = settings();
  if (s.SelectedLevel == 300) {
    if (s.SelectedPack != 6) {
      ++s.SelectedPack;
      s.SelectedLevel = 1;
    }
  } else {
    ++s.SelectedLevel;
  }
  Restart();
}

void GameControl::PreviousLevel() {
  Settings& s = settings();
  s.SelectedLevel = std::max(1, s.SelectedLevel - 1);
  Restart();
}

void GameControl::NextLevelCompleted() {
  Settings& s = settings();
  static const int rates[] = {10, 8, 6, 4, 3, 3};
  if (s.SelectedPack >= 1 && s.SelectedPack <= 6 && s.SelectedLevel % rates[s.SelectedPack - 1] == 0 &&
      AdControl::control)
    AdControl::control->showVantorAd();
  NextLevel();
}

void GameControl::Back() {
  if (AdControl::control) AdControl::control->showVantorAd();
  settings().isFromGame = true;
  if (StatusBar) StatusBar->setActive(true);
  async = engine().loadSceneAsync("Start");
  startCoroutine(waitForLoad(async));
}

void GameControl::CheckSoundSetting() {
  if (SoundSetting) settings().IsSoundEnable = SoundSetting->isOn;
}

void GameControl::changeSettingsOptionbyValue() {
  if (SoundSetting) SoundSetting->setIsOnWithoutNotify(settings().IsSoundEnable);
}

void GameControl::PlayClickSound() { playIfSoundOn(ClickSound); }

void GameControl::PlayPuzzleMoveSound() { playIfSoundOn(PuzzleMoveSound); }

void GameControl::AutoSolving() {
  if (isStop) return;
  isStop = true;
  resetLevel();
  startCoroutine(autoSolvingReplay());
}

Task GameControl::autoSolvingReplay() {
  co_await waitSeconds(0.5);
  UseDiamond();
  engine().log.write("AutoSolving Length" + std::to_string(AutoSolvingData.size()));
  for (std::size_t k = AutoSolvingData.size(); k-- > 0;) {
    const std::string& record = AutoSolvingData[k];
    engine().log.write(record);
    auto colon = record.find(':');
    int from = std::atoi(record.substr(0, colon).c_str());
    int to = colon == std::string::npos ? 0 : std::atoi(record.substr(colon + 1).c_str());
    if (slideBack(from, to)) playIfSoundOn(PuzzleMoveSound);
    moveHistory.push_back(std::to_string(to) + ":" + std::to_string(from));
    showMoves();
    co_await waitSeconds(1.0);
  }
  checkLevelCompleted();
}

bool GameControl::slideBack(int from, int to) {
  int n = std::max(1, Dimension);
  int t = to - from;
  Vec3 dir{-1, 0, 0};
  if (t == -1) dir = {1, 0, 0};
  else if (t == n) dir = {0, 0, 1};
  else if (t == -n) dir = {0, 0, -1};
  float x = StartPositionX + static_cast<float>(to % n), z = StartPositionZ - static_cast<float>(to / n);
  auto hit = engine().linecast3D({x, 1, z}, {x, 0.5f, z});
  engine().log.write(hit ? hit->object->name : "Null");
  if (!hit) return false;
  hit->object->position = hit->object->position + dir;
  return true;
}

void GameControl::showMoves() { setText(Movestext, std::to_string(moveHistory.size())); }

void GameControl::Undo() {
  if (isStop || moveHistory.empty()) return;
  const std::string record = moveHistory.back();
  auto colon = record.find(':');
  int from = std::atoi(record.substr(0, colon).c_str());
  int to = colon == std::string::npos ? 0 : std::atoi(record.substr(colon + 1).c_str());
  slideBack(from, to);
  moveHistory.pop_back();
  showMoves();
}

void GameControl::resetLevel() {
  for (const char* tag : {"middle", "start", "end", "fixedmiddle", "blank"})
    for (GameObject* o : engine().findAllWithTag(tag)) engine().destroy(o);
  // The one-stroke cells carry no tag: remove them and the drawn path too, so the rebuilt board
  // does not sit on top of the old one with the same names.
  for (GameObject* o : engine().liveObjects())
    if (std::find(boardCells_.begin(), boardCells_.end(), o->id()) != boardCells_.end()) engine().destroy(o);
  engine().destroy(ObjectLine);
  ObjectLine = nullptr;
  linerender = nullptr;
  pointsList.clear();
  isMousePressed = false;
  IsLineEnd = true;
  CreateLineLevel();
}

void GameControl::checkLevelCompleted() {
  Settings& s = settings();
  if (std::vector<int32_t>* progress = s.progressOf(s.SelectedPack);
      progress && s.SelectedLevel >= 1 && s.SelectedLevel <= static_cast<int>(progress->size()))
    (*progress)[s.SelectedLevel - 1] = 1;
  s.Save();
}

}  // namespace tw
