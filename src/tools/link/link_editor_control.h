// The two level editors: "Auto" builds link levels from dots, "Create" road-tile boards; both try the
// board with the line drawing and append it to their file.
#pragma once
#include <map>
#include <string>

#include "tools/link/link_screen_control.h"

namespace tw {

class LinkEditor : public LinkScreen {
 public:
  bool isSetupMode = true;
  Ref<UIText> ModeText;
  char CreateValue = 'A';

  void start() override;
  void update() override;

  // The size buttons: an empty board of 4 to 9 cells a side, replacing the board there was.
  void CreateBlankLevel(int dimension);
  void switchMode();
  // The selection buttons: what a setup tap puts on a cell, shown beside the mode.
  void SetCreateValue(char value);
  Ref<UIText> SelectionText;
  // Appends the board to the editor's file; false (and one log line) when it cannot.
  virtual bool WriteFile() = 0;

 protected:
  explicit LinkEditor(link::Editor editor, std::string name) : editor_(editor), name_(std::move(name)) {}
  // The cell a setup tap at this pixel is on, by the editor's own hit test.
  virtual std::optional<int> setupCell(Vec2 pixel) const = 0;
  // The template of what a setup tap places for `value`; null when none.
  virtual const Prefab* setupTemplate(char value) const = 0;
  void onCompleted() override;
  // Appends `lines` to file `name` of the data folder; false with one log line when it cannot.
  bool appendRecord(std::string_view name, const std::vector<std::string>& lines);
  const std::string& screenName() const { return name_; }

 private:
  void setupTap(Vec2 pixel);
  void clearSetupObjects();

  link::Editor editor_;
  std::string name_;
  std::map<int, ObjectId> placed_;  // the objects "D" + k of setup taps
};

// The link level editor: dots "A" to "K", solved boards appended to "LineLevelData.data".
class Auto : public LinkEditor {
 public:
  static ControlSlot<Auto> control;
  Auto() : LinkEditor(link::Editor::Link, "Auto") {}
  void awake() override;
  bool WriteFile() override;

 protected:
  std::optional<int> setupCell(Vec2 pixel) const override;
  const Prefab* setupTemplate(char value) const override;
};

// The road level editor: road tiles by code, "Level " and "Solution " records in "Fennick_Brisa.data".
class Create : public LinkEditor {
 public:
  static ControlSlot<Create> control;
  Create() : LinkEditor(link::Editor::Road, "Create") {}

  std::map<char, Prefab> Slides;  // SlideB ... Slidez, by road code
  Ref<UIText> LevelText;
  Ref<GameObject> CompletedSign;

  void awake() override;
  bool WriteFile() override;
  bool WriteFile2();

 protected:
  std::optional<int> setupCell(Vec2 pixel) const override;
  const Prefab* setupTemplate(char value) const override;

 private:
  bool writeRecord(std::string_view kind);
  Task showCompletedSign();
};

}  // namespace tw
