// Draws the engine's world and UI into an SDL renderer; shared by the window and offscreen screenshots.
// A frame is first recorded as a list of draw commands, then played into the renderer, so a window can
// skip a frame whose list is the same as the one on screen.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/sdl/kept_pictures.h"  // the drawer's pictures are kept and read through these three
#include "platform/sdl/raster.h"
#include "platform/sdl/svg_reading.h"

namespace tw {

class Engine;
class GameObject;
class UIText;
class UITextField;
struct Color;

class SceneDrawer {
 public:
  explicit SceneDrawer(SDL_Renderer* renderer);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;
  // Records and plays the frame.
  void draw(const Engine& engine);
  // Records the frame and plays it only when it differs from the last one played (or `force`); true when
  // it played, and the caller should present.
  bool drawIfChanged(const Engine& engine, bool force = false);
  // Pixels held by cached pictures (rasterised SVGs and loaded images).
  std::size_t picturePixels() const;
  // Pixels of the layer lines are drawn in; none while no line has been drawn for a while.
  std::size_t layerPixels() const { return lineTarget_ ? static_cast<std::size_t>(lineTargetW_) * lineTargetH_ : 0; }
  // Keeps rasterised pictures in this folder too, so a later start need not rasterise them again; empty:
  // none kept. The files are written on threads of their own; the drawer waits for them when it goes.
  void setPictureFolder(const std::string& folder) { pictureFolder_ = folder; }
  // Returns once every picture rasterised so far is in the folder.
  void waitForKeptPictures();
  // Rasterises an SVG file at w x h in place of SDL_image when it can (a browser's own renderer); a null
  // surface leaves the picture to SDL_image.
  using SvgRasteriser = std::function<SDL_Surface*(const std::string& path, int w, int h)>;
  void setSvgRasteriser(SvgRasteriser rasteriser) { svgRasteriser_ = std::move(rasteriser); }
  // Makes an SVG file's texture at w x h straight, its pixels never passing through a surface (a browser's
  // canvas uploaded as it is), before the rasteriser is asked; a null texture leaves the picture to the
  // rasteriser. Its pictures count as having see-through pixels: blending an opaque one gives the same pixels.
  // Not used with a picture folder, which keeps pixels.
  using SvgTextureMaker = std::function<SDL_Texture*(SDL_Renderer* renderer, const std::string& path, int w, int h)>;
  void setSvgTextureMaker(SvgTextureMaker maker) { svgTextureMaker_ = std::move(maker); }
  // True while the picture file at `path` is still on its way (a browser page still decoding it): frames leave
  // it out, as the quick first frame does, until it is there.
  using PictureArriving = std::function<bool(const std::string& path)>;
  void setPictureArriving(PictureArriving arriving) { pictureArriving_ = std::move(arriving); }
  // A window shows its first frame at once: that frame leaves out the pictures that take long to make (SVGs of
  // half a million pixels and more: backgrounds, the title logo), which are set going on threads of their own
  // while it is drawn and shown; the next frame adds them, from the kept pictures when they are there.
  void setQuickFirstFrame(bool quick) { quickFirstFrame_ = quick; }
  // The renderer keeps what it drew from one frame to the next (SDL's software renderer in a window): a frame
  // that differs from the last in a small part is then drawn only there.
  void setPartialRedraw(bool partial) { partialRedraw_ = partial; }
  // The last frame recorded left a picture out for a later frame (a quick first frame, a picture arriving).
  bool leftPicturesOut() const { return leftOut_; }

 private:
  // One step of a frame. Textures are compared by their creation number, never by address.
  struct Command {
    enum class Op : std::uint8_t { Clear, Copy, CopyEx, Geometry, FillRect, BeginLayer, EndLayer };
    Op op = Op::Clear;
    SDL_Texture* tex = nullptr;
    std::uint64_t texId = 0;
    SDL_Color color{};  // draw colour, or the texture's colour and alpha mod
    SDL_Rect src{};     // the part of the texture drawn; empty: all of it
    SDL_FRect dst{};
    float angle = 0;
    int flip = 0;
    bool opaque = false;  // the texture has no see-through pixel
    int firstVertex = 0, vertices = 0, firstIndex = 0, indices = 0;
    bool operator==(const Command& o) const;
  };
  struct Frame {
    int width = 0, height = 0;
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool operator==(const Frame& o) const;
    void clear();
  };
  struct Picture {
    SDL_Texture* tex = nullptr;
    std::uint64_t id = 0;
    int w = 0, h = 0;        // the texture's size
    int reqW = 0, reqH = 0;  // the size asked of the rasteriser
    bool opaque = false;
    long lastUsed = 0;
  };
  struct TextKey {
    std::string font, text;
    int px;
    bool outline;
    int wrap;
    bool operator<(const TextKey& o) const {
      return std::tie(font, text, px, outline, wrap) < std::tie(o.font, o.text, o.px, o.outline, o.wrap);
    }
  };
  struct TextTex {
    SDL_Texture* tex;
    std::uint64_t id;
    int w, h;
    long lastUsed;
  };

  void record(const Engine& engine);
  // Plays the recorded frame; with `clip`, only what falls in it, over what the last frame left there.
  void play(const SDL_Rect* clip = nullptr);
  // Where the recorded frame differs from the one on screen, in whole pixels; nothing when the whole screen
  // is to be drawn again. An empty rectangle: nothing visible changed.
  std::optional<SDL_Rect> changedArea() const;
  // The pixels a command touches on the screen (a layer's commands: the layer's box), a pixel to spare.
  SDL_Rect reach(const Frame& f, const Command& c) const;
  // A plain copy drawn at the texture's own size (or its clipped part's), texel for pixel.
  bool texelForPixel(const Command& c) const;
  bool covers(const Command& c) const;  // an opaque, unturned picture over the whole screen
  void evictUnused();
  Raster rasterise(const std::string& path, int w, int h);
  // The kept picture for path at w x h, else a new rasterisation; safe to run on another thread.
  Raster makeRaster(const std::string& path, int w, int h) const;
  void keepLater(Raster raster);
  void copy(SDL_Texture* tex, std::uint64_t id, const SDL_FRect& dst, SDL_Color mod, bool ex = false, float angle = 0,
            int flip = 0, bool opaque = false);
  void geometry(const SDL_Vertex* v, int nv, const int* idx, int ni);

  const Picture* picture(const Engine& engine, const std::string& name, float wantW, float wantH);
  // `wrap` > 0 breaks the text into lines of at most that many pixels.
  const TextTex* textTexture(const std::string& fontFile, const std::string& text, int px, bool outline, int wrap);
  // The face of a font file set to px: each file is opened once and serves every size, since reading a face is
  // the dear part. Setting another size forgets the glyphs it has drawn, so what a frame asks of a font every
  // time (the size of a text, the line height) is kept: a frame that shows the same texts asks the face nothing.
  TTF_Font* font(const std::string& file, int px);
  // The size TTF_SizeUTF8 gives `text` at px, or nothing when the font cannot be opened.
  std::optional<std::pair<int, int>> textSize(const std::string& file, int px, const std::string& text);
  const std::pair<int, int>* keptTextSize(const std::string& file, int px, const std::string& text) const;
  void keepTextSize(const std::string& file, int px, const std::string& text, std::pair<int, int> size);
  std::optional<int> lineSkip(const std::string& file, int px);
  void drawWorld(const Engine& engine);
  void drawLine(const Engine& engine, const GameObject& o);
  void drawParticles(const Engine& engine, const GameObject& o);
  void drawUI(const Engine& engine);
  void drawCaret(Color c, float x, float y, float height);
  void drawFieldText(const Engine& engine, const UIText& text, const UITextField& field, const SDL_FRect& r);
  void drawText(const Engine& engine, const GameObject& o, const SDL_FRect& r);
  void fillRoundRect(const SDL_FRect& r, float radius, const Color& c);
  void fillRect(const SDL_FRect& r, SDL_Color c);
  void fillCircle(float cx, float cy, float radius, SDL_Color c);

  SDL_Renderer* renderer_;
  std::string pictureFolder_;
  SvgRasteriser svgRasteriser_;
  PictureArriving pictureArriving_;
  SvgTextureMaker svgTextureMaker_;
  bool quickFirstFrame_ = false;
  bool partialRedraw_ = false;
  bool leftOut_ = false;
  long frame_ = 0;  // frames recorded, for dropping what has not been drawn for a while
  std::uint64_t nextId_ = 1;
  std::map<std::string, std::optional<std::pair<float, float>>> svgSizes_;
  std::map<std::string, std::vector<Picture>> pictures_;  // by file, each rasterised size once
  struct Face {
    std::string bytes;  // the file, which the face reads from as long as it is open
    TTF_Font* font = nullptr;
    int px = 0;  // the size it is set to
  };
  std::map<std::string, Face> faces_;  // by file
  std::map<std::tuple<std::string, int, std::string>, std::pair<int, int>> textSizes_;
  std::map<std::pair<std::string, int>, int> lineSkips_;
  std::map<TextKey, TextTex> texts_;
  Frame recorded_, shown_;
  SDL_Texture* lineTarget_ = nullptr;
  int lineTargetW_ = 0, lineTargetH_ = 0;
  long lineTargetUsed_ = 0;                             // the last frame that drew a line
  std::vector<std::thread> writers_;                    // kept pictures being written
  std::map<std::string, std::future<Raster>> started_;  // large pictures a quick first frame set going, by path|WxH
};

// Opens SDL's image and font support once per process.
void initSdlMedia();

}  // namespace tw
