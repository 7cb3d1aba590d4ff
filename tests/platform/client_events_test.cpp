/*
 * Checks the client event dispatcher and the global object registry it lives in. Listeners
 * register for an event type, and a dispatch walks the ones for that type from the newest to the
 * oldest; the Probe listeners write what they hear into a shared journal, so one comparison covers
 * both who was called and in what order. The later tests follow a GlobalObject from its first
 * Instance() call to its release, alone or together with everything else the manager retains. The
 * dispatcher is such an object itself, so releasing everything also drops its registrations.
 */
#include "platform/client_events.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/trace.h"
#include "platform/global_object.h"
#include "support/engine_fixture.h"

namespace {

// Writes "name:event" to the journal, followed by the number of parameters if there are any, as in
// "c:OpenSettingPanel +2". The entry is written before onEvent runs, so the journal keeps the
// order of the calls even when the hook changes the registrations.
struct Probe : IClientEventListener {
  Probe(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
  void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override {
    journal->push_back(name + ":" + clientEventName(type) + (param.empty() ? "" : " +" + std::to_string(param.size())));
    if (onEvent) onEvent();
  }
  // The name shows up in the dispatcher's log line about a repeated registration, which a test
  // compares word for word.
  std::string toString() const override { return name; }
  std::string name;
  std::vector<std::string>* journal;
  std::function<void()> onEvent;
};

class ClientEventsTest : public EngineTest {
 protected:
  // Looked up after the fixture's reset, which lets go of the old dispatcher.
  static EventManager& events() { return EventManager::Instance(); }
  Probe a{"a", &journal}, b{"b", &journal}, c{"c", &journal};
  static constexpr ClientEventType kSetting = ClientEventType::OpenSettingPanel;
};

}  // namespace

TEST_F(ClientEventsTest, TypesKeepTheirNumbersAndNames) {
  struct Case {
    ClientEventType type;
    int value;
    const char* name;
  } cases[] = {{ClientEventType::ReturnGame, 0, "ReturnGame"},
               {ClientEventType::OpenEmailPanel, 1, "OpenEmailPanel"},
               {ClientEventType::OpenPrivacyPolicyPanel, 2, "OpenPrivacyPolicyPanel"},
               {ClientEventType::OpenSettingPanel, 3, "OpenSettingPanel"},
               {ClientEventType::HidenSetingBtn, 4, "HidenSetingBtn"},
               {ClientEventType::OpenUserAgreementPanel, 5, "OpenUserAgreementPanel"},
               {ClientEventType::ShowSettingBtn, 6, "ShowSettingBtn"}};
  for (auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.type), c.value);
    EXPECT_EQ(clientEventName(c.type), c.name);
  }
  // A value outside the enum is named by its digits.
  EXPECT_EQ(clientEventName(static_cast<ClientEventType>(42)), "42");
}

TEST_F(ClientEventsTest, ASecondRegistrationIsLoggedAndKeepsOneEntry) {
  events().RegisterClientEventListener(kSetting, &a);
  EXPECT_TRUE(lines.empty());
  events().RegisterClientEventListener(kSetting, &a);
  EXPECT_EQ(lines, std::vector<std::string>{"The listener(a) has been registered for Client Event(OpenSettingPanel)."});
  // The repeated call is refused, not counted, so one dispatch reaches the listener once and a
  // single unregister would be enough to remove it.
  EXPECT_EQ(events().listenerCount(kSetting), 1u);
  events().DispatchClientEvent(kSetting);
  EXPECT_EQ(journal, std::vector<std::string>{"a:OpenSettingPanel"});
  // The same listener on another event is a separate registration.
  events().RegisterClientEventListener(ClientEventType::HidenSetingBtn, &a);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ClientEventsTest, ListenersHearTheLastRegisteredFirstAndOnlyTheirType) {
  events().RegisterClientEventListener(kSetting, &a);
  events().RegisterClientEventListener(kSetting, &b);
  // Registered for another type between the others, to show that it neither hears this dispatch
  // nor disturbs the order of those that do.
  events().RegisterClientEventListener(ClientEventType::OpenEmailPanel, &c);
  events().RegisterClientEventListener(kSetting, &c);
  events().DispatchClientEvent(kSetting, {std::any(1), std::any(std::string("x"))});
  EXPECT_EQ(journal,
            (std::vector<std::string>{"c:OpenSettingPanel +2", "b:OpenSettingPanel +2", "a:OpenSettingPanel +2"}));
  // Nobody listens to these: nothing happens.
  journal.clear();
  events().DispatchClientEvent(ClientEventType::ShowSettingBtn);
  events().UnRegisterClientEventListener(ClientEventType::ShowSettingBtn, &a);
  // c is the one registered for this type. Removing a, which is not, must leave c's entry alone,
  // hence the count of 1 below.
  events().UnRegisterClientEventListener(ClientEventType::OpenEmailPanel, &a);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(events().listenerCount(ClientEventType::OpenEmailPanel), 1u);
}

TEST_F(ClientEventsTest, UnregisteringDuringADispatchSkipsNobodyStillRegistered) {
  events().RegisterClientEventListener(kSetting, &a);
  events().RegisterClientEventListener(kSetting, &b);
  events().RegisterClientEventListener(kSetting, &c);
  // c goes first and leaves; b then takes a out and brings in a newcomer.
  Probe late{"late", &journal};
  c.onEvent = [&] { events().UnRegisterClientEventListener(kSetting, &c); };
  b.onEvent = [&] {
    events().UnRegisterClientEventListener(kSetting, &a);
    events().RegisterClientEventListener(kSetting, &late);
  };
  events().DispatchClientEvent(kSetting);
  // a was next in line when b removed it, so it is not called. late joined during the dispatch and
  // has to wait for the next one, where it goes first as the newest.
  EXPECT_EQ(journal, (std::vector<std::string>{"c:OpenSettingPanel", "b:OpenSettingPanel"}));
  journal.clear();
  // Without this, the second dispatch would run b's hook again and register late a second time.
  b.onEvent = nullptr;
  events().DispatchClientEvent(kSetting);
  EXPECT_EQ(journal, (std::vector<std::string>{"late:OpenSettingPanel", "b:OpenSettingPanel"}));
}

TEST_F(ClientEventsTest, ADestroyedListenerIsForgotten) {
  auto gone = std::make_unique<Probe>("gone", &journal);
  events().RegisterClientEventListener(kSetting, gone.get());
  events().RegisterClientEventListener(ClientEventType::ReturnGame, gone.get());
  events().RegisterClientEventListener(kSetting, &a);
  // Nobody unregisters by hand: destroying the listener has to remove it under both types, or the
  // dispatches below would call through a dangling pointer.
  gone.reset();
  events().DispatchClientEvent(kSetting);
  events().DispatchClientEvent(ClientEventType::ReturnGame);
  EXPECT_EQ(journal, std::vector<std::string>{"a:OpenSettingPanel"});
  EXPECT_EQ(events().listenerCount(ClientEventType::ReturnGame), 0u);
}

TEST_F(ClientEventsTest, DispatchesAreTraced) {
  // The process id in the name keeps test processes running side by side from writing to the same
  // file.
  auto file =
      (std::filesystem::temp_directory_path() / ("bv-client-" + std::to_string(::getpid()) + ".jsonl")).string();
  eng::Trace::open(file);
  events().DispatchClientEvent(ClientEventType::ReturnGame);
  events().DispatchClientEvent(kSetting, {std::any(2), std::any(true), std::any(0.25f), std::any(std::string("s")),
                                          std::any(eng::Vec2(1, 2)), std::any(std::vector<int>{})});
  // Closed before reading, so that the lines are all in the file.
  eng::Trace::close();
  std::vector<nlohmann::json> got;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    // Other parts of the engine may trace as well, so only this kind is kept. The frame number is
    // then removed, because it depends on the run and would spoil the comparison of whole records.
    if (j["kind"] != "client-event") continue;
    j.erase("frame");
    got.push_back(j);
  }
  std::filesystem::remove(file);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], nlohmann::json::parse(R"({"kind": "client-event", "type": "ReturnGame", "args": []})"));
  EXPECT_EQ(got[1]["type"], "OpenSettingPanel");
  EXPECT_EQ(got[1]["args"].size(), 6u);
  EXPECT_EQ(got[1]["args"][0], 2);
  EXPECT_EQ(got[1]["args"][1], true);
  // 0.25 has an exact binary form, so the float comes back equal after its trip through JSON.
  EXPECT_EQ(got[1]["args"][2], 0.25);
  EXPECT_EQ(got[1]["args"][3], "s");
  EXPECT_EQ(got[1]["args"][4], nlohmann::json::parse("[1.0, 2.0]"));
  // A type the trace has no form for is written as a string naming the type, so the argument keeps
  // its place in the list.
  EXPECT_NE(got[1]["args"][5].get<std::string>().find("vector"), std::string::npos);
}

// ---- global objects

namespace {
// The counters are static because they must outlast the instances they count. That also carries
// them from one test to the next, so each test sets them to zero first.
struct Counter : GlobalObject<Counter> {
  static inline int made = 0, inits = 0, releases = 0;
  Counter() { ++made; }
  void Init() override {
    ++inits;
    // Instance() is already set while Init runs.
    EXPECT_EQ(&Instance(), this);
  }
  void Release() override {
    ++releases;
    // The override replaces the base version, so it has to call it; that call is what lets go of
    // the instance and makes the next Instance() build a new one.
    GlobalObject<Counter>::Release();
  }
  int value = 0;
};
}  // namespace

TEST_F(ClientEventsTest, GlobalObjectsAreMadeOnceUntilReleased) {
  Counter::made = Counter::inits = Counter::releases = 0;
  // Other global objects may already be retained at this point, so the checks compare with this
  // starting count instead of with zero.
  size_t kept = GlobalObjectManager::retainedObjectCount();
  Counter::Instance().value = 7;
  EXPECT_EQ(Counter::Instance().value, 7);
  EXPECT_EQ(Counter::made, 1);
  EXPECT_EQ(Counter::inits, 1);
  EXPECT_EQ(GlobalObjectManager::retainedObjectCount(), kept + 1);

  // Releasing one object: the next Instance() is a fresh one.
  Counter::Instance().Release();
  EXPECT_EQ(GlobalObjectManager::retainedObjectCount(), kept) << "a released object is no longer kept";
  // The 7 stored before went with the old object. This call also creates the second instance,
  // which is why made is 2 and the count is back at one above the start.
  EXPECT_EQ(Counter::Instance().value, 0);
  EXPECT_EQ(Counter::made, 2);
  EXPECT_EQ(GlobalObjectManager::retainedObjectCount(), kept + 1);
  // Releasing everything releases the live one once, never the one released before.
  Counter::releases = 0;
  GlobalObjectManager::Release();
  EXPECT_EQ(Counter::releases, 1);
}

TEST_F(ClientEventsTest, TheManagerReleasesEveryObjectAndKeptNode) {
  Counter::made = Counter::inits = Counter::releases = 0;
  Counter::Instance();
  // Registering also brings the event manager to life, so there is a second global object to
  // release besides Counter.
  events().RegisterClientEventListener(kSetting, &a);
  auto& w = eng::World::get();
  w.registerScene("One", [](eng::Node&) {});
  w.registerScene("Two", [](eng::Node&) {});
  w.startUp();
  GlobalObjectManager::Retain(scene().createChild("Host"));
  w.loadScene("Two");
  frames(1);
  ASSERT_NE(eng::World::get().find("Host"), nullptr);  // survives scene loads

  GlobalObjectManager::Release();
  frames(1);
  EXPECT_EQ(Counter::releases, 1);
  EXPECT_EQ(GlobalObjectManager::retainedObjectCount(), 0u);
  EXPECT_EQ(eng::World::get().find("Host"), nullptr);
  // The client event manager was one of them: a new one starts empty.
  EXPECT_EQ(EventManager::existing(), nullptr);
  EXPECT_EQ(EventManager::Instance().listenerCount(kSetting), 0u);
}
