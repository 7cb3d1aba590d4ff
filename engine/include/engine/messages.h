#pragma once
// Engine messages: a text sent to a named method of a named node, delivered on the main
// thread at the start of the next frame (before any component runs). This is how results of
// the host's store SDK come back into the game, from whatever thread the host uses.
//
//   class Receiver : public eng::Component {
//     eng::MessageSlot slot_{this, "onResult", [this](const std::string& s) { ... }};
//   };
//   eng::sendMessage("Receiver", "onResult", "{\"type\":7}");
#include <functional>
#include <string>

namespace eng {

class Component;
using MessageHandler = std::function<void(const std::string& arg)>;

/// Queues a message for the first active node named `nodeName` (current scene first, then
/// the persistent nodes). Safe from any thread. When delivered, every handler of `method`
/// registered by a component of that node runs; a node that is missing, or one with no such
/// handler, gives one engine warning and the message is dropped.
void sendMessage(std::string nodeName, std::string method, std::string arg);

/// Delivers the queued messages in the order they were sent. The frame loop calls it at the
/// start of each frame; tests may call it directly. Main thread only. A handler that throws
/// ends only its own delivery. Messages sent while delivering wait for the next call.
void deliverMessages();
/// Messages waiting for delivery.
size_t pendingMessageCount();
/// Drops the queued messages (tests).
void clearMessages();

/// A named message handler owned by a component: registered while the slot lives, removed
/// when it is destroyed (keep it as a member, and it goes away with the component).
class MessageSlot {
 public:
  MessageSlot() = default;
  MessageSlot(Component* owner, std::string method, MessageHandler fn);
  ~MessageSlot();
  MessageSlot(MessageSlot&& o) noexcept;
  MessageSlot& operator=(MessageSlot&& o) noexcept;
  MessageSlot(const MessageSlot&) = delete;
  MessageSlot& operator=(const MessageSlot&) = delete;

 private:
  long id_ = 0;
};

}  // namespace eng
