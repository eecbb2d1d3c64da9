// The main menu: the curved title, the owl that tilts its head and blinks, seven big exercise
// cards, the settings and picture buttons, the exit button, and the two panels.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphic.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/curved_text.h"
#include "presentation/head_animator.h"
#include "presentation/localized_text.h"
#include "presentation/settings_panel.h"
#include "presentation/shop_button_metadata.h"
#include "presentation/shop_panel.h"
#include "presentation/voice/narrator.h"
#include "screens/menu_game_controller.h"
#include "screens/menu_layout.h"
#include "screens/quit_control.h"
#include "screens/screen_builders.h"
#include "screens/switch_look.h"
#include "screens/theme.h"
#include "screens/ui_kit.h"
#include "shell/game_controller.h"
#include "shell/main_menu_controls.h"
#include "widgets/slide_in.h"

namespace game {

namespace {

using platform::Button;
using platform::Color;
using platform::Image;
using platform::Node;
using platform::Ref;
using platform::Text;
using platform::TextAlign;
using platform::Vec2;
using ui::Place;

constexpr Color kTitleColor = Color::Hex(0xE76F51);
// Laid over the whole screen behind an open panel's box at 45% opacity, so the menu stays visible
// but faded.
constexpr Color kDim = Color(0.17f, 0.12f, 0.08f, 0.45f);

// What the labels show before their first frame: the language already decided, if any.
Language LanguageInForce(platform::World& world) {
  // On a first launch there may be no controller yet, and the labels then start in English. That
  // choice isn't final: MakeLocalizedLabel stores both wordings beside the text.
  if (GameController* controller = world.FindFirst<GameController>(true)) return controller->Language();
  return Language::EN;
}

struct Wording {
  const char* tr;
  const char* en;
};

// Writes the wording for `lang` at once, so the label has text before any component runs, then
// attaches a LocalizedText with both wordings and a reference to the same Text. Any language other
// than Turkish takes the English wording.
Text& MakeLocalizedLabel(Node& parent, std::string name, const Place& place, Wording words, Language lang,
                         float fontSize, Color color, TextAlign align = TextAlign::MiddleCenter) {
  Text& text = ui::MakeLabel(parent, std::move(name), place, lang == Language::TR ? words.tr : words.en, fontSize,
                             color, align);
  LocalizedText& localized = text.GetNode().AddComponent<LocalizedText>();
  localized._turkishText = words.tr;
  localized._englishText = words.en;
  localized._localizedText = Ref<Text>(&text);
  return text;
}

// For boxes, cards and pills drawn at sizes other than their sprite's: slicing keeps the corners
// and borders undistorted. It leaves the image's touch setting alone, so a caller placing one over
// a button must turn its raycast target off.
Image& MakeSliced(Node& parent, std::string name, const Place& place, const char* sprite,
                  Color color = Color::White()) {
  Image& image = ui::MakeImage(parent, std::move(name), place, sprite, color);
  image.SetType(platform::ImageType::Sliced);
  return image;
}

// A picture that takes no touches, so a press on it reaches the button beneath. The sprite keeps
// its proportions, which makes the given rectangle a limit and not the exact drawn size.
Image& MakeDecoration(Node& parent, std::string name, const Place& place, const char* sprite) {
  Image& image = ui::MakeImage(parent, std::move(name), place, sprite);
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  return image;
}

Button& MakeRoundButton(Node& parent, std::string name, const Place& place, const char* sprite,
                        std::function<void()> onClick) {
  Button& button = ui::MakeButton(parent, std::move(name), place, sprite);
  button.AddListener(std::move(onClick));
  return button;
}

// --- the exercise cards ---

struct ExerciseCard {
  const char* node;
  const char* picture;
  Wording name;
  Color tint;
  // A pointer to a member function, so the table can be constexpr and built before any menu
  // exists. BuildExerciseCards binds it to the live controls.
  void (MainMenuControls::*handler)();
};

// The order is the layout: the first four entries fill the upper row and the last three the lower
// one. Adding a card means changing the array size here as well as the loop bound and the row
// split in BuildExerciseCards.
constexpr ExerciseCard kCards[7] = {
    {"AdditionTwoButton", "menu_ex_add2", {"İki Sayı Toplama", "Add Two Numbers"}, Color::Hex(0xFFE1DC),
     &MainMenuControls::OnAdditionClicked},
    {"AdditionThreeButton", "menu_ex_add3", {"Üç Sayı Toplama", "Add Three Numbers"}, Color::Hex(0xFFEBCB),
     &MainMenuControls::OnAdditionThreeClicked},
    {"SubtractionButton", "menu_ex_sub", {"Çıkarma", "Subtraction"}, Color::Hex(0xFFF4C2),
     &MainMenuControls::OnSubtractionClicked},
    {"MultiplicationButton", "menu_ex_mul", {"Çarpma", "Multiplication"}, Color::Hex(0xDCEBFF),
     &MainMenuControls::OnMultiplicationClicked},
    {"DivisionButton", "menu_ex_div", {"Bölme", "Division"}, Color::Hex(0xEDE2FF),
     &MainMenuControls::OnDivisionClicked},
    {"ComparisonButton", "menu_ex_cmp", {"Karşılaştırma", "Comparison"}, Color::Hex(0xDDF3D2),
     &MainMenuControls::OnComparisonClicked},
    {"RythmicalButton", "menu_ex_rhythm", {"Ritmik Sayma", "Skip Counting"}, Color::Hex(0xD3F1EE),
     &MainMenuControls::OnRythmicalClicked},
};

constexpr Vec2 kCardSize{320.0f, 310.0f};
constexpr float kCardGap = 34.0f;

// Builds one card per table entry: a tinted background that is also the button, then a picture and
// a label as its children. Two listeners go on each button, one speaking the name and one calling
// the card's handler on `controls`.
Node& BuildExerciseCards(Node& root, MainMenuControls& controls, Language lang) {
  // Four cards above, three below, to the right of the owl.
  Node& grid = ui::MakeRect(root, "ExerciseCards", Place::At({0.5f, 0.5f}, {195.0f, -62.0f},
                                                              {4 * kCardSize.x + 3 * kCardGap, 2 * kCardSize.y + kCardGap}));
  Ref<MainMenuControls> menu(&controls);
  std::string sample;  // every label, one a line
  // The std::string wrapper is needed because both names are plain character pointers, which can't
  // be joined to "\n" with +.
  for (const ExerciseCard& card : kCards) sample += std::string(lang == Language::TR ? card.name.tr : card.name.en) + "\n";
  for (int i = 0; i < 7; ++i) {
    const ExerciseCard& card = kCards[i];
    const bool top = i < 4;
    const int column = top ? i : i - 4;
    const int inRow = top ? 4 : 3;
    // Centres each row on the grid by itself. With a step of 320 + 34 = 354, the four upper cards
    // sit at -531, -177, 177 and 531, and the three lower ones at -354, 0 and 354, so the lower
    // cards fall midway between the upper ones.
    const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * (kCardSize.x + kCardGap);
    // Half a step of 310 + 34 = 344 puts the rows at +172 and -172, which leaves the 34 unit gap
    // between them.
    const float y = top ? (kCardSize.y + kCardGap) * 0.5f : -(kCardSize.y + kCardGap) * 0.5f;
    Image& bg = MakeSliced(grid, card.node, Place::At({0.5f, 0.5f}, {x, y}, kCardSize), "button_bg", card.tint);
    Button& button = bg.GetNode().AddComponent<Button>();
    // The button is added by hand to an existing image here, not through ui::MakeButton, so its
    // target graphic has to be set explicitly.
    button.targetGraphic = &bg;
    MakeDecoration(bg.GetNode(), "Picture", Place::At({0.5f, 1.0f}, {0.0f, -26.0f}, {240.0f, 186.0f}, {0.5f, 1.0f}),
                   card.picture);
    Text& label = MakeLocalizedLabel(bg.GetNode(), "Label", Place::At({0.5f, 0.0f}, {0.0f, 24.0f}, {300.0f, 84.0f}, {0.5f, 0.0f}),
                                     card.name, lang, 40.0f, theme::kInk);
    label.SetBold(true);
    label.SetShrinkToFit(true);
    // Every card's label fits the widest of them all, so that the seven are drawn at one size.
    label.SetFitSample(sample);
    // The name as the label reads it, before the screen opens: its instruction follows.
    button.AddListener([name = Ref<Text>(&label)] {
      // The text is read at the press, not copied while building, so a label that has since
      // changed language is spoken as it now stands. The reference is checked first because the
      // closure doesn't keep the label alive.
      if (name) Narrator::SayCardName(name->GetText());
    });
    auto handler = card.handler;
    button.AddListener([menu, handler] {
      // Both the handler pointer and the Ref are captured by value. If the controls are gone,
      // Get() yields null and the press does nothing.
      if (MainMenuControls* m = menu.Get()) (m->*handler)();
    });
  }
  return grid;
}

// --- the owl ---

void BuildMascot(Node& root) {
  // Anchored to the bottom left corner with its pivot at the middle of its lower edge, so 225 is
  // the owl's centre line: it spans 35 to 415 from the left edge and stands 36 above the bottom.
  Node& mascot = ui::MakeRect(root, "Mascot", Place::At({0.0f, 0.0f}, {225.0f, 36.0f}, {380.0f, 540.0f}, {0.5f, 0.0f}));
  MakeDecoration(mascot, "Body", Place::At({0.5f, 0.0f}, {0.0f, 0.0f}, {360.0f, 300.0f}, {0.5f, 0.0f}), "mascot_body");
  // The head turns about its neck, low in its rectangle.
  Node& head = ui::MakeRect(mascot, "MascotHead", Place::At({0.5f, 0.0f}, {0.0f, 252.0f}, {340.0f, 260.0f}, {0.5f, 0.08f}));
  MakeDecoration(head, "HeadPicture", Place::Fill(), "mascot_head");
  // The anchors are fractions of the 340 by 260 head rectangle, written as positions within it.
  // The eyes at 110 and 230 lie 60 to either side of its middle, 170. As children of the head, the
  // lids turn with it.
  Image& left = MakeDecoration(head, "MascotLeftEyelid", Place::At({110.0f / 340.0f, 120.0f / 260.0f}, {}, {110.0f, 110.0f}),
                               "mascot_eyelid_left");
  Image& right = MakeDecoration(head, "MascotRightEyelid", Place::At({230.0f / 340.0f, 120.0f / 260.0f}, {}, {110.0f, 110.0f}),
                                "mascot_eyelid_right");
  // The eyes start open. A lid covers its eye while its node is active, which is why the animator
  // below is given the nodes and not the images.
  left.GetNode().SetActive(false);
  right.GetNode().SetActive(false);

  HeadAnimator& animator = mascot.AddComponent<HeadAnimator>();
  animator.tiltEase = platform::Ease::InOutSine;
  animator.head = Ref<Node>(&head);
  animator._leftEyelid = Ref<Node>(&left.GetNode());
  animator._rightEyelid = Ref<Node>(&right.GetNode());
}

// --- the title, bent in a gentle arch ---

Node& BuildTitle(Node& root, Language lang) {
  constexpr float kWidth = 1000.0f;
  constexpr float kRise = 28.0f;
  Text& title = MakeLocalizedLabel(root, "Title", Place::At({0.5f, 1.0f}, {195.0f, -104.0f}, {kWidth, 150.0f}),
                                   {"Sayı Yolu", "Number Path"}, lang, 112.0f, kTitleColor);
  title.SetBold(true);
  CurvedText& curve = title.GetNode().AddComponent<CurvedText>();
  // A parabola through the ends and the raised middle: slopes ±4·rise/width at the ends.
  const float slope = 4.0f * kRise / kWidth;
  curve.curveForText = platform::AnimationCurve({{0.0f, 0.0f, slope, slope},
                                                 {kWidth * 0.5f, kRise, 0.0f, 0.0f},
                                                 {kWidth, 0.0f, -slope, -slope}});
  curve.curveMultiplier = 1.0f;
  return title.GetNode();
}

// --- the settings panel ---

struct SwitchParts {
  // Raw pointers meant just for the trip from BuildSwitchRow to BuildSettingsPanel, which turns
  // them into Refs before storing them in the panel.
  Button* button;
  platform::Slider* slider;
};

// One row of the settings panel: what it is called and what it shows.
struct SwitchRow {
  const char* rowName;
  const char* switchName;
  const char* icon;
  Wording words;
};

// Sets both the spacing of the rows and the height of the settings box, so changing it resizes the
// two together.
constexpr float kSwitchRowPitch = 175.0f;
constexpr float kSwitchWidth = 240.0f;
constexpr float kSwitchHeight = 120.0f;
// The knob's centre runs from one rounded end to the other.
constexpr float kKnobTravel = kSwitchWidth - kSwitchHeight;

// Puts Button, Slider and SwitchLook on the one track node. The fill and the knob take no touches,
// so a press anywhere on the switch lands on the track. `y` is measured from the top of the box,
// negative downwards.
SwitchParts BuildSwitchRow(Node& box, const SwitchRow& entry, float y, Language lang) {
  Node& row = ui::MakeRect(box, entry.rowName, Place::At({0.5f, 1.0f}, {0.0f, y}, {820.0f, 150.0f}));
  MakeDecoration(row, "Icon", Place::At({0.0f, 0.5f}, {65.0f, 0.0f}, {120.0f, 120.0f}), entry.icon);
  Text& label = MakeLocalizedLabel(row, "Label", Place::At({0.0f, 0.5f}, {150.0f, 0.0f}, {400.0f, 100.0f}, {0.0f, 0.5f}),
                                   entry.words, lang, 52.0f, theme::kInk, TextAlign::MiddleLeft);
  label.SetShrinkToFit(true);

  Image& track = MakeSliced(row, entry.switchName, Place::At({1.0f, 0.5f}, {-130.0f, 0.0f}, {kSwitchWidth, kSwitchHeight}),
                            "switch_track");
  Button& button = track.GetNode().AddComponent<Button>();
  button.targetGraphic = &track;
  Place fillPlace;
  // Stretched over the track's height but tied to its left edge at both anchors, with the pivot on
  // that edge too, so a change of width extends the fill to the right and leaves its left end in
  // place.
  fillPlace.anchorMin = {0.0f, 0.0f};
  fillPlace.anchorMax = {0.0f, 1.0f};
  fillPlace.pivot = {0.0f, 0.5f};
  // Added before the slider and the fill exist; its references are filled in at the end of this
  // function, once both have been made.
  SwitchLook& look = track.GetNode().AddComponent<SwitchLook>();
  Image& fill = MakeSliced(track.GetNode(), "Fill", fillPlace, "switch_fill");
  fill.SetRaycastTarget(false);
  // Inset by half the track's height, 60, at both ends, which leaves 240 - 120 = 120 for the
  // knob's anchor to cross. That equals kKnobTravel, so the knob and the look agree on the
  // distance.
  Node& handleArea = ui::MakeRect(track.GetNode(), "HandleArea",
                                  Place::Fill(kSwitchHeight * 0.5f, 0.0f, kSwitchHeight * 0.5f, 0.0f));
  Image& knob = ui::MakeImage(handleArea, "Knob", Place::At({0.0f, 0.5f}, {}, {112.0f, 112.0f}), "switch_knob");
  knob.SetRaycastTarget(false);
  platform::Slider& slider = track.GetNode().AddComponent<platform::Slider>();
  slider.handleRect = &knob.GetNode();
  look.slider = Ref<platform::Slider>(&slider);
  look.fill = Ref<Image>(&fill);
  look.knobTravel = kKnobTravel;
  return {&button, &slider};
}

// Whenever the panel is shown, its box slides up into place from below the screen.
void SlideBoxIn(Panel& panel, Node& box) {
  SlideIn& slide = box.AddComponent<SlideIn>();
  slide.offset = {0.0f, -1100.0f};
  slide.duration = 0.45f;
  slide.easing = platform::Ease::OutCubic;
  panel.slideIn = [ref = Ref<SlideIn>(&slide)] {
    if (SlideIn* s = ref.Get()) s->Slide();
  };
}

// The box of a panel, kept on screen and clear of the corner buttons, in the panel's content,
// which slides in.
Image& MakePanelBox(Panel& panel, Node& panelNode, Vec2 size) {
  Node& content = ui::MakeRect(panelNode, "Content", Place::Fill());
  SlideBoxIn(panel, content);
  Image& box = MakeSliced(content, "Box", Place::At({0.5f, 0.5f}, {}, size), "panel_bg");
  box.GetNode().AddComponent<PanelFit>();
  return box;
}

// Builds the dimmed backdrop, the box with its title and close button, and one row per switch,
// then wires the sliders and buttons into the panel. The node is switched off last, so the panel
// begins hidden but fully connected.
SettingsPanel& BuildSettingsPanel(Node& root, Language lang) {
  Image& dim = ui::MakeImage(root, "SettingsPanel", Place::Fill(), "", kDim);
  Node& panelNode = dim.GetNode();
  SettingsPanel& panel = panelNode.AddComponent<SettingsPanel>();
  Ref<SettingsPanel> ref(&panel);

  // The order matters beyond the screen: the switches are picked out below by index, as sound,
  // music and voice. The box height follows the number of rows, but a new row also needs its own
  // wiring.
  const SwitchRow rows[] = {
      {"SoundRow", "SoundSwitch", "menu_icon_sound", {"Ses Efektleri", "Sound Effects"}},
      {"MusicRow", "MusicSwitch", "menu_icon_music", {"Müzik", "Music"}},
      {"VoiceRow", "VoiceSwitch", "menu_icon_voice", {"Sesli Anlatım", "Voice"}},
  };
  constexpr float kTopRoom = 230.0f;  // the title and the close button
  constexpr float kBottomRoom = 65.0f;
  // With three rows this is 230 + 65 + 175 * 3 = 820.
  const float height = kTopRoom + kBottomRoom + kSwitchRowPitch * static_cast<float>(std::size(rows));
  Image& box = MakePanelBox(panel, panelNode, {980.0f, height});

  Text& title = MakeLocalizedLabel(box.GetNode(), "Title", Place::At({0.5f, 1.0f}, {0.0f, -92.0f}, {640.0f, 110.0f}),
                                   {"Ayarlar", "Settings"}, lang, 66.0f, theme::kInk);
  title.SetBold(true);
  Button& close = MakeRoundButton(box.GetNode(), "SettingsCloseButton", Place::At({1.0f, 1.0f}, {-84.0f, -84.0f}, {130.0f, 130.0f}),
                                  "button_close", [ref] {
                                    if (SettingsPanel* p = ref.Get()) p->Hide();
                                  });
  panel.exitButton = Ref<Button>(&close);
  // Lets the back keys press this close button. The picture panel's button is registered in the
  // same way.
  root.GetWorld().AddBackControl(close.GetNode());

  std::vector<SwitchParts> switches;
  for (size_t i = 0; i < std::size(rows); ++i) {
    // Takes the middle of the row's slot below the title area, then lifts it by 20. The three rows
    // come out at -297.5, -472.5 and -647.5.
    const float y = -kTopRoom - kSwitchRowPitch * (static_cast<float>(i) + 0.5f) + 20.0f;
    switches.push_back(BuildSwitchRow(box.GetNode(), rows[i], y, lang));
  }
  // These references point into the vector, so they are taken after the last push_back; a later
  // one could move the elements and leave them dangling.
  const SwitchParts& sound = switches[0];
  const SwitchParts& music = switches[1];
  const SwitchParts& voice = switches[2];
  panel._soundSlider = Ref<platform::Slider>(sound.slider);
  panel._musicSlider = Ref<platform::Slider>(music.slider);
  panel._soundButton = Ref<Button>(sound.button);
  panel._musicButton = Ref<Button>(music.button);
  panel._voiceSlider = Ref<platform::Slider>(voice.slider);
  panel._voiceButton = Ref<Button>(voice.button);
  panel._toggleEaseMethod = platform::Ease::OutCubic;
  panel._toggleSpeed = 0.25f;
  sound.button->AddListener([ref] {
    if (SettingsPanel* p = ref.Get()) p->OnSoundToggled();
  });
  music.button->AddListener([ref] {
    if (SettingsPanel* p = ref.Get()) p->OnMusicToggled();
  });
  voice.button->AddListener([ref] {
    if (SettingsPanel* p = ref.Get()) p->OnVoiceToggled();
  });

  panelNode.SetActive(false);
  return panel;
}

// --- the picture panel ---

struct PictureCard {
  const char* node;
  const char* picture;
  IconKind kind;
  void (ShopPanel::*handler)();
};

// Listed from left to right, and in the same order as the icon sprites in
// ConfigureGameControllerNode. The loop below and its centring count on five entries.
constexpr PictureCard kPictures[5] = {
    {"StarButton", "icon_star", IconKind::Star, &ShopPanel::OnStarButtonClicked},
    {"BananaButton", "icon_banana", IconKind::Banana, &ShopPanel::OnBananaButtonClicked},
    {"FlowerButton", "icon_flower", IconKind::Flower, &ShopPanel::OnFlowerButtonClicked},
    {"FootballButton", "icon_football", IconKind::Football, &ShopPanel::OnFootballButtonClicked},
    {"AppleButton", "icon_apple", IconKind::Apple, &ShopPanel::OnAppleButtonClicked},
};

// Built like the settings panel, with five picture cards in place of the switches. A card carries
// both of its looks, chosen and available, and a ShopButtonMetadata through which the panel can
// reach them.
ShopPanel& BuildShopPanel(Node& root, Language lang) {
  Image& dim = ui::MakeImage(root, "ShopPanel", Place::Fill(), "", kDim);
  Node& panelNode = dim.GetNode();
  ShopPanel& panel = panelNode.AddComponent<ShopPanel>();
  Ref<ShopPanel> ref(&panel);

  Image& box = MakePanelBox(panel, panelNode, {1560.0f, 700.0f});

  Text& title = MakeLocalizedLabel(box.GetNode(), "Title", Place::At({0.5f, 1.0f}, {0.0f, -92.0f}, {700.0f, 110.0f}),
                                   {"Resimler", "Pictures"}, lang, 66.0f, theme::kInk);
  title.SetBold(true);
  Button& close = MakeRoundButton(box.GetNode(), "ShopCloseButton", Place::At({1.0f, 1.0f}, {-84.0f, -84.0f}, {130.0f, 130.0f}),
                                  "button_close", [ref] {
                                    if (ShopPanel* p = ref.Get()) p->Hide();
                                  });
  panel.exitButton = Ref<Button>(&close);
  root.GetWorld().AddBackControl(close.GetNode());

  constexpr Vec2 kSize{250.0f, 380.0f};
  constexpr float kGap = 40.0f;
  for (int i = 0; i < 5; ++i) {
    const PictureCard& card = kPictures[i];
    // Index 2 is the middle card, at 0. With a step of 250 + 40 = 290 the cards run from -580 to
    // 580 and take up 1410 of the box's 1560.
    const float x = (static_cast<float>(i) - 2.0f) * (kSize.x + kGap);
    Image& bg = MakeSliced(box.GetNode(), card.node, Place::At({0.5f, 0.5f}, {x, -70.0f}, kSize), "button_bg",
                           Color::Hex(0xFFF8EC));
    Node& cardNode = bg.GetNode();
    Button& button = cardNode.AddComponent<Button>();
    button.targetGraphic = &bg;

    // Drawn first, so the golden ring lies under the picture.
    Node& selected = ui::MakeRect(cardNode, "Selected", Place::Fill());
    // Negative insets push the ring 10 units past the card on each side, so it shows as a border
    // around it.
    MakeSliced(selected, "Ring", Place::Fill(-10.0f, -10.0f, -10.0f, -10.0f), "menu_select_ring").SetRaycastTarget(false);
    // Has the same rectangle as the "Available" pill below, since the two take turns in one place.
    // Change their positions and sizes together.
    Image& selectedPill = MakeSliced(selected, "Pill", Place::At({0.5f, 0.0f}, {0.0f, 28.0f}, {214.0f, 76.0f}, {0.5f, 0.0f}),
                                     "menu_pill", Color::Hex(0x40A66B));
    selectedPill.SetRaycastTarget(false);
    MakeDecoration(selectedPill.GetNode(), "Check", Place::At({0.0f, 0.5f}, {34.0f, 2.0f}, {46.0f, 46.0f}), "menu_check");
    // The wide left inset of 56, against 12 on the right, keeps the words clear of the check mark.
    Text& selectedText = MakeLocalizedLabel(selectedPill.GetNode(), "Text", Place::Fill(56.0f, 4.0f, 12.0f, 4.0f),
                                            {"Seçildi", "Selected"}, lang, 34.0f, Color::White());
    selectedText.SetBold(true);
    selectedText.SetShrinkToFit(true);

    MakeDecoration(cardNode, "Picture", Place::At({0.5f, 1.0f}, {0.0f, -42.0f}, {176.0f, 176.0f}, {0.5f, 1.0f}), card.picture);

    Image& availablePill = MakeSliced(cardNode, "Available", Place::At({0.5f, 0.0f}, {0.0f, 28.0f}, {214.0f, 76.0f}, {0.5f, 0.0f}),
                                      "menu_pill", theme::kAccent);
    availablePill.SetRaycastTarget(false);
    Text& availableText = MakeLocalizedLabel(availablePill.GetNode(), "Text", Place::Fill(12.0f, 4.0f, 12.0f, 4.0f),
                                             {"Seç", "Choose"}, lang, 38.0f, Color::White());
    availableText.SetBold(true);
    availableText.SetShrinkToFit(true);

    ShopButtonMetadata& meta = cardNode.AddComponent<ShopButtonMetadata>();
    meta._iconKind = card.kind;
    // Both fields receive whole nodes, not texts: this one the pill with its label, the next one
    // the parent of ring, pill and check mark. Switching one node therefore shows or hides a
    // complete look.
    meta._availableText = Ref<Node>(&availablePill.GetNode());
    meta._selectedText = Ref<Node>(&selected);
    // The card starts out in its available look, with the ring and the green pill hidden.
    selected.SetActive(false);
    panel._buttonMetadata.push_back(Ref<ShopButtonMetadata>(&meta));

    auto handler = card.handler;
    button.AddListener([ref, handler] {
      if (ShopPanel* p = ref.Get()) (p->*handler)();
    });
  }

  panelNode.SetActive(false);
  return panel;
}

}  // namespace

// Creates the whole menu under one canvas root, then connects it. Later children are drawn over
// earlier ones, so the background comes first and the two panels last, where they cover the cards
// and corner buttons when open. The controls are added early because the cards and buttons bind to
// them, and receive their panel and button references at the end.
void BuildMainMenu(platform::World& world) {
  using namespace ui;
  const Language lang = LanguageInForce(world);
  Node& root = MakeCanvasRoot(world, "MainMenu");
  MakeImage(root, "Background", Place::Fill(), "menu_bg").SetRaycastTarget(false);

  MainMenuControls& controls = root.AddComponent<MainMenuControls>();
  Ref<MainMenuControls> menu(&controls);
  // Turns a MainMenuControls member function into a click callback. The returned closure copies
  // the Ref and the pointer, so it doesn't depend on this local lambda, and it does nothing once
  // the controls are gone.
  auto call = [menu](void (MainMenuControls::*handler)()) {
    return [menu, handler] {
      if (MainMenuControls* m = menu.Get()) (m->*handler)();
    };
  };

  Node& title = BuildTitle(root, lang);
  BuildMascot(root);
  Node& cards = BuildExerciseCards(root, controls, lang);
  Node& exit = BuildQuitControl(root, controls);
  // Gets the three pieces it arranges as references, so they have to be built before this point.
  MenuLayout& layout = root.AddComponent<MenuLayout>();
  layout.cards = Ref<Node>(&cards);
  layout.title = Ref<Node>(&title);
  layout.quit = Ref<Node>(&exit);

  Button& shopButton = MakeRoundButton(root, "ShopButton", Place::At({1.0f, 1.0f}, {-110.0f, -110.0f}, {140.0f, 140.0f}),
                                       "button_shop", call(&MainMenuControls::OnShopButtonClicked));
  // Sits 170 to the left of the picture button; at 140 wide, that leaves 30 between them. The
  // captions below share the buttons' x positions and are 170 wide, so they meet without
  // overlapping.
  Button& settingsButton = MakeRoundButton(root, "SettingsButton",
                                           Place::At({1.0f, 1.0f}, {-280.0f, -110.0f}, {140.0f, 140.0f}),
                                           "button_settings", call(&MainMenuControls::OnSettingsButtonClicked));
  MakeLocalizedLabel(root, "ShopLabel", Place::At({1.0f, 1.0f}, {-110.0f, -205.0f}, {170.0f, 44.0f}),
                     {"Resimler", "Pictures"}, lang, 30.0f, theme::kInkSoft)
      .SetShrinkToFit(true);
  MakeLocalizedLabel(root, "SettingsLabel", Place::At({1.0f, 1.0f}, {-280.0f, -205.0f}, {170.0f, 44.0f}),
                     {"Ayarlar", "Settings"}, lang, 30.0f, theme::kInkSoft)
      .SetShrinkToFit(true);

  SettingsPanel& settings = BuildSettingsPanel(root, lang);
  ShopPanel& shop = BuildShopPanel(root, lang);

  // The settings panel is handed over twice, here as a plain Panel and below under its own type;
  // the picture panel is needed just as a Panel.
  controls.settings = Ref<Panel>(&settings);
  controls.shop = Ref<Panel>(&shop);
  controls.settingsPanel = Ref<SettingsPanel>(&settings);
  controls.shopButton = Ref<Button>(&shopButton);
  controls.settingsButton = Ref<Button>(&settingsButton);
  // The back keys close an open panel first (its close button is the last back control added) and
  // otherwise hold the quit control.
  controls.exitButton = Ref<Node>(&exit);
  // A recipe, not an instance: nothing is created by this line, and calling the template is left
  // to the controls.
  controls.gameControllerTemplate = GameControllerTemplate();
}

}  // namespace game
