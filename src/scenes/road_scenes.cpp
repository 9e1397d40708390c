// Scenes of the road tools: the interactive converter, the two batch converters, the raw path generator
// and the level record scan. Each builds its camera, road templates, texts and labelled buttons.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "scenes/scenes.h"
#include "tools/road/auto_transfer_control.h"
#include "tools/road/best_move_control.h"
#include "tools/road/board_control.h"
#include "tools/road/pipeline_levels_control.h"
#include "rules/road_tiles.h"
#include "tools/road/transfer_raw_control.h"
#include "ui/widgets.h"

namespace tw {

namespace {

using road::RoadBoardControl;

constexpr Color kInk{0.23f, 0.18f, 0.29f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDesk{0.93f, 0.9f, 0.84f, 1};

// Each character is one tile code and the key under which setTemplates files its prefab. Case
// matters: 'u' and 'U' are two different tiles. A code absent from this string gets no entry in
// Component_.
constexpr const char* kTileCodes = "udlrUDLRHVWXYZhvwxyzB";
// The same codes without 'B', so a control has a tile template for 'B' but no hint template for
// it.
constexpr const char* kHintCodes = "udlrUDLRHVWXYZhvwxyz";

GameObject& camera(Engine& e) { return createMainCamera(e, kDesk); }

// A tile template: the road picture, a collider a little smaller than its cell, the tag of its kind and
// the port holders of the end and two-port tiles.
Prefab tileTemplate(char code) {
  // Nothing is built when the template is made. The lambda keeps its own copy of the code and
  // creates a fresh object on each call, so one template can serve many cells.
  return [code](Engine& e) -> GameObject& {
    GameObject& o = e.createObject(std::string("Component_") + code);
    o.tag = std::string(road::tileTag(code));
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite = road::tilePicture(code);
    s.sortingOrder = 2;
    // Against the 1 by 1 collider of the square template this leaves 0.02 free on each side, so
    // the colliders of touching cells don't meet.
    o.addComponent<BoxCollider2D>().size = {0.96f, 0.96f};
    // The letters are collected in the fixed order up, down, left, right, whatever the code. A
    // tile open to the left and upwards thus gives the letter for up first and the one for left
    // second.
    std::string ports;
    for (unsigned p : {road::kUp, road::kDown, road::kLeft, road::kRight})
      if (road::tilePorts(code) & p) ports += road::portLetter(p);
    // An end tile takes the whole string in one field, while a two-port tile splits it into its
    // first and second letter. Any other tile gets neither holder, so code that reads these
    // components must expect them to be missing.
    if (road::tileKind(code) == road::TileKind::End) {
      o.addComponent<road::EndItemValue>().OpenPortDirection1 = ports;
    } else if (ports.size() == 2) {
      auto& m = o.addComponent<road::MiddleItemValue>();
      m.OpenPortDirection1 = ports.substr(0, 1);
      m.OpenPortDirection2 = ports.substr(1, 1);
    }
    return o;
  };
}

// Hint tiles are drawn over the board and take no taps, so queries keep finding the tiles beneath.
Prefab hintTemplate(char code) {
  return [code](Engine& e) -> GameObject& {
    GameObject& o = e.createObject(std::string("Hint_") + code);
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite = road::hintPicture(code);
    // Layer 6 lies above the tiles at 2 and the squares at 0. The three numbers only work
    // together, so change them as a set.
    s.sortingOrder = 6;
    return o;
  };
}

// It has the signature of a Prefab itself, which lets setTemplates assign the function directly
// without a wrapping lambda.
GameObject& squareTemplate(Engine& e) {
  GameObject& o = e.createObject("Square");
  o.tag = "square";
  auto& s = o.addComponent<SpriteRenderer>();
  s.sprite = road::kSquarePicture;
  s.sortingOrder = 0;
  o.addComponent<BoxCollider2D>().size = {1, 1};
  return o;
}

// Both loops stop at the terminating zero of the code strings. The scene builders call this
// straight after adding the control, so the templates are in place before anything else is wired
// to it.
void setTemplates(RoadBoardControl& c) {
  for (const char* p = kTileCodes; *p; ++p) c.Component_[*p] = tileTemplate(*p);
  for (const char* p = kHintCodes; *p; ++p) c.Hint_[*p] = hintTemplate(*p);
  c.Square = squareTemplate;
}

UIText& row(Engine& e, const std::string& name, GameObject* panel, const std::string& value, float size = 44) {
  // The place is left at its defaults, because the panel holding these rows is handed to
  // RoadToolLayout in layout().
  auto& t = ui::text(e, name, panel, {}, value, size, kInk);
  t.align = TextAlign::Left;
  return t;
}

// A row with a caption on the left and a value beside it; returns the value.
UIText& captionRow(Engine& e, const std::string& name, GameObject* panel, const std::string& caption) {
  // The plain name goes to the value text, and the holder and the caption get suffixes.
  // "textManualSelectItem" therefore names the number itself, beside "textManualSelectItemRow" and
  // "textManualSelectItemCaption". The caption is 250 wide and the value starts at x 250, so the
  // two don't overlap.
  GameObject& r = ui::node(e, name + "Row", panel, {});
  auto& cap = ui::text(e, name + "Caption", &r, {{0, 0.5f}, {0, 0}, {250, 80}, {0, 0.5f}}, caption, 40, kInk);
  cap.align = TextAlign::Left;
  auto& value = ui::text(e, name, &r, {{0, 0.5f}, {250, 0}, {150, 80}, {0, 0.5f}}, "-1", 44, kInk);
  value.align = TextAlign::Left;
  return value;
}

// The texts every converter shows, in one column.
struct ConverterTexts {
  GameObject* panel;
  UIText* title;
  GameObject* message;
};
ConverterTexts converterTexts(Engine& e, GameObject* canvas, RoadBoardControl& c, const std::string& titleName,
                              const std::string& title) {
  // Fills the text fields of the control as it goes, so a builder may write to c.message only
  // after this call. The title is returned instead of stored, since only the interactive converter
  // keeps it.
  GameObject& panel = ui::node(e, "TextPanel", canvas, {});
  UIText& t = row(e, titleName, &panel, title, 52);
  c.textMoveCount = &row(e, "textMoveCount", &panel, "Move: 0");
  c.message = &row(e, "message", &panel, "", 40);
  c.textManualSelectBlank = &captionRow(e, "textManualSelectBlank", &panel, "Empty cell:");
  c.textManualSelectItem = &captionRow(e, "textManualSelectItem", &panel, "Tile:");
  return {&panel, &t, &c.message->gameObject()};
}

// Labelled buttons, each running the scene operation of its name.
GameObject& buttonPanel(Engine& e, GameObject* canvas, const std::vector<std::string>& operations) {
  GameObject& panel = ui::node(e, "ButtonPanel", canvas, {});
  for (const std::string& op : operations) {
    // One string serves as the object name's stem, the operation to run and the visible label. It
    // must therefore match, letter for letter, a name the scene builder binds with bindOp.
    auto& b = ui::opButton(e, op + "Button", &panel, {}, "ButtonBlue", op);
    auto& label = ui::text(e, op + "Label", &b.gameObject(), {{0.5f, 0.5f}, {0, -4}, {300, 90}}, op, 38, kWhite);
    label.outline = true;
  }
  return panel;
}

template <class C>
void bindOp(Engine& e, const std::string& name, C& control, void (C::*op)()) {
  // The control is fetched through the Ref at each call, and a null result skips the call. Callers
  // name C explicitly so that a pointer to an inherited method converts to C instead of clashing
  // in template deduction.
  Ref<C> ref(&control);
  e.bindOperation(name, [ref, op] {
    if (C* c = ref.get()) (c->*op)();
  });
}

// Needs the finished text and button panels, so the builders call it after creating both.
road::RoadToolLayout& layout(GameObject& host, RoadBoardControl& board, int dimension, const ConverterTexts& texts,
                             GameObject* buttons) {
  auto& l = host.addComponent<road::RoadToolLayout>();
  l.board = &board;
  l.defaultDimension = dimension;
  l.TextPanel = texts.panel;
  l.MessageRow = texts.message;
  l.ButtonPanel = buttons;
  return l;
}

void buildTransferRawToLevel(Engine& e) {
  camera(e);
  GameObject& host = e.createObject("TransferRawToLevel");
  auto& c = host.addComponent<road::TransferRawToLevel>();
  setTemplates(c);
  GameObject& canvas = ui::canvas(e, "Canvas");
  auto texts = converterTexts(e, &canvas, c, "PipeLevelText", "Raw path");
  c.PipeLevelText = texts.title;
  GameObject& buttons = buttonPanel(
      e, &canvas, {"RandomMove", "AutoSolving", "UseLineHint", "SaveLevelData", "Next", "textChange"});
  // Starts empty and hidden; the control gets the pointer through NoBoardText.
  auto& none = ui::text(e, "NoBoardText", &canvas, {{0.5f, 0.5f}, {0, 0}, {900, 400}}, "", 52, kInk);
  none.gameObject().setActive(false);
  c.NoBoardText = &none;
  layout(host, c, 5, texts, &buttons);

  using T = road::TransferRawToLevel;
  bindOp<T>(e, "RandomMove", c, &T::RandomMove);
  bindOp<T>(e, "AutoSolving", c, &T::AutoSolving);
  bindOp<T>(e, "UseLineHint", c, &T::UseLineHint);
  bindOp<T>(e, "SaveLevelData", c, &T::SaveLevelData);
  bindOp<T>(e, "Next", c, &T::Next);
  bindOp<T>(e, "textChange", c, &T::textChange);
  // CreateLevel and ManualMove have no button in this scene and can be run only by operation name.
  bindOp<T>(e, "CreateLevel", c, &T::CreateLevel);
  bindOp<T>(e, "ManualMove", c, &T::ManualMove);
}

// C must offer Go and CreateLevel, and must convert to both RoadBoardControl and
// BatchConverterControl, through which the other operations are bound. Each of the seven buttons
// has its binding below.
template <class C>
void buildBatchConverter(Engine& e, const std::string& name, int dimension) {
  camera(e);
  GameObject& host = e.createObject(name);
  auto& c = host.addComponent<C>();
  setTemplates(c);
  GameObject& canvas = ui::canvas(e, "Canvas");
  auto texts = converterTexts(e, &canvas, c, "Title", name);
  // Replaces the empty message set by converterTexts, so it has to come after that call.
  c.message->text = "Press Go to convert every raw path";
  GameObject& buttons = buttonPanel(
      e, &canvas, {"Go", "CreateLevel", "UseLineHint", "AutoSolving", "textChange", "Next", "ResetData"});
  layout(host, c, dimension, texts, &buttons);

  bindOp<C>(e, "Go", c, &C::Go);
  bindOp<C>(e, "CreateLevel", c, &C::CreateLevel);
  bindOp<road::RoadBoardControl>(e, "UseLineHint", c, &RoadBoardControl::UseLineHint);
  bindOp<road::RoadBoardControl>(e, "AutoSolving", c, &RoadBoardControl::AutoSolving);
  bindOp<road::RoadBoardControl>(e, "textChange", c, &RoadBoardControl::textChange);
  bindOp<road::BatchConverterControl>(e, "Next", c, &road::BatchConverterControl::Next);
  bindOp<road::BatchConverterControl>(e, "ResetData", c, &road::BatchConverterControl::ResetData);
}

// A scene that works by itself: a title and one text that tells how far it got.
template <class C>
void buildRunnerScene(Engine& e, const std::string& name, const std::string& first) {
  // C needs only a `message` field that accepts a text. There are no buttons and no bound
  // operations, and `first` stands on screen until the control writes something else.
  camera(e);
  GameObject& host = e.createObject(name);
  auto& c = host.addComponent<C>();
  GameObject& canvas = ui::canvas(e, "Canvas");
  ui::text(e, "Title", &canvas, {{0.5f, 0.5f}, {0, -220}, {1000, 120}}, name, 60, kInk);
  c.message = &ui::text(e, "message", &canvas, {{0.5f, 0.5f}, {0, 0}, {1000, 300}}, first, 44, kInk);
}

}  // namespace

// Only the builders are stored here. The lambdas fix the template type, the name and the default
// dimension, because a scene builder takes nothing but the engine.
void registerRoadScenes(Engine& engine) {
  engine.registerScene("TransferRawToLevel", buildTransferRawToLevel);
  engine.registerScene("AutoTransferRawToLevel", [](Engine& e) {
    buildBatchConverter<road::AutoTransferRawToLevel>(e, "AutoTransferRawToLevel", 6);
  });
  engine.registerScene("AutoTransferRawToLevel_ChangeFixed", [](Engine& e) {
    buildBatchConverter<road::AutoTransferRawToLevel_ChangeFixed>(e, "AutoTransferRawToLevel_ChangeFixed", 4);
  });
  engine.registerScene("AutoCreatePipeLineLevels", [](Engine& e) {
    buildRunnerScene<road::AutoCreatePipeLineLevels>(e, "AutoCreatePipeLineLevels", "Starting");
  });
  engine.registerScene("GenBestMoveData",
                       [](Engine& e) { buildRunnerScene<road::GenBestMoveData>(e, "GenBestMoveData", "Scanning"); });
}

}  // namespace tw
