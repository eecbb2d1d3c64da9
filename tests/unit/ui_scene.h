#pragma once
// A small interface scene for engine tests: a world at 1920 × 1080 with a canvas root, nodes placed
// by their world centre and size, frames of 1/60 s, and pointer gestures.

#include <string>
#include <vector>

#include "platform/graphic.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace platform::testing_scene {

inline constexpr float kFrame = 1.0f / 60.0f;

// Writes every pointer event it receives into a shared log as "<name>:<event>".
class EventRecorder final : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler,
                            public IDropHandler {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool logDrags = false;  // every drag move, not only the first one
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  void OnPointerClick(PointerEventData&) override { Write("click"); }
  void OnBeginDrag(PointerEventData&) override { Write("begin"); }
  void OnDrag(PointerEventData&) override {
    if (logDrags) Write("drag");
  }
  void OnEndDrag(PointerEventData&) override { Write("end"); }
  void OnDrop(PointerEventData&) override { Write("drop"); }

 private:
  void Write(const char* what) {
    if (log) log->push_back(name + ":" + what);
  }
};

// Handles only drops (a field that tiles are dropped on).
class DropRecorder final : public Component, public IDropHandler {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnDrop(PointerEventData&) override {
    if (log) log->push_back(name + ":drop");
  }
};

class Scene {
 public:
  Scene() : root(world.CreateRoot("canvas")) { root.AddComponent<Canvas>(); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(kFrame, kFrame);
  }
  // A child with a centred pivot, `size` big, centred on `worldCentre`.
  Node& Place(Node& parent, const char* name, Vec2 worldCentre, Vec2 size) {
    Node& n = parent.CreateChild(name);
    n.SetSizeDelta(size);
    n.SetWorldPosition(worldCentre);
    return n;
  }
  // The same with an Image that takes pointer hits.
  Node& Panel(Node& parent, const char* name, Vec2 worldCentre, Vec2 size) {
    Node& n = Place(parent, name, worldCentre, size);
    n.AddComponent<Image>();
    return n;
  }
  // Makes `view` clip, and gives it content `width` wide and as high as the view, its left edge
  // at the view's (the content of a scroll view that the test adds next).
  Node& WideContent(Node& view, float width) {
    view.AddComponent<RectClip>();
    Node& content = view.CreateChild("content");
    content.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    content.SetPivot({0.0f, 0.5f});
    content.SetSizeDelta({width, view.SizeDelta().y});
    content.SetAnchoredPosition({0, 0});
    return content;
  }
  EventRecorder& Record(Node& n, std::vector<std::string>& log) {
    auto& r = n.AddComponent<EventRecorder>();
    r.log = &log;
    r.name = n.Name();
    return r;
  }

  void Down(Vec2 p, long long id = -1) { world.PushInput({InputEvent::Kind::PointerDown, p, id}); }
  void Move(Vec2 p, long long id = -1) { world.PushInput({InputEvent::Kind::PointerMove, p, id}); }
  void Up(Vec2 p, long long id = -1) { world.PushInput({InputEvent::Kind::PointerUp, p, id}); }
  // Press, move in `steps` frames to `to`, release; one frame per event.
  void Drag(Vec2 from, Vec2 to, int steps = 6) {
    Down(from);
    Frames();
    for (int i = 1; i <= steps; ++i) {
      Move(Lerp(from, to, static_cast<float>(i) / steps));
      Frames();
    }
    Up(to);
    Frames();
  }
  void Tap(Vec2 p) {
    Down(p);
    Frames();
    Up(p);
    Frames();
  }

  World world;
  Node& root;
};

}  // namespace platform::testing_scene
