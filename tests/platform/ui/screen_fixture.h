/*
 * Gives interface tests a world with one canvas, helpers that find objects on it by name, and
 * gestures that are turned into input events. A test calls show first, since the lookups search
 * below the Screen object it builds; then it sends input and reads rectangles or texts back.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/test_world.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/inspection.h"

namespace kelvard {

inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "[" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << "]";
}

/// A canvas named Screen, worked with fingers, mouse and keys. Each gesture lasts one frame.
class ScreenTest : public testing::Test {
 protected:
  explicit ScreenTest(Registry registry = {}) : world({.registry = std::move(registry)}) {}

  void show(const std::string& children) { world.build("Screen: {use: ui/Screen, children: {" + children + "}}"); }
  // Searches at any depth below Screen. The result is dereferenced at once, so the name has to
  // exist.
  SceneObject& object(const std::string& name) { return *world.object("Screen").find("**/" + name); }
  template <class T>
  T& get(const std::string& name) {
    return *object(name).get<T>();
  }
  Rect rectOf(const std::string& name) { return screenRectOf(object(name)).value(); }
  Vec2 middleOf(const std::string& name) { return rectOf(name).center(); }

  void send(std::initializer_list<InputEvent> events) {
    // Everything is posted before the single frame runs, so a press and its release can fall into
    // the same frame.
    for (const InputEvent& event : events) input().post(event);
    world.runFrames(1);
  }
  static TouchEvent down(Vec2 at, int finger = 0) { return {TouchEvent::Kind::Down, finger, at}; }
  static TouchEvent move(Vec2 to, int finger = 0) { return {TouchEvent::Kind::Move, finger, to}; }
  static TouchEvent up(Vec2 at, int finger = 0) { return {TouchEvent::Kind::Up, finger, at}; }
  void tap(Vec2 at) { send({down(at), up(at)}); }
  void press(Key key) { send({KeyEvent{key, true}, KeyEvent{key, false}}); }

  static std::vector<std::string> texts() {
    std::vector<std::string> shown;
    for (const VisibleText& text : visibleTexts()) {
      if (!text.scrolledAway) shown.push_back(text.text);
    }
    return shown;
  }

  TestWorld world;
};

}  // namespace kelvard
