// The two passes over link collections as scene components: the check pass "AutoGenerateLevel" and the
// pair counts "ModifyLevels". Each runs once when its scene starts and writes what it logged on screen.
#pragma once

#include "platform/engine.h"

namespace tw {

class AutoGenerateLevel : public Component {
 public:
  Ref<UIText> ResultText;
  void start() override;
};

class ModifyLevels : public Component {
 public:
  Ref<UIText> ResultText;
  void start() override;
};

}  // namespace tw
