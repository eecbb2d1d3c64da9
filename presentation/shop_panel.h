#pragma once
// ShopPanel: the icon panel, where the child chooses the picture the tiles count with. Every
// button shows whether its picture is the selected one, following each change of the selection.

#include <map>
#include <vector>

#include "platform/ref.h"
#include "presentation/panel.h"
#include "presentation/shop_button_metadata.h"

namespace game {

class ShopPanel : public Panel {
 public:
  // Configured on the screen: the five picture buttons.
  std::vector<platform::Ref<ShopButtonMetadata>> _buttonMetadata;

  // Marks the button of `index` Selected and every other one Available.
  void ConsistentData_SelectedIconChanged(int index);

  // Handlers of the five picture buttons: the button cue, then the choice is stored.
  void OnStarButtonClicked();
  void OnBananaButtonClicked();
  void OnFlowerButtonClicked();
  void OnFootballButtonClicked();
  void OnAppleButtonClicked();

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Choose(IconKind kind);
  std::map<IconKind, platform::Ref<ShopButtonMetadata>> _buttonCache;
  bool _subscribed = false;
};

}  // namespace game
