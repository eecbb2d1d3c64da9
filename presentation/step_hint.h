#pragma once
// StepHint: a caption that tells the child what to do now. A screen gives it one wording a step
// and a way to read which step the exercise is at; every frame it shows that step's wording, in
// the game's language.

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "presentation/localized_text.h"

namespace game {

class StepHint final : public platform::Component {
 public:
  struct Words {
    std::string turkish;
    std::string english;
  };

  // --- set on the screen ---
  std::vector<Words> _steps;         // what to do, step by step
  std::function<int()> _step;        // the step the exercise is at (an index into _steps)
  platform::Ref<LocalizedText> _label;

  // The step whose wording is shown (-1 before the first frame).
  int Shown() const { return _shown; }

 protected:
  void Update() override;

 private:
  int _shown = -1;
};

}  // namespace game
