#include "gameplay/gp_events.h"

namespace gp {
namespace {
std::function<void(const std::string&)>& observer() {
  static std::function<void(const std::string&)> fn;
  return fn;
}
}  // namespace

void setSendObserver(std::function<void(const std::string&)> fn) { observer() = std::move(fn); }

namespace detail {
void observe(const std::string& name) {
  if (auto& fn = observer()) fn(name);
}
}  // namespace detail

void Listeners::clear() {
  auto list = std::move(removers_);
  removers_.clear();
  for (auto& r : list) {
    // A center cleared by a test no longer knows the name; there is nothing left to remove.
    try {
      r();
    } catch (const gdk_center::ListenerException&) {
    }
  }
}

}  // namespace gp
