/*
 * Keeps one process-wide list of SDKManager pointers without duplicates and calls onReturnGame on
 * them, the latest registered first.
 */
#include "platform/client_event_seam.h"

#include <algorithm>
#include <vector>

#include "platform/sdk_manager.h"

namespace {
std::vector<SDKManager*>& listeners() {
  static std::vector<SDKManager*> v;
  return v;
}
}  // namespace

void ClientEventSeam::registerReturnGame(SDKManager* m) {
  auto& v = listeners();
  if (std::find(v.begin(), v.end(), m) == v.end()) v.push_back(m);
}
void ClientEventSeam::unregisterReturnGame(SDKManager* m) {
  auto& v = listeners();
  v.erase(std::remove(v.begin(), v.end(), m), v.end());
}
void ClientEventSeam::dispatchReturnGame() {
  // Iterating over a copy keeps the iterators valid if a handler registers or unregisters.
  auto copy = listeners();
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) (*it)->onReturnGame();
}
