#pragma once

#include "platform/ui/placement.h"
#include "platform/ui/theme.h"

namespace kelvard {

class Painter;
struct Element;

/// A component that the interface lays out, draws or hit-tests. Nothing is kept between frames but shaped text:
/// layout runs only when the interface is drawn, pointed at or asked, so fields may simply be written at any time.
class Widget : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  /// Before layout: tells its element what it is, and brings the parts that it steers up to date.
  virtual void prepare(Element&) {}
  /// The size that its content would like, in canvas units.
  virtual float contentWidth() const { return 0; }
  virtual float contentHeight(float /*width*/) const { return 0; }
  /// `rect` is in canvas units from the top left. Its children are drawn after it.
  virtual void draw(Painter&, Rect /*rect*/) {}
  /// The words that a player reads on it.
  virtual std::string visibleText() const { return {}; }
};

}  // namespace kelvard
