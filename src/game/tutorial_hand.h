// The first-level hint for a new player: a hand that drags from the bus along the first cells of the path.
#pragma once
#include <vector>

#include "platform/engine.h"

namespace tw {

// Moves its object along `route` (world points, the bus first) at `speed` cells a second, rests at either end,
// and starts over, until a finger or the mouse goes down anywhere, or the bus it starts from (the object tagged
// "start" when it starts) is gone with the finished level; then it removes its object. No collider: it takes no
// touch.
class TutorialHand : public Component {
 public:
  std::vector<Vec3> route;
  float speed = 2.5f;                // cells a second
  float restSeconds = 0.45f;         // pause at the start and at the end of each pass
  Vec3 tipOffset{0.28f, -0.34f, 0};  // from the fingertip to the picture's centre
  void start() override;
  void update() override;
  // Where the fingertip is after `t` seconds of a pass; passes repeat every cycleSeconds().
  Vec3 tipAt(double t) const;
  double cycleSeconds() const;

 private:
  double clock_ = 0;
  Ref<GameObject> bus_;
};

// The cells the hand walks: the bus and the next ones along the solution, at most `count`.
std::vector<int> tutorialCells(const std::vector<int>& solution, int count = 4);

}  // namespace tw
