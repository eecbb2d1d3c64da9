#pragma once
// The back key: Escape, a phone's back button and the browser's back arrive as Key::Escape. It
// does what the child's own back button on the screen would do: it presses the first of its
// buttons that is shown (an open panel's close button before the screen's exit), when that one
// can be pressed now.

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace platform {

class BackKey final : public Component {
 public:
  // In order of precedence; a button that is inactive or gone is passed over.
  std::vector<Ref<Button>> buttons;

 protected:
  void Update() override;
};

}  // namespace platform
