/*
 * Keeps the view that the first successful search finds, and answers ownership through it.
 */
#include "platform/net/network_component.h"

namespace kelvard {

Ref<NetworkView> NetworkComponent::findView() const {
  if (!view_) view_ = inParents<NetworkView>();
  return view_;
}

bool NetworkComponent::isMine() const {
  const Ref<NetworkView> found = findView();
  return !found || found->isMine();
}

}  // namespace kelvard
