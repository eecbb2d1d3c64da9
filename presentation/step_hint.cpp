/*
 * Polls the step each frame but rewrites the label only on a change to a valid index.
 */
#include "presentation/step_hint.h"

#include "shell/game_controller.h"

namespace game {

void StepHint::Update() {
  if (!_step || !_label) return;
  const int step = _step();
  if (step == _shown || step < 0 || step >= static_cast<int>(_steps.size())) return;
  _shown = step;
  // Both are stored so the label can follow a later language change.
  _label->_turkishText = _steps[static_cast<size_t>(step)].turkish;
  _label->_englishText = _steps[static_cast<size_t>(step)].english;
  GameController* controller = GameController::Instance();
  _label->SetLocalizedText(controller && controller->IsAlive() ? controller->Language() : Language::EN);
}

}  // namespace game
