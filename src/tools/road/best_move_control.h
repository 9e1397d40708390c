// The level record scan's scene: the 18 road-slide collections scanned when the scene starts.
#pragma once

#include "platform/engine.h"

namespace tw::road {

class GenBestMoveData : public Component {
 public:
  Ref<UIText> message;  // a summary of the scan; the findings are in the log
  void start() override;
};

}  // namespace tw::road
