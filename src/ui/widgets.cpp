// UI assembly helpers.
#include "ui/widgets.h"

namespace tw::ui {

// Assembles UI objects in layers: a base helper creates an object with its UIRect, and the widget
// builders add an image, text, button or toggle on top of it. They return a reference to the new
// object or component, so the caller can go on setting fields. Buttons act either through a
// callback held on the button or through an operation name, which the click binders connect to
// code on the engine.
GameObject& canvas(Engine& e, const std::string& name, int layer) {
  GameObject& o = e.createObject(name);
  auto& r = o.addComponent<UIRect>();
  r.stretch = true;
  r.layer = layer;
  return o;
}

GameObject& node(Engine& e, const std::string& name, GameObject* parent, const Place& p) {
  GameObject& o = e.createObject(name, parent);
  auto& r = o.addComponent<UIRect>();
  r.anchor = p.anchor;
  r.offset = p.offset;
  r.size = p.size;
  r.pivot = p.pivot;
  return o;
}

GameObject& stretchNode(Engine& e, const std::string& name, GameObject* parent) {
  GameObject& o = e.createObject(name, parent);
  o.addComponent<UIRect>().stretch = true;
  return o;
}

UIImage& image(Engine& e, const std::string& name, GameObject* parent, const Place& p, const std::string& sprite,
               Color color) {
  auto& img = node(e, name, parent, p).addComponent<UIImage>();
  img.sprite = sprite;
  img.color = color;
  img.preserveAspect = true;
  return img;
}

UIImage& panel(Engine& e, const std::string& name, GameObject* parent, const Place& p, Color color, float radius) {
  auto& img = node(e, name, parent, p).addComponent<UIImage>();
  img.color = color;
  img.cornerRadius = radius;
  return img;
}

UIText& text(Engine& e, const std::string& name, GameObject* parent, const Place& p, const std::string& value,
             float fontSize, Color color) {
  auto& t = node(e, name, parent, p).addComponent<UIText>();
  t.text = value;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

UIButton& button(Engine& e, const std::string& name, GameObject* parent, const Place& p, const std::string& sprite,
                 std::function<void()> onClick) {
  GameObject& o = node(e, name, parent, p);
  auto& img = o.addComponent<UIImage>();
  img.sprite = sprite;
  auto& b = o.addComponent<UIButton>();
  // An empty callback is left out, because calling an empty std::function throws. opButton relies
  // on this when it passes {} and sets an operation name instead.
  if (onClick) b.onClick.push_back(std::move(onClick));
  return b;
}

UIButton& opButton(Engine& e, const std::string& name, GameObject* parent, const Place& p, const std::string& sprite,
                   const std::string& operation, const std::string& arg) {
  UIButton& b = button(e, name, parent, p, sprite, {});
  b.operation = operation;
  b.operationArg = arg;
  return b;
}

void bindClickOperation(Engine& e, const std::string& name, std::function<void()> clickSound,
                        std::function<void()> action) {
  // Both functions are captured by value, so the binding does not depend on the caller's copies.
  // The sound is optional and comes first; the action is called unchecked and must not be empty.
  e.bindOperation(name, [clickSound, action] {
    if (clickSound) clickSound();
    action();
  });
}

void bindClickOperation(Engine& e, const std::string& name, std::function<void()> clickSound,
                        std::function<void(const std::string&)> action) {
  e.bindOperation(name, Operation([clickSound, action](const std::string& arg) {
                    if (clickSound) clickSound();
                    action(arg);
                  }));
}

UIToggle& soundToggle(Engine& e, GameObject* parent, const Place& p, std::function<void()> onChange) {
  GameObject& o = node(e, "SoundSetting", parent, p);
  o.addComponent<UIImage>().sprite = "IconSoundOn";
  auto& toggle = o.addComponent<UIToggle>();
  toggle.onSprite = "IconSoundOn";
  toggle.offSprite = "IconSoundOff";
  // The new toggle value is dropped here, so onChange has to find out the state itself. It must
  // not be empty.
  toggle.onValueChanged.push_back([onChange](bool) { onChange(); });
  return toggle;
}

GameObject& popup(Engine& e, const std::string& name, GameObject* parent, Vec2 cardSize, GameObject** card) {
  GameObject& root = stretchNode(e, name, parent);
  auto& dim = root.addComponent<UIImage>();
  dim.color = {0.05f, 0.08f, 0.15f, 0.55f};
  // The dim layer stretches over its whole parent, so touches beside the card land on it and not
  // on the widgets below.
  dim.raycastTarget = true;
  auto& c = panel(e, name + "Card", &root, {{0.5f, 0.5f}, {0, 0}, cardSize}, {1, 0.98f, 0.94f, 1}, 48);
  c.sprite = "Panel";
  // Lets the sprite fill cardSize whatever its own proportions are.
  c.preserveAspect = false;
  // The card is handed out only on request; a caller that needs just the root passes nullptr.
  if (card) *card = &c.gameObject();
  return root;
}

}  // namespace tw::ui
