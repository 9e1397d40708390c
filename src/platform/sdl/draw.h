// Draws the engine's world and UI into an SDL renderer; shared by the window and offscreen screenshots.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace tw {

class Engine;
class GameObject;
struct Color;

class SceneDrawer {
 public:
  explicit SceneDrawer(SDL_Renderer* renderer);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;
  void draw(const Engine& engine);

 private:
  SDL_Texture* picture(const Engine& engine, const std::string& name, int wantPixels);
  // `wrap` > 0 breaks the text into lines of at most that many pixels.
  SDL_Texture* textTexture(const std::string& fontFile, const std::string& text, int px, bool outline, int wrap,
                           int& w, int& h);
  TTF_Font* font(const std::string& file, int px);
  void drawWorld(const Engine& engine);
  void drawLine(const Engine& engine, const GameObject& o);
  void drawParticles(const Engine& engine, const GameObject& o);
  void drawUI(const Engine& engine);
  void drawCaret(Color c, float x, float y, float height);
  void drawText(const Engine& engine, const GameObject& o, const SDL_FRect& r);
  void fillRoundRect(const SDL_FRect& r, float radius, const Color& c);
  void fillCircle(float cx, float cy, float radius, SDL_Color c);

  SDL_Renderer* renderer_;
  std::map<std::pair<std::string, int>, SDL_Texture*> pictures_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  struct TextKey {
    std::string font, text;
    int px;
    bool outline;
    int wrap;
    auto operator<=>(const TextKey&) const = default;
  };
  struct TextTex {
    SDL_Texture* tex;
    int w, h;
  };
  std::map<TextKey, TextTex> texts_;
  SDL_Texture* lineTarget_ = nullptr;
  int lineTargetW_ = 0, lineTargetH_ = 0;
};

// Opens SDL's image and font support once per process.
void initSdlMedia();

}  // namespace tw
