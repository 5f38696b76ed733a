#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"
#include "platform/ui/control.h"
#include "platform/ui/text.h"

namespace kelvard {

/// One of several options, chosen from a list that opens over everything else.
class Dropdown final : public Control {
 public:
  std::vector<std::string> options;
  /// With the new index, whoever changed it.
  Event onValueChanged;
  Ref<Text> caption;
  /// A canvas with a `Button` that closes it, and a `ScrollView` for the rows.
  Template list;
  /// A `Button` with a `Text`, and an `Icon` that marks the chosen one.
  Template row;

  int value() const { return value_; }
  /// Clamped to the options.
  void setValue(int index);

  static void describe(Type<Dropdown>& type);
  void prepare(Element& element) override;

 private:
  void onPointerClick(const PointerEvent&) override;
  void onDisable() override;
  void addRow(SceneObject& parent, int index);
  void close();

  int value_ = 0;
  Ref<SceneObject> openList_;
};

}  // namespace kelvard
