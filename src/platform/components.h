// Built-in components of the engine layer: camera, renderers, colliders, sound sources and UI widgets.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace tw {

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the visible height in world units
  float fieldOfView = 60;      // vertical, degrees, when perspective
  Color background{0.53f, 0.81f, 0.92f, 1};
  void dump(nlohmann::json& j) const override;
};

// A picture drawn in the world, `size` world units across before the object's scale.
class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Color color;
  Vec2 size{1, 1};
  int sortingOrder = 0;
  bool flipX = false;  // mirrored left to right
  void dump(nlohmann::json& j) const override;
};

// A polyline drawn through world-space points.
class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;
  Color startColor, endColor;
  float width = 0.3f;
  int sortingOrder = 5;
  int positionCount() const { return static_cast<int>(points.size()); }
  void dump(nlohmann::json& j) const override;
};

// A named particle look: the colours its particles take.
struct ParticleMaterial {
  std::string name;
  std::vector<Color> colors;
};

struct Particle {
  Vec3 position, velocity;
  Color color;
  float age = 0, life = 1, size = 0.15f;
};

// Draws the particles that an effect component spawns, in the colours of its material.
class ParticleRenderer : public Component {
 public:
  ParticleMaterial material;
  std::string sprite;  // the picture each particle is drawn with, tinted; empty: a round dot
  std::vector<Particle> particles;
  int sortingOrder = 20;
  void dump(nlohmann::json& j) const override;
};

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;
};

class BoxCollider : public Component {
 public:
  Vec3 size{1, 1, 1};
};

// A mesh's vertices and texture coordinates (one per vertex).
class MeshFilter : public Component {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
};

// Plays a sound resource by name.
class AudioSource : public Component {
 public:
  std::string clip;
  void play();
};

// Layout of a UI element inside its parent's rectangle, in canvas units (y grows downwards).
class UIRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};  // point of the parent rectangle, 0..1 on each axis
  Vec2 pivot{0.5f, 0.5f};   // point of this rectangle placed on the anchor
  Vec2 offset;              // from the anchor, canvas units
  Vec2 size{100, 100};
  bool stretch = false;  // fill the parent rectangle, ignoring anchor, pivot, offset and size
  int layer = 0;         // roots with a higher layer are drawn above (and take touches before) lower ones
  void dump(nlohmann::json& j) const override;
};

enum class TextAlign { Left, Center, Right };

class UIText : public Component {
 public:
  std::string text;
  float fontSize = 48;  // canvas units
  Color color{0.2f, 0.2f, 0.25f, 1};
  TextAlign align = TextAlign::Center;
  bool outline = false;
  void dump(nlohmann::json& j) const override;
};

class UIImage : public Component {
 public:
  std::string sprite;  // picture resource name; empty draws a plain rectangle in `color`
  Color color;
  bool raycastTarget = false;  // blocks touches to what lies beneath
  bool preserveAspect = false;
  float cornerRadius = 0;  // canvas units, for plain rectangles
  void dump(nlohmann::json& j) const override;
};

class UIButton : public Component {
 public:
  // The scene operation a click runs, so a click and a scripted `call` run the same code.
  std::string operation;
  std::string operationArg;                    // the operation's argument, e.g. a pack number
  std::vector<std::function<void()>> onClick;  // run after the operation
  bool interactable = true;
  void click() const;
};

// Marks a window that stands in front of the screen (an advert view): while it is shown, the back key is its
// alone. `onBack` runs as its own close would; left empty, the window ignores the key (it cannot be closed now).
class BackKeyWindow : public Component {
 public:
  std::function<void()> onBack;
};

struct Input;

// Makes the UIText on the same object editable: a click focuses it, typing and backspace edit it.
class UITextField : public Component {
 public:
  bool focused = false;
  bool multiline = true;  // Return adds a line break; otherwise it leaves the field
  int maxLength = 0;      // bytes; 0 for no limit
  std::vector<std::function<void(const std::string&)>> onChanged;
  std::string text() const;
  // Replaces the text and tells the listeners when it changes.
  void setText(const std::string& value);
  // Applies one frame of typed text and editing keys.
  void applyInput(const Input& in);
  void dump(nlohmann::json& j) const override;
};

// The lines a text field shows in a box `width` pixels wide: a line break (see lineBreakAt) ends a line, and a
// line too wide breaks after its last blank that fits, or inside a word wider than the box on its own. The
// last line is where the caret goes; it is empty after a final line break. `measure` gives a piece's width.
std::vector<std::string> wrapFieldText(std::string_view text, float width,
                                       const std::function<float(std::string_view)>& measure);

class UIToggleGroup;

class UIToggle : public Component {
 public:
  bool isOn = true;
  std::vector<std::function<void(bool)>> onValueChanged;
  UIToggleGroup* group = nullptr;
  std::string onSprite, offSprite;  // face shown by the object's image for each state
  // Sets the state and tells the listeners when it changes.
  void setIsOn(bool on);
  // Sets the state without telling the listeners.
  void setIsOnWithoutNotify(bool on);
  void dump(nlohmann::json& j) const override;

 private:
  void showFace();
};

class UIToggleGroup : public Component {
 public:
  std::vector<UIToggle*> toggles;
};

}  // namespace tw
