// Shipped resources: every picture and sound the scenes name exists, and the font covers every text.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "ads/ad_control.h"
#include "game/game_control.h"
#include "menus/start_control.h"
#include "tools/link/link_editor_control.h"
#include "tools/road/board_control.h"
#include "harness.h"
#include "platform/resources.h"
#include "ui/backdrop.h"
#include "rules/wording.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

Resources shipped() {
  Resources r;
  r.addFolder(shippedResourceFolder());
  return r;
}

// Decodes UTF-8 into code points.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// The pictures an object shows or can switch to by itself: sprites, images, both faces of a toggle, the
// backdrop's two shapes, and the spark every particle is drawn with.
void addPictures(const GameObject& o, const std::string& shownBy, std::map<std::string, std::string>& where) {
  auto add = [&](const std::string& name) {
    if (!name.empty()) where.emplace(name, shownBy + " " + o.name);
  };
  for (const auto& c : o.components()) {
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) add(s->sprite);
    if (auto* i = dynamic_cast<const UIImage*>(c.get())) add(i->sprite);
    if (auto* t = dynamic_cast<const UIToggle*>(c.get())) add(t->onSprite), add(t->offSprite);
    if (auto* b = dynamic_cast<const Backdrop*>(c.get())) add(b->tallSprite), add(b->wideSprite);
    if (dynamic_cast<const ParticleRenderer*>(c.get())) add("Spark");
  }
}

// The templates a screen's controller builds its objects from, and the picture names it puts on them.
struct ControllerFaces {
  std::vector<const Prefab*> templates;
  std::vector<std::string> pictures;
};

ControllerFaces facesOf(const Component& c) {
  ControllerFaces f;
  auto addAll = [&f](const auto& prefabs) {
    for (const Prefab& p : prefabs) f.templates.push_back(&p);
  };
  auto addValues = [&f](const std::map<char, Prefab>& prefabs) {
    for (const auto& [code, p] : prefabs) f.templates.push_back(&p);
  };
  if (auto* g = dynamic_cast<const GameControl*>(&c)) {
    addAll(g->Component_Start);
    addAll(g->Anim);
    f.templates.insert(f.templates.end(), {&g->Component_Dot, &g->Line, &g->Firework, &g->TutorialHand});
    f.pictures.assign(g->blankDotImage.begin(), g->blankDotImage.end());
  }
  if (auto* s = dynamic_cast<const StartControl*>(&c))
    f.pictures = {s->LockBackground,         s->PracticeBackground, s->EntranceBackground,   s->EasyBackground,
                  s->MediumBackground,       s->HardBackground,     s->ExtremeBackground,    s->PracticeDoneBackground,
                  s->EntranceDoneBackground, s->EasyDoneBackground, s->MediumDoneBackground, s->HardDoneBackground,
                  s->ExtremeDoneBackground};
  if (auto* l = dynamic_cast<const LinkScreen*>(&c)) {
    addAll(l->Dots);
    addAll(l->Links);
    f.templates.push_back(&l->Square);
  }
  if (auto* r = dynamic_cast<const Create*>(&c)) addValues(r->Slides);
  if (auto* r = dynamic_cast<const road::RoadBoardControl*>(&c)) {
    addValues(r->Component_);
    addValues(r->Hint_);
    f.templates.push_back(&r->Square);
  }
  return f;
}

// Everything the live objects of the harness's scene show, and what its controllers' templates would show.
void addScenePictures(test::EngineHarness& h, std::map<std::string, std::string>& where) {
  Engine& e = *h.engine;
  const std::string scene = e.sceneName();
  std::vector<const Prefab*> templates;
  for (GameObject* o : e.liveObjects()) {
    addPictures(*o, scene + ":", where);
    for (const auto& c : o->components()) {
      ControllerFaces f = facesOf(*c);
      for (const std::string& name : f.pictures) where.emplace(name, scene + ": " + o->name + "'s faces");
      templates.insert(templates.end(), f.templates.begin(), f.templates.end());
    }
  }
  // Every object that is live now and was not before came from a template.
  const std::vector<GameObject*> before = e.liveObjects();
  for (const Prefab* make : templates)
    if (*make) (*make)(e);
  for (GameObject* o : e.liveObjects())
    if (std::find(before.begin(), before.end(), o) == before.end()) {
      addPictures(*o, scene + " template", where);
      e.destroy(o);
    }
  h.frames(1);
}

TEST(ShippedResources, EveryPictureTheScenesShowExists) {
  std::map<std::string, std::string> where;  // picture name -> the first scene and object showing it
  // The start screen opens its pack and level panels, and the adverts show on them.
  const std::pair<const char*, const char*> opens[] = {{"ShowSelectPackUI", ""}, {"GoToSelectLevel", "1"}};
  for (const auto& [width, height] : {std::pair{540, 1080}, std::pair{1920, 1080}}) {
    std::vector<std::string> scenes;
    {
      test::EngineHarness probe(width, height);
      scenes = probe.engine->sceneNames();
    }
    for (const std::string& scene : scenes) {
      SCOPED_TRACE(scene);
      test::EngineHarness h(width, height, "sim");
      h.open(scene);
      h.frames(2);
      addScenePictures(h, where);
      for (const auto& [operation, arg] : opens)
        if (h.engine->hasOperation(operation)) {
          h.engine->callOperation(operation, arg);
          h.frames(90);
          addScenePictures(h, where);
        }
      // The two full-screen adverts, each over the scene once it has loaded.
      for (auto show : {&AdControl::showVantorAd, &AdControl::showRewardedVideo}) {
        h.frames(120);
        ((*AdControl::control).*show)();
        h.frames(1);
        addScenePictures(h, where);
      }
    }
  }
  Resources r = shipped();
  for (const auto& [name, shownBy] : where)
    EXPECT_FALSE(r.picturePath(name).empty()) << "no picture " << name << ", shown by " << shownBy;
  // The walk reaches templates, a controller's faces, the wide backdrop, particles and the adverts.
  for (const char* name : {"Bus7", "Child20", "LinkDotP", "road_hint_start_U", "ExtremeDoneBackground",
                           "BoardBackgroundWide", "Spark", "AdVideo"})
    EXPECT_TRUE(where.count(name)) << name << " was not reached";
}

// Raw paths, records and levels are text resources: a byte-order mark before the first line is not part of it.
TEST(TextResources, AByteOrderMarkAtTheStartIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::pair<std::string, std::string> cases[] = {
      {mark + "Level 1\nAB\n", "Level 1\nAB\n"},
      {mark, ""},
      {"Level 1\n" + mark + "AB\n", "Level 1\n" + mark + "AB\n"},  // only at the start
      {"\xEF\xBB"
       "Level 1\n",
       "\xEF\xBB"
       "Level 1\n"},  // not a whole mark
  };
  for (const auto& [stored, read] : cases) {
    test::TempDir d;
    test::writeText(d.file("Sample.txt"), stored);
    Resources r;
    r.addFolder(d.path());
    EXPECT_EQ(r.text("Sample"), read) << stored;
  }
}

// A folder's walk goes into the folders that only hold resources, however deep, and into nothing named as a
// resource or reached through a link: those are entries of their own, named as the folder's problem. Unchecked,
// the same index.
TEST(FolderResources, TheWalkGoesIntoPlainFoldersOnly) {
  const auto put = [](const std::string& file, const char* text) {
    fs::create_directories(fs::path(file).parent_path());
    test::writeText(file, text);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& res)> make;
    const char* problem;  // after "resource RES/", or "" for none
  };
  const Case cases[] = {
      {"plain folders", [](const std::string&) {}, ""},
      {"a folder named as a resource", [&](const std::string& res) { put(res + "/Levels.txt/Hidden.txt", "inside"); },
       "Levels.txt is a folder"},
      {"a link to a folder",
       [](const std::string& res) { fs::create_directory_symlink(res + "/art", res + "/Linked"); },
       "Linked is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir d;
    const std::string res = d.path() + "/res";
    put(res + "/Top.txt", "top");
    put(res + "/art/ui/deep/Deep.txt", "deep");
    c.make(res);
    Resources r;
    EXPECT_EQ(r.addFolder(res), *c.problem ? "resource " + res + "/" + c.problem : "");
    EXPECT_EQ(r.text("Top"), "top");
    EXPECT_EQ(r.text("Deep"), "deep");
    EXPECT_EQ(r.text("Hidden"), std::nullopt);
    Resources unchecked;
    unchecked.addFolderUnchecked(res);
    for (const char* name : {"Top", "Deep", "Hidden"}) EXPECT_EQ(unchecked.text(name), r.text(name)) << name;
  }
}

TEST(ShippedResources, EveryLanguageHasItsTwoPictures) {
  Resources r = shipped();
  for (int l = 0; l < kLanguageCount; ++l)
    for (int row : {14, 28}) {
      std::string name = wording(static_cast<Language>(l), row);
      EXPECT_FALSE(r.picturePath(name).empty()) << name;
    }
}

TEST(ShippedResources, EverySoundExists) {
  Resources r = shipped();
  for (const char* s : {"LevelComplete", "Click", "PuzzleMove", "EnterLevel"})
    EXPECT_FALSE(r.soundPath(s).empty()) << s;
}

TEST(ShippedResources, TheFontDrawsEveryCharacterOfEveryText) {
  Resources r = shipped();
  std::string file = r.fontPath("TrottawaySans.otf");
  ASSERT_FALSE(file.empty());
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* f = TTF_OpenFont(file.c_str(), 24);
  ASSERT_NE(f, nullptr);
  std::string missing;
  for (char32_t cp : codePoints(wordingAllCharacters()))
    if (cp >= 0x20 && !TTF_GlyphIsProvided32(f, cp)) missing += " U+" + std::to_string(cp);
  EXPECT_TRUE(missing.empty()) << missing;
  TTF_CloseFont(f);
}

// Each language is drawn with its own face of the font family, and that face holds every character of its texts.
TEST(ShippedResources, EachLanguageIsDrawnWithItsOwnFace) {
  struct Case {
    const char* locale;
    const char* family;  // the face's family name as the font file gives it
  };
  const Case cases[] = {{"ja", "Noto Sans CJK JP"},    {"ko", "Noto Sans CJK KR"}, {"zh_TW", "Noto Sans CJK TC"},
                        {"zh_CN", "Noto Sans CJK SC"}, {"en", "Noto Sans CJK SC"}, {"ru", "Noto Sans CJK SC"},
                        {"fr", "Noto Sans CJK SC"}};
  Resources r = shipped();
  ASSERT_EQ(TTF_Init(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Language language = languageFromLocale(c.locale);
    const std::string file = r.fontPath(std::string(fontFileFor(language)));
    ASSERT_FALSE(file.empty()) << fontFileFor(language);
    TTF_Font* f = TTF_OpenFont(file.c_str(), 24);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(TTF_FontFaceFamilyName(f)), c.family);
    std::string missing;
    for (char32_t cp : codePoints(wordingCharacters(language)))
      if (cp >= 0x20 && !TTF_GlyphIsProvided32(f, cp)) missing += " U+" + std::to_string(cp);
    EXPECT_TRUE(missing.empty()) << missing;
    TTF_CloseFont(f);
  }
}

}  // namespace
}  // namespace tw
