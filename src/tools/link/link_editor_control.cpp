// The level editors.
#include "tools/link/link_editor_control.h"

#include "rules/link_levels.h"
#include "rules/link_passes.h"

namespace tw {

// Lets a designer fill a board by tapping cells, try it by drawing lines, and append it to a file.
// The shared base class handles the two modes, the board and the objects standing on it; each
// editor supplies its own hit test, templates and record format. A tap goes to the board as a move
// first, and the scene objects then follow the board's answer. Solving the board writes it through
// the editor's WriteFile.
ControlSlot<Auto> Auto::control;
ControlSlot<Create> Create::control;

void LinkEditor::start() { engine().log.write(engine().dataPath); }

void LinkEditor::update() {
  // Runs in both modes, before the pointer is turned into a cell or a stroke.
  layout();
  if (!isSetupMode) {
    handleStroke();
    return;
  }
  const auto p = pointer();
  if (!p || !p->down) return;
  setupTap(p->pixel);
}

void LinkEditor::setupTap(Vec2 pixel) {
  const auto cell = setupCell(pixel);
  if (!cell || !board_) return;
  const int k = *cell;
  // The template is looked up before the board changes, so a value without one places nothing.
  const Prefab* tile = board_->taken(k) ? nullptr : setupTemplate(CreateValue);
  // Only a free cell needs a template. A tap on a taken cell goes on even when the selected value
  // has none, so it can still be cleared.
  if (!board_->taken(k) && !tile) return;
  const auto applied = takeMove({link::Move::Kind::Setup, k, CreateValue, editor_});
  // A move that was not accepted counts as Nothing, which leaves the scene as it is.
  switch (applied ? applied->setup : link::SetupTap::Nothing) {
    case link::SetupTap::Cleared:
      if (auto it = placed_.find(k); it != placed_.end()) {
        engine().destroy(it->second);
        placed_.erase(it);
      }
      break;
    case link::SetupTap::Placed: {
      const Vec3 at = cellPosition(k);
      GameObject& o = this->place(*tile, at, gameObject().rotation);
      o.name = std::string("D").append(std::to_string(k));
      // The handle is kept by cell so that a later tap clearing this cell, or a new blank board,
      // can destroy the object.
      placed_[k] = o.handle();
      break;
    }
    case link::SetupTap::Nothing: break;
  }
}

void LinkEditor::clearSetupObjects() {
  for (auto& [cell, id] : placed_) engine().destroy(id);
  placed_.clear();
}

void LinkEditor::CreateBlankLevel(int dimension) {
  // placed_ is keyed by cell number of the old board, so its objects have to go before another
  // size gives those numbers to other cells.
  clearSetupObjects();
  // A dimension of 4 gives four strings of four empty marks.
  const std::vector<std::string> rows(dimension, std::string(dimension, link::kEmpty));
  placeBoard(link::LinkBoard::blank(dimension, link::StatusRule::Always), rows);
}

void LinkEditor::switchMode() {
  isSetupMode = !isSetupMode;
  if (ModeText) ModeText->text = isSetupMode ? "Setup" : "Play";
}

void LinkEditor::SetCreateValue(char value) {
  CreateValue = value;
  if (SelectionText) SelectionText->text = std::string(1, value);
}

void LinkEditor::onCompleted() {
  // The completed view opens only once the board is in the file; a failed write leaves the
  // designer on the board.
  if (WriteFile()) openLevelCompleted();
}

bool LinkEditor::appendRecord(std::string_view name, const std::vector<std::string>& lines) {
  // Callers pass an empty board text when there is no board, and this check keeps such a record
  // out of the file.
  if (!board_) {
    engine().log.write(linkLogLine(name_, "there is no board to write yet; press a size button first"));
    return false;
  }
  return link::appendEditorRecord(linkIo(engine()), name, lines).ok;
}

void Auto::awake() { control.claim(*this); }

bool Auto::WriteFile() {
  // The local variable hides the method of the same name, hence this->.
  const std::string board = this->board() ? this->board()->state().GameData : "";
  return appendRecord(link::kLinkEditorFile, link::linkEditorRecord(board));
}

std::optional<int> Auto::setupCell(Vec2 pixel) const { return rayCell(pixel); }

const Prefab* Auto::setupTemplate(char value) const {
  if (value < 'A' || value > 'K') return nullptr;
  // 'A' is slot 0 and 'K' slot 10, so 'C' takes Dots[2]. A slot with no template gives null, and
  // setupTap then places nothing.
  const Prefab& p = Dots[value - 'A'];
  return p ? &p : nullptr;
}

void Create::awake() { control.claim(*this); }

bool Create::WriteFile() { return writeRecord("Level"); }

// Writes the same board as WriteFile under another kind. Completing a board does not call it, as
// onCompleted goes through WriteFile.
bool Create::WriteFile2() { return writeRecord("Solution"); }

bool Create::writeRecord(std::string_view kind) {
  const std::string board = this->board() ? this->board()->state().GameData : "";
  const std::string label = LevelText ? LevelText->text : "";
  if (!appendRecord(link::kRoadEditorFile, link::roadEditorRecord(kind, label, board))) return false;
  // Started only after the append succeeded, so the sign confirms a written record.
  startCoroutine(showCompletedSign());
  return true;
}

Task Create::showCompletedSign() {
  Ref<GameObject> sign = CompletedSign;
  if (GameObject* o = sign) o->setActive(true);
  co_await waitSeconds(0.5);
  // Looked up again after the half second, since the sign may have been destroyed meanwhile.
  if (GameObject* o = sign) o->setActive(false);
}

std::optional<int> Create::setupCell(Vec2 pixel) const { return pointCell(pixel); }

const Prefab* Create::setupTemplate(char value) const {
  if (!link::isRoadCode(value)) return nullptr;
  // find leaves the map unchanged for a code without a tile, and an entry holding an empty
  // template is treated as missing too.
  auto it = Slides.find(value);
  return it != Slides.end() && it->second ? &it->second : nullptr;
}

}  // namespace tw
