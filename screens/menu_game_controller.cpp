/*
 * Assembles the game controller node in code: the controller with its icons and tutorial hand, an
 * audio child with separate music and sound sources, and a narrator child. GameControllerTemplate
 * wraps this in a callable, so the node comes into being when the template is run under a parent.
 * Components are created before the Refs that connect them.
 */
#include "screens/menu_game_controller.h"

#include "platform/audio.h"
#include "platform/sprite.h"
#include "presentation/audio_controller.h"
#include "presentation/synth.h"
#include "presentation/voice/narrator.h"
#include "screens/templates/templates.h"
#include "shell/game_controller.h"

namespace game {

void ConfigureGameControllerNode(platform::Node& node) {
  GameController& controller = node.AddComponent<GameController>();
  // Indexed by the stored selected icon: 0 star, 1 banana, 2 flower, 3 football, 4 apple.
  for (const char* name : {"icon_star", "icon_banana", "icon_flower", "icon_football", "icon_apple"})
    controller._availableIcons.push_back(platform::FindSprite(name));
  controller._tutorialHand = templates::TutorialHand();

  platform::Node& audioNode = node.CreateChild("AudioController");
  AudioController& audio = audioNode.AddComponent<AudioController>();
  platform::Node& musicNode = audioNode.CreateChild("MusicSource");
  platform::AudioSource& music = musicNode.AddComponent<platform::AudioSource>();
  music.loop = true;
  // The theme sits well under the cues.
  music.SetVolume(0.45f);
  platform::Node& soundNode = audioNode.CreateChild("SoundSource");
  platform::AudioSource& sound = soundNode.AddComponent<platform::AudioSource>();
  sound.SetVolume(0.9f);
  audio._musicSource = platform::Ref<platform::AudioSource>(&music);
  audio._soundSource = platform::Ref<platform::AudioSource>(&sound);
  // Registers each clip under its cue; the controller's two sources are already connected by then.
  for (const auto& [cue, clip] : synth::GameClipsInTheMaking()) audio._audioContent.push_back({cue, clip});

  node.CreateChild("Narrator").AddComponent<Narrator>();
}

platform::Template GameControllerTemplate() {
  // Captures nothing, so it can outlive this call, and each run makes a new node. The explicit
  // reference return type matters: without it the lambda would return a Node by value.
  return [](platform::Node& parent) -> platform::Node& {
    platform::Node& node = parent.CreateChild("GameController");
    ConfigureGameControllerNode(node);
    return node;
  };
}

}  // namespace game
