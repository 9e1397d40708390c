// Scenes of the link tools: the link level player, the two editors and the two collection passes.
#include <string>

#include "platform/engine.h"
#include "scenes/scenes.h"
#include "rules/link_board.h"
#include "tools/link/link_editor_control.h"
#include "tools/link/link_pass_control.h"
#include "tools/link/link_player_control.h"
#include "tools/road/board_control.h"
#include "rules/road_tiles.h"
#include "ui/popups.h"
#include "ui/widgets.h"

namespace tw {

namespace {

// Builds the five link tool scenes and registers a builder for each under its name. The player and
// the two editors are variations of one screen: they share the piece templates, two panels of
// flowing items and the debug display, and the editors also share a frame to which each adds its
// own buttons. Builders store widget pointers in the scene's control component, while buttons go
// the other way, through named operations that look the control up when they run. The two pass
// scenes have no buttons, just a title and a result text that the pass component receives.
constexpr Color kInk{0.16f, 0.2f, 0.32f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Upper and lower case are different codes, 22 in all. Both loops in buildCreate run over this
// list, so a code added here gets a template as well as a button, and needs a tag and a picture in
// the road tile functions.
constexpr std::string_view kRoadCodes = "BDHLRUVWXYZbdhlruvwxyz";

void makeCamera(Engine& e) { createMainCamera(e, {0.2f, 0.24f, 0.33f, 1}); }

// The collider fills the whole 1 by 1 cell, so neighbouring squares leave no dead strip between
// them for a stroke to fall into. The other pieces made in these templates have no collider, so
// touches land on the squares. Order -1 keeps a square under tiles, lines and dots.
GameObject& squareTemplate(Engine& e) {
  GameObject& o = e.createObject("Square");
  o.tag = "square";
  auto& s = o.addComponent<SpriteRenderer>();
  s.sprite = "LinkSquare";
  s.size = {1, 1};
  s.sortingOrder = -1;
  o.addComponent<BoxCollider2D>().size = {1, 1};
  return o;
}

// The letter is captured by value and picks both name and picture: 'C' makes "DotC" with the
// sprite "LinkDotC". Order 4 draws a dot over the line edges (1) and fills (2) that end on it.
Prefab dotTemplate(char letter) {
  return [letter](Engine& e) -> GameObject& {
    GameObject& o = e.createObject(std::string("Dot") + letter);
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite = std::string("LinkDot") + letter;
    s.size = {0.84f, 0.84f};
    s.sortingOrder = 4;
    return o;
  };
}

// A segment is one cell long between two cell centres; its round caps reach past them so turns join.
// Its dark edge lies under every segment's fill, so where two segments overlap no edge shows through.
Prefab segmentTemplate(const link::LetterInfo& info) {
  const char letter = info.letter;
  // Letter and tag are copied, the tag into an owning string, because the returned function is
  // stored and called later and must not depend on the info reference.
  const std::string tag(info.tag);
  return [letter, tag](Engine& e) -> GameObject& {
    GameObject& o = e.createObject(std::string("Link") + letter);
    o.tag = tag;
    auto& edge = o.addComponent<SpriteRenderer>();
    edge.sprite = "LinkLineEdge";
    // One cell plus half the line's width at each end: 1 + 2 * 0.16 = 1.32. The centre of each
    // round cap thus falls on a cell centre, and two segments meeting at a right angle form a
    // round corner. A different width needs a new length by the same sum.
    edge.size = {1.32f, 0.32f};
    edge.sortingOrder = 1;
    // The fill is a child of the edge object, so moving or removing the segment takes both
    // pictures along, and the tag is needed on the parent alone.
    GameObject& fill = e.createObject("Fill", &o);
    auto& s = fill.addComponent<SpriteRenderer>();
    s.sprite = std::string("LinkLine") + letter;
    s.size = {1.32f, 0.32f};
    s.sortingOrder = 2;
    return o;
  };
}

// A road tile: the road tools' picture of its code, ports drawn in.
Prefab roadTemplate(char code) {
  return [code](Engine& e) -> GameObject& {
    GameObject& o = e.createObject(std::string("Slide") + code);
    o.tag = std::string(road::tileTag(code));
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite = road::tilePicture(code);
    s.size = {0.96f, 0.96f};
    s.sortingOrder = 0;  // under the lines, which run through tile cells in play mode
    return o;
  };
}

// Works on the LinkScreen part that the player and both editors have in common, so a change to a
// template reaches all three scenes.
void setLinkTemplates(LinkScreen& screen) {
  screen.Square = squareTemplate;
  for (const link::LetterInfo& info : link::letterTable()) {
    // The slot comes from the letter, not from the row's position in the table: 'A' is slot 0 and
    // 'D' is slot 3. The table may be reordered freely, but its letters must stay within the
    // arrays' range counted from 'A'.
    screen.Dots[info.letter - 'A'] = dotTemplate(info.letter);
    screen.Links[info.letter - 'A'] = segmentTemplate(info);
  }
}

// Panel items: a widget that its panel lays out in rows.
GameObject& item(Engine& e, const std::string& name, GameObject& panel, Vec2 size, bool fullRow = false) {
  // The zero position is a placeholder, since the panel places its items. The size is given twice,
  // to the node and to the FlowItem, so that the layout has the intended size even after the node
  // has been resized.
  GameObject& o = ui::node(e, name, &panel, {{0, 0}, {0, 0}, size, {0, 0}});
  auto& f = o.addComponent<FlowItem>();
  f.size = size;
  f.fullRow = fullRow;
  return o;
}

UIText& textItem(Engine& e, const std::string& name, GameObject& panel, Vec2 size, const std::string& value, float font,
                 bool fullRow = true, Color color = kWhite) {
  GameObject& o = item(e, name, panel, size, fullRow);
  auto& t = o.addComponent<UIText>();
  t.text = value;
  t.fontSize = font;
  t.color = color;
  o.component<FlowItem>().fonts.push_back({&t, font});
  return t;
}

UIButton& buttonItem(Engine& e, const std::string& name, GameObject& panel, Vec2 size, const std::string& sprite,
                     const std::string& operation, const std::string& label = "", float font = 44) {
  GameObject& o = item(e, name, panel, size);
  auto& img = o.addComponent<UIImage>();
  img.sprite = sprite;
  auto& b = o.addComponent<UIButton>();
  b.operation = operation;
  // Without a label the button is just its picture. With one, the text is a separate child
  // stretched over the button, because the button's own object already holds the image.
  if (!label.empty()) {
    GameObject& l = ui::stretchNode(e, name + "Label", &o);
    auto& t = l.addComponent<UIText>();
    t.text = label;
    t.fontSize = font;
    t.color = kWhite;
    t.outline = true;
    // Recorded on the button's FlowItem, not on the label's object: the button is the item the
    // panel lays out, and the label has no FlowItem.
    o.component<FlowItem>().fonts.push_back({&t, font});
  }
  return b;
}

struct Panels {
  GameObject* top;
  GameObject* bottom;
};

// The screen lays both panels out around the board; the depths are what each needs across the board's edge.
Panels makePanels(Engine& e, LinkScreen& screen, GameObject& canvas, float topDepth, float bottomDepth) {
  GameObject& top = ui::node(e, "TopPanel", &canvas, {{0, 0}, {0, 0}, {1080, topDepth}, {0, 0}});
  GameObject& bottom = ui::node(e, "BottomPanel", &canvas, {{0, 1}, {0, 0}, {1080, bottomDepth}, {0, 1}});
  screen.panels[0] = {&top, topDepth};
  screen.panels[1] = {&bottom, bottomDepth};
  return {&top, &bottom};
}

// The debug display of updateData: the board's characters and the stroke's two objects.
void debugTexts(Engine& e, LinkScreen& screen, GameObject& panel) {
  buttonItem(e, "UpdateDataButton", panel, {220, 96}, "ButtonBlue", "updateData", "Debug", 40);
  screen.startObjecttext = &textItem(e, "startObjecttext", panel, {200, 70}, "", 36, false);
  screen.endObjecttext = &textItem(e, "endObjecttext", panel, {200, 70}, "", 36, false);
  // Deep enough to wrap a 9x9 board's 162 characters at a readable size.
  screen.gameDatatext = &textItem(e, "gameDatatext", panel, {1000, 150}, "", 32);
}

// Binds a no-argument operation of the scene's one registered T.
template <class T, class F>
void bindControl(Engine& e, const std::string& name, F action) {
  // The control is looked up each time the operation runs, not when it is bound. If none is
  // registered at that moment, the operation does nothing.
  e.bindOperation(name, [action] {
    if (T* t = T::control.get()) action(*t);
  });
}

template <class T>
void bindCloseLevelCompleted(Engine& e) {
  // Hides the popup with setActive, and does nothing when the control holds no popup.
  bindControl<T>(e, "CloseLevelCompleted", [](T& t) {
    if (GameObject* p = t.LevelCompleted) p->setActive(false);
  });
}

void buildCreateLevels(Engine& e) {
  makeCamera(e);
  GameObject& host = e.createObject("CreateLevels");
  auto& screen = host.addComponent<CreateLevels>();
  setLinkTemplates(screen);

  GameObject& canvas = ui::canvas(e, "Canvas");
  auto [top, bottom] = makePanels(e, screen, canvas, 420, 400);
  screen.Titletext = &textItem(e, "Titletext", *top, {1000, 100}, "", 84);
  screen.Titletext->outline = true;
  screen.Dimensiontext = &textItem(e, "Dimensiontext", *top, {1000, 64}, "", 50);
  screen.Linestext = &textItem(e, "Linestext", *top, {1000, 64}, "", 48);
  textItem(e, "JoinedLabel", *top, {260, 64}, "joined:", 44, false);
  screen.checkCompltetdtext = &textItem(e, "checkCompltetdtext", *top, {120, 64}, "0", 48, false);

  buttonItem(e, "PreviousButton", *bottom, {140, 140}, "IconPrevious", "PreviousLevel");
  buttonItem(e, "RestartButton", *bottom, {140, 140}, "IconRestart", "Restart");
  buttonItem(e, "NextButton", *bottom, {140, 140}, "IconNext", "NextLevel");
  debugTexts(e, screen, *bottom);

  auto& missing = ui::text(e, "LevelMissingText", &canvas, {{0.5f, 0.5f}, {0, 0}, {960, 400}}, "", 52, kWhite);
  missing.gameObject().setActive(false);
  screen.LevelMissingText = &missing;

  GameObject& pc = ui::canvas(e, "PopupCanvas", 1);
  GameObject* card = nullptr;
  GameObject& done = ui::popup(e, "LevelCompleted", &pc, {860, 560}, &card);
  done.addComponent<SettingsPopup>();
  ui::text(e, "LevelCompletedTitle", card, {{0.5f, 0}, {0, 70}, {760, 120}, {0.5f, 0}}, "Level completed", 76, kInk);
  ui::opButton(e, "PopupRestart", card, {{0.5f, 1}, {-200, -70}, {150, 150}, {0.5f, 1}}, "IconRestart", "Restart");
  ui::opButton(e, "PopupNext", card, {{0.5f, 1}, {0, -70}, {150, 150}, {0.5f, 1}}, "IconNext", "NextLevel");
  ui::opButton(e, "PopupClose", card, {{0.5f, 1}, {200, -70}, {150, 150}, {0.5f, 1}}, "IconClose",
               "CloseLevelCompleted");
  screen.LevelCompleted = &done;

  bindControl<CreateLevels>(e, "NextLevel", [](CreateLevels& c) { c.NextLevel(); });
  bindControl<CreateLevels>(e, "PreviousLevel", [](CreateLevels& c) { c.PreviousLevel(); });
  bindControl<CreateLevels>(e, "Restart", [](CreateLevels& c) { c.Restart(); });
  bindControl<CreateLevels>(e, "updateData", [](CreateLevels& c) { c.updateData(); });
  bindCloseLevelCompleted<CreateLevels>(e);
}

// The frame both editors share; returns the bottom panel for the selection buttons.
template <class T>
GameObject& buildEditorFrame(Engine& e, T& editor, const std::string& title) {
  makeCamera(e);
  setLinkTemplates(editor);
  GameObject& canvas = ui::canvas(e, "Canvas");
  auto [top, bottom] = makePanels(e, editor, canvas, 520, 400);
  textItem(e, "EditorTitle", *top, {1000, 80}, title, 64).outline = true;
  textItem(e, "ModeLabel", *top, {160, 70}, "mode:", 40, false);
  editor.ModeText = &textItem(e, "ModeText", *top, {180, 70}, "Setup", 48, false);
  textItem(e, "SelectionLabel", *top, {150, 70}, "puts:", 40, false);
  editor.SelectionText = &textItem(e, "SelectionText", *top, {80, 70}, "A", 48, false);
  editor.Linestext = &textItem(e, "Linestext", *top, {1000, 64}, "", 44);
  textItem(e, "JoinedLabel", *top, {200, 64}, "joined:", 40, false);
  editor.checkCompltetdtext = &textItem(e, "checkCompltetdtext", *top, {100, 64}, "0", 44, false);
  for (int n = 4; n <= 9; ++n) {
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    buttonItem(e, "Size" + size, *top, {140, 96}, "ButtonBlue", "create" + size, size, 40);
    bindControl<T>(e, "create" + size, [n](T& t) { t.CreateBlankLevel(n); });
  }
  buttonItem(e, "SwitchModeButton", *top, {220, 96}, "ButtonGreen", "switchMode", "Mode", 40);
  buttonItem(e, "RestartButton", *top, {96, 96}, "IconRestart", "Restart");
  buttonItem(e, "WriteFileButton", *top, {220, 96}, "ButtonOrange", "WriteFile", "Write", 40);

  GameObject& pc = ui::canvas(e, "PopupCanvas", 1);
  // The popup leaves the board free: the designer goes on drawing and closes it when done.
  GameObject& done = ui::node(e, "LevelCompleted", &pc, {{0.5f, 0}, {0, 20}, {760, 210}, {0.5f, 0}});
  auto& back = done.addComponent<UIImage>();
  back.sprite = "Panel";
  back.raycastTarget = true;
  done.addComponent<SettingsPopup>();
  ui::text(e, "LevelCompletedTitle", &done, {{0.5f, 0}, {0, 18}, {540, 80}, {0.5f, 0}}, "Level completed", 56, kInk);
  ui::opButton(e, "PopupClose", &done, {{0.5f, 1}, {0, -16}, {96, 96}, {0.5f, 1}}, "IconClose", "CloseLevelCompleted");
  done.setActive(false);
  editor.LevelCompleted = &done;

  bindControl<T>(e, "switchMode", [](T& t) { t.switchMode(); });
  bindControl<T>(e, "Restart", [](T& t) { t.Restart(); });
  bindControl<T>(e, "WriteFile", [](T& t) { t.WriteFile(); });
  bindControl<T>(e, "updateData", [](T& t) { t.updateData(); });
  bindCloseLevelCompleted<T>(e);
  for (char c = 'A'; c <= 'K'; ++c) {
    const std::string op = std::string("CreateValue") + c;
    buttonItem(e, op + "Button", *bottom, {96, 96}, std::string("LinkDot") + c, op);
    bindControl<T>(e, op, [c](T& t) { t.SetCreateValue(c); });
  }
  return *bottom;
}

void buildAuto(Engine& e) {
  GameObject& host = e.createObject("Auto");
  auto& editor = host.addComponent<Auto>();
  GameObject& bottom = buildEditorFrame(e, editor, "Link level editor");
  debugTexts(e, editor, bottom);
}

void buildCreate(Engine& e) {
  GameObject& host = e.createObject("Create");
  auto& editor = host.addComponent<Create>();
  for (char code : kRoadCodes) editor.Slides[code] = roadTemplate(code);
  GameObject& bottom = buildEditorFrame(e, editor, "Road level editor");
  // Deep enough for its 33 keys at a size a finger hits on a phone.
  editor.panels[1].minButtonPixels = 44;

  // Each road code's button shows its tile inside a plain key, with the code in a corner: a tile's road runs
  // to its very edge, so the key's margin keeps every road inside the button.
  for (char code : kRoadCodes) {
    const std::string op = std::string("CreateValue_") + code;
    UIButton& b = buttonItem(e, op + "Button", bottom, {96, 96}, "", op);
    auto& key = b.gameObject().component<UIImage>();
    key.color = {0.86f, 0.88f, 0.93f, 1};
    key.cornerRadius = 14;
    GameObject& icon = ui::node(e, op + "Icon", &b.gameObject(), {{0.5f, 0.5f}, {0, 0}, {72, 72}});
    icon.addComponent<UIImage>().sprite = road::tilePicture(code);
    auto& corner = ui::text(e, op + "Code", &b.gameObject(), {{1, 1}, {0, 0}, {44, 44}, {1, 1}}, std::string(1, code),
                            32, kWhite);
    corner.outline = true;
    auto& flow = b.gameObject().component<FlowItem>();
    flow.fonts.push_back({&corner, 32});
    flow.insets.push_back({&icon, 0.76f});
    bindControl<Create>(e, op, [code](Create& t) { t.SetCreateValue(code); });
  }
  debugTexts(e, editor, bottom);

  // The label of the written records: a text field the designer clicks and types into.
  GameObject* top = editor.panels[0].node;
  textItem(e, "LevelLabel", *top, {150, 70}, "label:", 40, false);
  // Two lines deep, so a long label shows wrapped; the field shows its last lines, where the caret is.
  GameObject& label = item(e, "LevelText", *top, {400, 136});
  auto& field = label.addComponent<UIImage>();
  field.color = {1, 0.98f, 0.94f, 1};
  field.cornerRadius = 16;
  auto& text = label.addComponent<UIText>();
  text.fontSize = 40;
  text.color = kInk;
  label.addComponent<UITextField>();
  label.component<FlowItem>().fonts.push_back({&text, 40});
  editor.LevelText = &text;
  buttonItem(e, "WriteFile2Button", *top, {240, 96}, "ButtonOrange", "WriteFile2", "Solution", 40);
  bindControl<Create>(e, "WriteFile2", [](Create& t) { t.WriteFile2(); });

  GameObject& pc = *e.findAny("PopupCanvas");
  GameObject& sign = ui::node(e, "CompletedSign", &pc, {{0.5f, 0.5f}, {0, 0}, {420, 160}});
  auto& back = sign.addComponent<UIImage>();
  back.color = {0.2f, 0.62f, 0.35f, 0.92f};
  back.cornerRadius = 40;
  ui::text(e, "CompletedSignText", &sign, {{0.5f, 0.5f}, {0, 0}, {400, 140}}, "Written", 64, kWhite);
  sign.setActive(false);
  editor.CompletedSign = &sign;
}

// A pass scene shows what its pass logged.
template <class T>
void buildPassScene(Engine& e, const std::string& name, const std::string& title) {
  makeCamera(e);
  GameObject& canvas = ui::canvas(e, "Canvas");
  ui::text(e, "PassTitle", &canvas, {{0.5f, 0}, {0, 120}, {1000, 100}, {0.5f, 0}}, title, 64, kWhite);
  auto& result = ui::text(e, "ResultText", &canvas, {{0.5f, 0}, {0, 280}, {1000, 1400}, {0.5f, 0}}, "", 40, kWhite);
  GameObject& host = e.createObject(name);
  // ResultText is set after addComponent has returned, so a pass must not write to it from its
  // constructor.
  host.addComponent<T>().ResultText = &result;
}

}  // namespace

void registerLinkScenes(Engine& engine) {
  engine.registerScene("CreateLevels", buildCreateLevels);
  engine.registerScene("Auto", buildAuto);
  engine.registerScene("Create", buildCreate);
  engine.registerScene("AutoGenerateLevel", [](Engine& e) {
    buildPassScene<AutoGenerateLevel>(e, "AutoGenerateLevel", "Link level check");
  });
  engine.registerScene("ModifyLevels",
                       [](Engine& e) { buildPassScene<ModifyLevels>(e, "ModifyLevels", "Link pair counts"); });
}

}  // namespace tw
