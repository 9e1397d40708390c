// Test fixture: the scene drawer on SDL's software renderer over a 1080x1080 surface, as screenshots draw.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/draw.h"

namespace tw::test {

class DrawingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    drawer_ = std::make_unique<SceneDrawer>(renderer_);
  }
  void TearDown() override {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
};

}  // namespace tw::test
