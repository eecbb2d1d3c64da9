#pragma once
// MainMenuControls: the main menu — loads the stored settings each time it opens, opens the
// exercise screens, opens the two panels one at a time, and quits.

#include "platform/component.h"
#include "platform/node.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace game {

class Panel;
class SettingsPanel;

class MainMenuControls : public platform::Component {
 public:
  // Configured on the main menu.
  platform::Ref<Panel> settings;
  platform::Ref<Panel> shop;
  platform::Ref<platform::Button> shopButton;
  platform::Ref<platform::Button> settingsButton;
  platform::Ref<platform::Node> exitButton;  // the quit control, held to quit; never read by the code
  platform::Template gameControllerTemplate;
  platform::Ref<SettingsPanel> settingsPanel;

  // Exercise buttons: open the screen, then the button cue and the start cue.
  void OnAdditionClicked();
  void OnAdditionThreeClicked();
  void OnSubtractionClicked();
  void OnMultiplicationClicked();
  void OnDivisionClicked();
  void OnComparisonClicked();
  void OnRythmicalClicked();
  // Panel buttons: both panel buttons wait while a panel is open.
  void OnSettingsButtonClicked();
  void OnShopButtonClicked();
  // The button cue, then the game quits (the quit control calls it once it has been held).
  void OnExitButtonClicked();
  // Listeners of the panels' PanelClosed.
  void Settings_PanelClosed();
  void Shop_PanelClosed();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OpenExercise(const char* screen);
  void SetPanelButtonsInteractable(bool on);
  bool _subscribed = false;
};

}  // namespace game
