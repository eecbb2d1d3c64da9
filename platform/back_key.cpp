#include "platform/back_key.h"

#include "platform/input.h"
#include "platform/world.h"

namespace platform {

void BackKey::Update() {
  if (!GetWorld().Input().KeyWentDown(Key::Escape)) return;
  for (const Ref<Button>& ref : buttons) {
    Button* button = ref.Get();
    if (!button || !button->IsActiveAndEnabled()) continue;
    // A panel still sliding in holds back: the exit behind it must not take the press.
    if (button->Interactable()) button->Press();
    return;
  }
}

}  // namespace platform
