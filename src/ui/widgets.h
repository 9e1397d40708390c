// Widget builders that the game's and the tools' scene files use to assemble UI in a few lines each.
#pragma once
#include <functional>
#include <string>

#include "platform/engine.h"

namespace tw::ui {

struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset;
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

// A full-screen root canvas on a layer.
GameObject& canvas(Engine& e, const std::string& name, int layer = 0);
GameObject& node(Engine& e, const std::string& name, GameObject* parent, const Place& p);
GameObject& stretchNode(Engine& e, const std::string& name, GameObject* parent);
UIImage& image(Engine& e, const std::string& name, GameObject* parent, const Place& p, const std::string& sprite,
               Color color = {});
UIImage& panel(Engine& e, const std::string& name, GameObject* parent, const Place& p, Color color, float radius);
UIText& text(Engine& e, const std::string& name, GameObject* parent, const Place& p, const std::string& value,
             float fontSize, Color color = {0.18f, 0.2f, 0.3f, 1});
UIButton& button(Engine& e, const std::string& name, GameObject* parent, const Place& p, const std::string& sprite,
                 std::function<void()> onClick);
// A button that runs the scene operation `operation` (with `arg`), the same code `call` runs.
UIButton& opButton(Engine& e, const std::string& name, GameObject* parent, const Place& p, const std::string& sprite,
                   const std::string& operation, const std::string& arg = "");
// Binds `name` to the click sound and then `action`: what a button with that operation does.
void bindClickOperation(Engine& e, const std::string& name, std::function<void()> clickSound,
                        std::function<void()> action);
void bindClickOperation(Engine& e, const std::string& name, std::function<void()> clickSound,
                        std::function<void(const std::string&)> action);
// The sound switch "SoundSetting": a toggle showing the sound-on or sound-off icon.
UIToggle& soundToggle(Engine& e, GameObject* parent, const Place& p, std::function<void()> onChange);
// A dimmed full-screen layer that swallows touches, with a rounded card in the middle; returns the root.
GameObject& popup(Engine& e, const std::string& name, GameObject* parent, Vec2 cardSize, GameObject** card);

}  // namespace tw::ui
