/*
 * Connects the menu's buttons to the exercise screens, the two panels and quitting. Start
 * subscribes to the panels' closing, sees to the game controller, loads the stored settings and
 * then sets up the settings panel. Opening either panel disables both panel buttons, and the
 * PanelClosed listeners enable them again.
 */
#include "shell/main_menu_controls.h"

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/panel.h"
#include "presentation/settings_panel.h"
#include "shell/consistent_data.h"
#include "shell/game_controller.h"

namespace game {

void MainMenuControls::Start() {
  platform::Ref<MainMenuControls> self(this);
  // The key pairs this object with the method, and OnDestroy names the same pair to remove the
  // listener. The lambda holds a Ref instead of a bare pointer, so a call that comes after the
  // menu has gone does nothing.
  if (Panel* p = settings.Get())
    p->PanelClosed.Subscribe(platform::ListenerKey::OfMember(this, &MainMenuControls::Settings_PanelClosed), [self] {
      if (MainMenuControls* menu = self.Get()) menu->Settings_PanelClosed();
    });
  if (Panel* p = shop.Get())
    p->PanelClosed.Subscribe(platform::ListenerKey::OfMember(this, &MainMenuControls::Shop_PanelClosed), [self] {
      if (MainMenuControls* menu = self.Get()) menu->Shop_PanelClosed();
    });
  _subscribed = true;

  // A bare controller is made by Instance itself; the template is needed only once the game
  // controller has gone (quitting has begun).
  GameController* controller = GameController::Instance();
  if ((controller == nullptr || !controller->IsAlive()) && gameControllerTemplate)
    platform::Instantiate(gameControllerTemplate, GetNode());

  // Load comes before the panel's Initialize, so the stored values are already in memory when the
  // panel is set up.
  ConsistentData::Load();
  if (SettingsPanel* panel = settingsPanel.Get()) panel->Initialize();
}

// If Start never ran, the flag is still false and there is nothing to unsubscribe.
void MainMenuControls::OnDestroy() {
  if (!_subscribed) return;
  if (Panel* p = settings.Get()) p->PanelClosed.Unsubscribe(this, &MainMenuControls::Settings_PanelClosed);
  if (Panel* p = shop.Get()) p->PanelClosed.Unsubscribe(this, &MainMenuControls::Shop_PanelClosed);
  _subscribed = false;
}

// Nothing after OpenScreen uses a member of this menu, whose screen is being replaced.
void MainMenuControls::OpenExercise(const char* screen) {
  GetWorld().OpenScreen(screen);
  // The audio controller outlives the menu, so both cues go on over the new screen.
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
  AudioController::Play(ZorvikAudio::GamePlayStart, 0.0f);
}

void MainMenuControls::OnAdditionClicked() { OpenExercise("Addition_2"); }
void MainMenuControls::OnAdditionThreeClicked() { OpenExercise("Addition_3"); }
void MainMenuControls::OnSubtractionClicked() { OpenExercise("Subtraction"); }
void MainMenuControls::OnMultiplicationClicked() { OpenExercise("Multiplication"); }
void MainMenuControls::OnDivisionClicked() { OpenExercise("Division"); }
void MainMenuControls::OnComparisonClicked() { OpenExercise("Comparison"); }
void MainMenuControls::OnRythmicalClicked() { OpenExercise("Rythmical"); }

void MainMenuControls::SetPanelButtonsInteractable(bool on) {
  if (platform::Button* b = shopButton.Get()) b->SetInteractable(on);
  if (platform::Button* b = settingsButton.Get()) b->SetInteractable(on);
}

// The buttons are disabled before Show, so a close raised during Show would still leave them
// enabled afterwards.
void MainMenuControls::OnSettingsButtonClicked() {
  SetPanelButtonsInteractable(false);
  if (Panel* p = settings.Get()) p->Show();
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
}

void MainMenuControls::OnShopButtonClicked() {
  SetPanelButtonsInteractable(false);
  if (Panel* p = shop.Get()) p->Show();
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
}

void MainMenuControls::OnExitButtonClicked() {
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
  GetWorld().Quit();
}

void MainMenuControls::Settings_PanelClosed() { SetPanelButtonsInteractable(true); }
void MainMenuControls::Shop_PanelClosed() { SetPanelButtonsInteractable(true); }

}  // namespace game
