/*
 * Sends texts to components by node name and handler name and checks when, in what order and to
 * whom they arrive. A send only queues the text; the next frame hands it to the matching slot,
 * whose handler stores it in the receiver's list. The last two tests cover the pointer filters and
 * the pause listeners, which are registered for an id and removed by it.
 */
#include "engine/messages.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/activity.h"
#include "engine/overlay.h"
#include "support/engine_fixture.h"

namespace {
class Receiver : public eng::Component {
 public:
  std::vector<std::string> got;
  // `got` is declared above the slot, so it exists before the handler can run and outlives it.
  // "boom" throws before the push, so a failed delivery leaves nothing in the list.
  eng::MessageSlot slot{this, "onResult", [this](const std::string& s) {
                          if (s == "boom") throw std::runtime_error("bad result");
                          got.push_back(s);
                        }};
};

using MessagesTest = EngineTest;
}  // namespace

TEST_F(MessagesTest, DeliveredInOrderAtTheStartOfTheNextFrame) {
  auto* r = scene().createChild("Receiver")->addComponent<Receiver>();
  eng::sendMessage("Receiver", "onResult", "a");
  eng::sendMessage("Receiver", "onResult", "b");
  EXPECT_TRUE(r->got.empty());
  frames(1);
  EXPECT_EQ(r->got, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(eng::pendingMessageCount(), 0u);
}

TEST_F(MessagesTest, MessagesFromOtherThreadsAllArrive) {
  auto* r = scene().createChild("Receiver")->addComponent<Receiver>();
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([t] {
      for (int i = 0; i < 100; ++i) eng::sendMessage("Receiver", "onResult", std::to_string(t));
    });
  // Joining first makes sure all 4 x 100 sends are queued before the one frame that must deliver
  // them.
  for (auto& t : ts) t.join();
  frames(1);
  EXPECT_EQ(r->got.size(), 400u);
}

TEST_F(MessagesTest, UnknownTargetsWarnAndAFailingHandlerEndsOnlyItsDelivery) {
  auto* r = scene().createChild("Receiver")->addComponent<Receiver>();
  eng::sendMessage("Nobody", "onResult", "x");
  eng::sendMessage("Receiver", "noSuchMethod", "x");
  eng::sendMessage("Receiver", "onResult", "boom");
  eng::sendMessage("Receiver", "onResult", "after");
  frames(1);
  EXPECT_EQ(r->got, (std::vector<std::string>{"after"}));
  // Only the handler's exception counts as an error; the two messages without a target add none.
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(MessagesTest, ADestroyedComponentsHandlersAreGone) {
  eng::Node* n = scene().createChild("Receiver");
  n->addComponent<Receiver>();
  // The new receiver takes the same node name, so a handler left over from the old one would
  // compete for the message.
  n->destroy();
  frames(1);
  eng::Node* fresh = scene().createChild("Receiver");
  auto* r2 = fresh->addComponent<Receiver>();
  eng::sendMessage("Receiver", "onResult", "x");
  frames(1);
  EXPECT_EQ(r2->got, (std::vector<std::string>{"x"}));
}

TEST_F(MessagesTest, PointerFiltersSwallowEventsBeforeTheGameSeesThem) {
  // Returning true swallows the event: y = -600 lies below -500 and is dropped, y = 0 passes.
  int id = eng::addPointerFilter([](const eng::PointerEvent& e) { return e.pos.y < -500; });
  eng::Input::injectPointer(eng::PointerEvent::Down, {0, -600});
  frames(1);
  EXPECT_FALSE(eng::Input::pointerDownThisFrame());
  eng::Input::injectPointer(eng::PointerEvent::Down, {0, 0});
  frames(1);
  EXPECT_TRUE(eng::Input::pointerDownThisFrame());
  eng::removePointerFilter(id);
}

TEST_F(MessagesTest, PauseListenersHearBothDirections) {
  std::vector<bool> heard;
  int id = eng::addPauseListener([&](bool p) { heard.push_back(p); });
  eng::notifyPause(true);
  eng::notifyPause(false);
  // The listener holds `heard` by reference, so it has to go before the test returns. The pause
  // sent after this must not be recorded.
  eng::removePauseListener(id);
  eng::notifyPause(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}
