/*
 * Queues text messages addressed to a node name and a method, and later hands them to the handlers
 * components registered. Sending takes only the queue's lock; deliverMessages empties the queue in
 * one swap, finds each node through the World and matches slots by owning component and method. A
 * MessageSlot keeps its registration for as long as it lives.
 */
#include "engine/messages.h"

#include <map>
#include <mutex>
#include <vector>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/process_state.h"
#include "engine/world.h"

namespace eng {
namespace {
struct Message {
  std::string node, method, arg;
};
struct Slot {
  Component* owner;
  std::string method;
  MessageHandler fn;
};

// These are never destroyed: components holding slots may be destroyed during static
// destruction (the world is a static too), after a plain static map would be gone.
std::mutex& queueLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::vector<Message>& queue() {
  static std::vector<Message>* q = new std::vector<Message>;
  return *q;
}
// Registered handlers by slot id (main thread only).
std::map<long, Slot>& slots() {
  static std::map<long, Slot>* s = new std::map<long, Slot>;
  return *s;
}
long g_nextSlot = 1;

void deliver(const Message& m) {
  Node* n = World::get().find(m.node);
  if (!n) {
    Log::warning("message " + m.node + "." + m.method + ": no active node named \"" + m.node + "\"");
    return;
  }
  // Collect first: a handler may add or remove slots.
  std::vector<MessageHandler> handlers;
  // Handlers run in the order of the node's components and, within one component, in order of slot
  // id, that is, of registration.
  for (auto& c : n->components())
    for (auto& [id, s] : slots())
      if (s.owner == c.get() && s.method == m.method) handlers.push_back(s.fn);
  if (handlers.empty()) {
    Log::warning("message " + m.node + "." + m.method + ": the node has no handler for \"" + m.method + "\"");
    return;
  }
  std::string where = "message " + m.node + "." + m.method;
  for (auto& h : handlers) guardCall(where.c_str(), [&] { h(m.arg); });
}
}  // namespace

void sendMessage(std::string nodeName, std::string method, std::string arg) {
  std::lock_guard<std::mutex> lk(queueLock());
  queue().push_back({std::move(nodeName), std::move(method), std::move(arg)});
}

void deliverMessages() {
  std::vector<Message> batch;
  {
    std::lock_guard<std::mutex> lk(queueLock());
    // Swapping lets handlers run without the lock, so they may call sendMessage; what they send
    // waits for the next deliverMessages instead of extending this batch.
    batch.swap(queue());
  }
  for (auto& m : batch) deliver(m);
}

size_t pendingMessageCount() {
  std::lock_guard<std::mutex> lk(queueLock());
  return queue().size();
}

void clearMessages() {
  std::lock_guard<std::mutex> lk(queueLock());
  queue().clear();
}

// Ids start at 1, which leaves 0 to mark a slot that was moved from and has nothing to erase.
MessageSlot::MessageSlot(Component* owner, std::string method, MessageHandler fn) : id_(g_nextSlot++) {
  slots()[id_] = Slot{owner, std::move(method), std::move(fn)};
}
MessageSlot::~MessageSlot() {
  if (id_) slots().erase(id_);
}
MessageSlot::MessageSlot(MessageSlot&& o) noexcept : id_(o.id_) { o.id_ = 0; }
MessageSlot& MessageSlot::operator=(MessageSlot&& o) noexcept {
  if (this != &o) {
    // Only the id changes hands: this slot's own registration is erased first, while the other's
    // entry stays in the map untouched.
    if (id_) slots().erase(id_);
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

namespace {
// Clears waiting messages only; registrations are left to the MessageSlot objects that hold them.
const bool kProcessState =
    ProcessState::add({"messages", ResetStage::Engine, Lifetime::Process, [] { clearMessages(); }});
}  // namespace

}  // namespace eng
