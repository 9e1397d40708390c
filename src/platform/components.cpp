// Behaviour and scene-dump output of the built-in components.
#include "platform/components.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "rules/text_lines.h"

namespace tw {

namespace {
// Gives scene objects and components their runtime behaviour: the parent tree, toggles, buttons,
// per-frame input state and editable text, plus the JSON that dumps write. A component reaches the
// engine through its owning object, so such calls need that link still in place. A text field
// holds no string itself but reads and writes the UIText on the same object. Input::beginFrame
// clears the one-frame state that applyInput consumes, so it must run before a frame's events are
// added. wrapFieldText splits at line breaks and passes each line to wrapLine.
nlohmann::json colorJson(Color c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

Engine& Component::engine() const { return object_->engine(); }

bool Component::alive() const { return object_ && !object_->destroyed; }

void Component::startCoroutine(Task task) { engine().startCoroutine(*this, std::move(task)); }

GameObject::GameObject(Engine& engine, std::uint64_t id, std::string n)
    : name(std::move(n)), engine_(engine), id_(id) {}

GameObject::~GameObject() {
  // A component can outlive its object through a shared pointer; clearing the link makes alive()
  // return false instead of reading freed memory.
  for (auto& c : components_) c->object_ = nullptr;
}

bool GameObject::activeInHierarchy() const {
  // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

// Null makes the object a root. The new parent must not be this object or one of its descendants,
// or the walk in activeInHierarchy would never end.
void GameObject::setParent(GameObject* p) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
}

// Searches direct children only, in child order, and passes over those already marked destroyed.
GameObject* GameObject::findChild(const std::string& childName) const {
  for (auto* c : children_)
    if (c->name == childName && !c->destroyed) return c;
  return nullptr;
}

void Camera::dump(nlohmann::json& j) const {
  j["camera"] = {{"orthographic", orthographic}, {"orthographicSize", orthographicSize}, {"fieldOfView", fieldOfView}};
}

void SpriteRenderer::dump(nlohmann::json& j) const { j["sprite"] = sprite; }

void LineRenderer::dump(nlohmann::json& j) const {
  auto pts = nlohmann::json::array();
  for (auto p : points) pts.push_back({p.x, p.y, p.z});
  j["line"] = {{"points", pts}, {"startColor", colorJson(startColor)}, {"endColor", colorJson(endColor)}};
}

void ParticleRenderer::dump(nlohmann::json& j) const { j["material"] = material.name; }

void AudioSource::play() { engine().playSound(clip); }

void UIRect::dump(nlohmann::json& j) const { j["rect"] = {{"width", size.x}, {"height", size.y}}; }

void UIText::dump(nlohmann::json& j) const { j["text"] = text; }

void UIImage::dump(nlohmann::json& j) const { j["image"] = sprite; }

void UIToggle::setIsOn(bool on) {
  // Handlers run on a real change only, so one that sets the same value again does not recurse.
  if (on == isOn) return;
  isOn = on;
  showFace();
  for (auto& f : onValueChanged) f(on);
}

void UIToggle::setIsOnWithoutNotify(bool on) {
  isOn = on;
  showFace();
}

void UIToggle::showFace() {
  // With neither sprite set, the image keeps whatever it already shows.
  if (onSprite.empty() && offSprite.empty()) return;
  if (auto* img = gameObject().getComponent<UIImage>()) img->sprite = isOn ? onSprite : offSprite;
}

void UIToggle::dump(nlohmann::json& j) const { j["isOn"] = isOn; }

void Input::beginFrame() {
  // Finished touches go before the phases are reset, so an Ended touch stays visible for one
  // frame.
  std::erase_if(touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
  for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
  textTyped.clear();
  keysPressed.clear();
}

void UIButton::click() const {
  // The named operation runs before the handlers, and a missing one is logged without stopping
  // them.
  if (!operation.empty() && !engine().callOperation(operation, operationArg))
    engine().log.write("Button " + gameObject().name + ": no operation " + operation);
  for (auto& f : onClick) f();
}

void UITextField::setText(const std::string& value) {
  UIText* t = gameObject().getComponent<UIText>();
  if (!t || t->text == value) return;
  t->text = value;
  for (auto& f : onChanged) f(value);
}

std::string UITextField::text() const {
  UIText* t = gameObject().getComponent<UIText>();
  return t ? t->text : std::string();
}

// Edits a copy and stores it once, so onChanged runs at most once per call. Typed text is appended
// before the keys are handled.
void UITextField::applyInput(const Input& in) {
  std::string value = text();
  bool leave = false;
  value += in.textTyped;
  for (Key k : in.keysPressed) {
    if (k == Key::Backspace) {
      // Drops the last UTF-8 character: its continuation bytes, then its lead byte.
      while (!value.empty() && (static_cast<unsigned char>(value.back()) & 0xC0) == 0x80) value.pop_back();
      if (!value.empty()) value.pop_back();
    } else if (k == Key::Return && multiline) {
      value += '\n';
    } else if (k == Key::Escape || k == Key::Return || k == Key::Tab) {
      leave = true;
    }
  }
  if (maxLength > 0 && value.size() > static_cast<std::size_t>(maxLength)) value.resize(maxLength);
  setText(value);
  // Focus is dropped after setText, so onChanged handlers still see the field focused.
  if (leave) focused = false;
}

void UITextField::dump(nlohmann::json& j) const { j["focused"] = focused; }

namespace {

// Length of the UTF-8 character that starts with byte c.
std::size_t utf8Length(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// The longest start of `word` (whole UTF-8 characters, at least one) no wider than `width`.
std::size_t fittingPrefix(std::string_view word, float width, const std::function<float(std::string_view)>& measure) {
  // Holds the byte offset where each character ends. The word must not be empty, or ends.size() -
  // 1 below would wrap around.
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < word.size(); i += utf8Length(static_cast<unsigned char>(word[i])))
    ends.push_back(std::min(word.size(), i + utf8Length(static_cast<unsigned char>(word[i]))));
  std::size_t lo = 0, hi = ends.size() - 1;  // ends[lo] always kept: one character at least
  while (lo < hi) {
    // Rounds up so that lo = mid always advances: with lo 0 and hi 1, rounding down would give 0
    // forever.
    const std::size_t mid = (lo + hi + 1) / 2;
    if (measure(word.substr(0, ends[mid])) <= width) lo = mid;
    else hi = mid - 1;
  }
  return ends[lo];
}

// Wraps one line that holds no line break, appending its pieces to `out`.
void wrapLine(std::string_view line, float width, const std::function<float(std::string_view)>& measure,
              std::vector<std::string>& out) {
  std::string current;
  std::size_t at = 0;
  while (at < line.size()) {
    // The next word with the blanks after it.
    std::size_t end = line.find(' ', at);
    // For "ab  cd" the word is "ab  " with end 4, while only "ab" is measured.
    end = end == std::string_view::npos ? line.size() : line.find_first_not_of(' ', end);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(at, end - at);
    // Blanks after a word may run past the box's edge.
    const std::string_view bare = word.substr(0, word.find_last_not_of(' ') + 1);
    if (measure(current + std::string(bare)) <= width) {
      current += word;
      at = end;
      continue;
    }
    // Closes the current line but leaves `at` alone, so the same word is tried again on an empty
    // line.
    if (!current.empty()) {
      out.push_back(std::move(current));
      current.clear();
      continue;
    }
    // A word wider than the box: as much of it as fits starts a line of its own.
    const std::size_t cut = fittingPrefix(bare, width, measure);
    // The rest of the word is tried next. At one unit per character and width 3, "abcdefgh"
    // becomes "abc", "def", "gh".
    current = std::string(bare.substr(0, cut));
    at += cut;
  }
  // Runs for an empty line too, so blank lines keep their place in the result.
  out.push_back(std::move(current));
}

}  // namespace

std::vector<std::string> wrapFieldText(std::string_view text, float width,
                                       const std::function<float(std::string_view)>& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Going one past the last character treats the end of the text as a break, which flushes the
  // last line; empty text gives one empty line.
  for (std::size_t i = 0; i <= text.size();) {
    const std::size_t brk = i < text.size() ? lineBreakAt(text, i) : 1;
    if (brk == 0) {
      ++i;
      continue;
    }
    wrapLine(text.substr(start, i - start), width, measure, lines);
    i += brk;
    start = i;
  }
  return lines;
}

}  // namespace tw
