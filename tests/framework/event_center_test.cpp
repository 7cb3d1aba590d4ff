/*
 * Exercises the event centers end to end: listener chains kept under a name, the errors they
 * raise, the trace line a dispatch leaves, and the script command `emit`. The chain tests share
 * one singleton center, so the fixture resets process state on both sides of a test; Box listeners
 * append to `heard`, which makes the order of its entries the order of the calls. The trace tests
 * reuse that fixture around a temporary file and must close the trace before reading it. The emit
 * tests run on the engine fixture instead: script text is parsed first, its commands run over the
 * following frames, and the listeners leave what they received in `got`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/process_state.h"
#include "engine/script.h"
#include "engine/trace.h"
#include "framework/event_id.h"
#include "framework/gdk_center.h"
#include "support/engine_fixture.h"

namespace {

// The area-effect record of the board, as gameplay will define it.
struct Area {
  int type = 0, row = 0, col = 0;
};
// Gives Area a JSON form as an object with the keys type, row and col. The trace test expects
// exactly this form, and the emit test reads it back. Reading needs all three keys, since the
// generated reader throws when one is missing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Area, type, row, col)

// A view-like listener that records what it heard.
struct Box {
  // Points at the vector of the test and does not own it, so that vector must outlive the
  // dispatches that reach this box.
  std::vector<std::string>* heard;
  std::string name;
  void onWin() { heard->push_back(name + ":win"); }
  void onLook() const { heard->push_back(name + ":look"); }
  void onCoin(int n) { heard->push_back(name + ":coin " + std::to_string(n)); }
  void onForce(const eng::Vec2& d) {
    // std::to_string prints a float with six decimals, so 0.5 and -1 are recorded as
    // "0.500000,-1.000000".
    heard->push_back(name + ":force " + std::to_string(d.x) + "," + std::to_string(d.y));
  }
  void onAnswer(const std::vector<std::string>& words, bool right) {
    std::string s = name + ":answer";
    // Each word brings its own leading space: box "a" with the words ma and pa and a true flag
    // records "a:answer ma pa right". An empty list leaves just the name and the verdict.
    for (auto& w : words) s += " " + w;
    heard->push_back(s + (right ? " right" : " wrong"));
  }
};
// Adds nothing to Box. It lets a test register an inherited operation through a pointer to the
// derived type and remove it through a pointer to the base.
struct DerivedBox : Box {};

class EventCenterTest : public ::testing::Test {
 protected:
  // The center is a singleton that lives across tests, so leftover chains would give a name a
  // signature before the test has registered anything.
  void SetUp() override { eng::ProcessState::reset(); }
  void TearDown() override { eng::ProcessState::reset(); }
  gdk_center& center = gdk_center::Instance();
  std::vector<std::string> heard;
  // Both boxes write to the same vector, so one comparison checks who was called as well as in
  // what order. The name prefix tells them apart.
  Box a{&heard, "a"}, b{&heard, "b"};
};

// Runs fn and returns the text of the E it throws. E must be named by the caller, while F is
// deduced. Another standard exception comes back as a marked text instead of escaping, so a table
// case fails on its string comparison and the remaining cases still run.
template <class E, class F>
std::string errorText(F&& fn) {
  try {
    fn();
  } catch (const E& e) {
    // This handler has to stand before the std::exception one: handlers are tried in order, and
    // the general one would otherwise take an E derived from it.
    return e.what();
  } catch (const std::exception& e) {
    return std::string("wrong error type: ") + e.what();
  }
  // Distinct from the expected messages, so a call that wrongly succeeds also fails the
  // comparison.
  return "no error";
}

}  // namespace

// Each case prepares the chain "E" itself, provokes one error and returns its text. The texts are
// compared whole, including the way types are spelled in them: std::string appears as string, a
// vector as List<...> and eng::Vec2 without its namespace.
TEST_F(EventCenterTest, SignatureAndLookupErrorsCarryTheirTexts) {
  using L = gdk_center::ListenerException;
  using B = gdk_center::BroadcastException;
  struct Case {
    const char* what;
    // The setup calls inside a case stand outside errorText, so an exception from them is not
    // mistaken for the expected one.
    std::function<std::string(gdk_center&, Box&)> run;
    std::string text;
  } cases[] = {
      {"one-argument handler on a no-argument chain",
       [](gdk_center& c, Box& x) {
         c.AddEventListener("E", &x, &Box::onWin);
         // The first handler fixes the signature of the name. The later one is compared with it,
         // and both appear in the message: existing type first, new type second.
         return errorText<L>([&] { c.AddEventListener("E", &x, &Box::onCoin); });
       },
       "Attempting to add listener with inconsistent signature for event type E. Current listeners have type "
       "Callback and listener being added has type Callback<int>"},
      {"string handler on an int chain",
       [](gdk_center& c, Box& x) {
         c.AddEventListener("E", &x, &Box::onCoin);
         // A lambda is registered through an explicit Callback made of a target, a key and the
         // function. The argument type is spelled out as the template parameter.
         return errorText<L>(
             [&] { c.AddEventListener("E", Callback<std::string>(&x, "s", [](const std::string&) {})); });
       },
       "Attempting to add listener with inconsistent signature for event type E. Current listeners have type "
       "Callback<int> and listener being added has type Callback<string>"},
      {"two-argument handler on a vector chain",
       [](gdk_center& c, Box& x) {
         c.AddEventListener("E", &x, &Box::onForce);
         return errorText<L>([&] { c.AddEventListener("E", &x, &Box::onAnswer); });
       },
       "Attempting to add listener with inconsistent signature for event type E. Current listeners have type "
       "Callback<Vec2> and listener being added has type Callback<List<string>, bool>"},
      {"remove from a name never registered",
       [](gdk_center& c, Box& x) { return errorText<L>([&] { c.RemoveEventListener("E", &x, &Box::onWin); }); },
       "Attempting to remove listener for type \"E\" but Messenger doesn't know about this event type."},
      {"remove with another signature",
       [](gdk_center& c, Box& x) {
         c.AddEventListener("E", &x, &Box::onWin);
         // A removal checks the signature before it looks for the handler. The operation asked for
         // is not in the chain either, yet the answer is the signature error and not a silent
         // return.
         return errorText<L>([&] { c.RemoveEventListener("E", &x, &Box::onCoin); });
       },
       "Attempting to remove listener with inconsistent signature for event type E. Current listeners have type "
       "Callback and listener being removed has type Callback<int>"},
      {"no-argument dispatch nobody listens to",
       [](gdk_center& c, Box&) { return errorText<B>([&] { c.DispachEvent("E"); }); },
       "Broadcasting message \"E\" but no listener found. Try marking the message with Messenger.MarkAsPermanent."},
      {"int dispatch to vector handlers",
       [](gdk_center& c, Box& x) {
         c.AddEventListener("E", &x, &Box::onForce);
         // An int has no listener of its type here. A chain that exists with another signature is
         // an error, while a typed dispatch to a name without a chain is dropped.
         return errorText<B>([&] { c.DispachEvent("E", 3); });
       },
       "Broadcasting message \"E\" but listeners have a different signature than the broadcaster."},
      {"no-argument dispatch to int handlers",
       [](gdk_center& c, Box& x) {
         c.AddEventListener("E", &x, &Box::onCoin);
         return errorText<B>([&] { c.DispachEvent("E"); });
       },
       "Broadcasting message \"E\" but listeners have a different signature than the broadcaster."},
      {"a double is not a float",
       [](gdk_center& c, Box& x) {
         c.AddEventListener("E", Callback<float>(&x, "f", [](float) {}));
         // The literal 1.5 is a double, so the dispatch carries Callback<double>'s argument type
         // and not float's. Signatures are matched by exact type without the usual C++
         // conversions, so a sender must write 1.5f to reach these handlers.
         return errorText<B>([&] { c.DispachEvent("E", 1.5); });
       },
       "Broadcasting message \"E\" but listeners have a different signature than the broadcaster."},
      {"two arguments in the wrong order",
       [](gdk_center& c, Box& x) {
         c.AddEventListener("E", &x, &Box::onAnswer);
         // The types match as a set but not in sequence: the handler takes (list, bool) and the
         // sender gives (bool, list).
         return errorText<B>([&] { c.DispachEvent("E", true, std::vector<std::string>{"x"}); });
       },
       "Broadcasting message \"E\" but listeners have a different signature than the broadcaster."},
  };
  for (auto& c : cases) {
    // The cases all use the name "E". Without this, the chain left by one case would decide the
    // signature the next case is checked against.
    center.clearForTests();
    EXPECT_EQ(c.run(center, a), c.text) << c.what;
  }
}

// The signature check has to come before the chain is changed. If the rejected handler were stored
// first, the count would be 2 after the exception and the later dispatch would meet a mixed chain.
TEST_F(EventCenterTest, AFailedAddLeavesTheChainAsItWas) {
  center.AddEventListener("E", &a, &Box::onWin);
  EXPECT_THROW(center.AddEventListener("E", &b, &Box::onCoin), gdk_center::ListenerException);
  EXPECT_EQ(center.listenerCount("E"), 1u);
  center.DispachEvent("E");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:win"}));
}

// The chain keeps duplicates, and a removal takes out one copy. The steps go from a,b,a to a,b,
// then to b, then to no chain at all.
TEST_F(EventCenterTest, DuplicatesAreCalledTwiceAndRemovedOneAtATimeFromTheEnd) {
  center.AddEventListener("E", &a, &Box::onCoin);
  center.AddEventListener("E", &b, &Box::onCoin);
  center.AddEventListener("E", &a, &Box::onCoin);
  center.DispachEvent("E", 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:coin 1", "b:coin 1", "a:coin 1"}));

  // The last copy of a goes: a stays first.
  heard.clear();
  // Searching from the end turns a,b,a into a,b. Searching from the front would leave b,a, and the
  // order of `heard` below would show it.
  center.RemoveEventListener("E", &a, &Box::onCoin);
  center.DispachEvent("E", 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:coin 2", "b:coin 2"}));

  // A handler that is not in the chain changes nothing.
  Box c{&heard, "c"};
  // The name is known and the signature fits, so a missing handler is no error. Removal throws for
  // an unknown name or another signature.
  center.RemoveEventListener("E", &c, &Box::onCoin);
  EXPECT_EQ(center.listenerCount("E"), 2u);

  center.RemoveEventListener("E", &a, &Box::onCoin);
  center.RemoveEventListener("E", &b, &Box::onCoin);
  EXPECT_EQ(center.listenerCount("E"), 0u);
  // An emptied chain is taken out of the table, so the name has no signature any more and behaves
  // as if it had not been registered.
  EXPECT_EQ(center.signatureOf("E"), nullptr);
  // The name is gone: a typed dispatch does nothing, removing again is an error.
  heard.clear();
  center.DispachEvent("E", 3);
  EXPECT_TRUE(heard.empty());
  EXPECT_THROW(center.RemoveEventListener("E", &a, &Box::onCoin), gdk_center::ListenerException);
}

// Shows the other half of the rule for unheard events: a dispatch without arguments throws when
// the name has no listeners, even if it had one before, while one with arguments returns quietly.
TEST_F(EventCenterTest, LastNoArgumentHandlerRemovedMakesTheNextDispatchFail) {
  center.AddEventListener(EventID::GAME_WIN, &a, &Box::onWin);
  center.RemoveEventListener(EventID::GAME_WIN, &a, &Box::onWin);
  EXPECT_THROW(center.DispachEvent(EventID::GAME_WIN), gdk_center::BroadcastException);
  // Another signature may take the name over once it is free.
  center.AddEventListener(EventID::GAME_WIN, &a, &Box::onCoin);
  // The pointer is non-null here because the add above has just created a chain. The new signature
  // replaces Callback, which the name had before it was emptied.
  EXPECT_EQ(center.signatureOf(EventID::GAME_WIN)->name, "Callback<int>");
}

// Builds the chain a/onWin, d/onWin, a/"lambda" and then tries removals that match half of the
// pair and removals that match both halves.
TEST_F(EventCenterTest, HandlersAreEqualByTargetAndOperation) {
  DerivedBox d;
  d.heard = &heard;
  d.name = "d";
  // Same operation on other targets, or another operation on the same target: not equal.
  center.AddEventListener("E", &a, &Box::onWin);
  center.AddEventListener("E", &d, &Box::onWin);  // a subclass registering a base operation
  // Lambdas cannot be compared with each other, so the key "lambda" stands in for the operation
  // when callbacks are compared.
  center.AddEventListener("E", Callback<>(&a, "lambda", [this] { heard.push_back("a:lambda"); }));
  // Right operation but wrong target; the next line has the right target but the wrong key. Both
  // must leave the three handlers in place.
  center.RemoveEventListener("E", &b, &Box::onWin);
  center.RemoveEventListener("E", Callback<>(&a, "other key", [] {}));
  EXPECT_EQ(center.listenerCount("E"), 3u);
  // The same pair again, however it is spelled, is equal.
  center.RemoveEventListener("E", Callback<>(&a, "lambda", [] {}));
  // Registered through a DerivedBox pointer and removed through a Box pointer. Both name the same
  // object and the same inherited operation, so they must compare equal.
  center.RemoveEventListener("E", static_cast<Box*>(&d), &Box::onWin);
  // A const operation is another operation of the same target.
  center.AddEventListener("E", &a, &Box::onLook);
  center.DispachEvent("E");
  // The lambda and d are gone by now, so what remains is a/onWin followed by a/onLook. The lambda
  // removal above passed an empty body, which shows that the function itself takes no part in
  // equality.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:win", "a:look"}));
  center.RemoveEventListener("E", &a, &Box::onLook);
  EXPECT_EQ(center.listenerCount("E"), 1u);
}

// A dispatch works on the chain as it was at its start, so handlers may add and remove listeners
// while it runs. Changes count from the next dispatch on.
TEST_F(EventCenterTest, ADispatchCallsTheChainAsItStoodWhenItBegan) {
  Box late{&heard, "late"};
  int selfCalls = 0;
  // The lambda captures `self` by reference so that it can hand an equal callback to the removal.
  // It runs during the dispatch, when `self` is fully built.
  Callback<> self(&a, "self", [&] {
    ++selfCalls;
    center.RemoveEventListener("E", self);
  });
  center.AddEventListener("E", self);
  // b's handler removes c (still called this time) and adds `late` (called next time).
  Box c{&heard, "c"};
  center.AddEventListener("E", Callback<>(&b, "remover", [&] {
                            heard.push_back("b:remover");
                            center.RemoveEventListener("E", &c, &Box::onWin);
                            center.AddEventListener("E", &late, &Box::onWin);
                          }));
  center.AddEventListener("E", &c, &Box::onWin);

  // The dispatch starts with self, remover, c. Self leaves without making the loop skip the
  // remover, c is still called although it was just removed, and `late` is not called yet.
  center.DispachEvent("E");
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:remover", "c:win"}));

  heard.clear();
  // The chain is now remover, late. The remover asks for c to be removed again, which changes
  // nothing because c is absent, and appends `late` a second time.
  center.DispachEvent("E");
  EXPECT_EQ(selfCalls, 1);
  // The second copy of `late` added by this dispatch waits for the next one.
  EXPECT_EQ(heard, (std::vector<std::string>{"b:remover", "late:win"}));
  // The remover plus two copies of `late`, one added by each dispatch.
  EXPECT_EQ(center.listenerCount("E"), 3u);
}

// An exception from a handler is neither swallowed nor wrapped: it leaves DispachEvent with its
// own type and text, and handlers after it in the chain are not called.
TEST_F(EventCenterTest, AFailingHandlerStopsTheDispatchAndReachesTheSender) {
  center.AddEventListener("E", &a, &Box::onCoin);
  center.AddEventListener("E", Callback<int>(&b, "fail", [](int) { throw eng::Error("board is gone"); }));
  center.AddEventListener("E", &b, &Box::onCoin);
  // Asking errorText for eng::Error checks the type too, since another standard exception would
  // come back with the "wrong error type" prefix.
  EXPECT_EQ(errorText<eng::Error>([&] { center.DispachEvent("E", 7); }), "board is gone");
  // The first handler had already run and its effect stays. The third one, b's onCoin, must not
  // appear.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:coin 7"}));
}

TEST_F(EventCenterTest, TypedArgumentsArriveWhole) {
  center.AddEventListener(EventID::GAME_BALL_FORCE, &a, &Box::onForce);
  center.AddEventListener(EventID::OPEN_TRUE_ANSWER, &a, &Box::onAnswer);
  Area got;
  // The reference passed to the handler is copied into `got`, because the check happens after the
  // dispatch has returned.
  center.AddEventListener(EventID::GAME_DAOJU_SHEXIAN, Callback<Area>(&a, "area", [&](const Area& e) { got = e; }));
  std::string text;
  center.AddEventListener("T", Callback<std::string>(&a, "t", [&](const std::string& s) { text = s; }));

  center.DispachEvent(EventID::GAME_BALL_FORCE, eng::Vec2(0.5f, -1));
  center.DispachEvent(EventID::OPEN_TRUE_ANSWER, std::vector<std::string>{"ma", "pa"}, true);
  center.DispachEvent(EventID::GAME_DAOJU_SHEXIAN, Area{2, 5, 7});
  // A literal is a character array and not a std::string, yet it has to reach a
  // Callback<std::string> chain. The dispatch therefore treats it as a string when it picks the
  // signature.
  center.DispachEvent("T", "a literal is a string");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:force 0.500000,-1.000000", "a:answer ma pa right"}));
  // Packs three one-digit fields into one number: 2 * 100 + 5 * 10 + 7 = 257. Swapped or lost
  // fields would give another value.
  EXPECT_EQ(got.type * 100 + got.row * 10 + got.col, 257);
  EXPECT_EQ(text, "a literal is a string");
}

// The two centers keep separate chains for the same name and raise exception types nested in their
// own class, so a caller has to catch the type of the center it used.
TEST_F(EventCenterTest, TheEditorCenterIsSeparateWithItsOwnErrors) {
  gdk_EventManager& editor = gdk_EventManager::Instance();
  editor.AddEventListener("CHOOSE", &a, &Box::onCoin);
  // The name was registered with the editor center one line earlier and must stay unknown to the
  // game's center.
  EXPECT_EQ(center.listenerCount("CHOOSE"), 0u);
  EXPECT_THROW(editor.AddEventListener("CHOOSE", &a, &Box::onWin), gdk_EventManager::ListenerException);
  EXPECT_THROW(editor.DispachEvent("CHOOSETYPE"), gdk_EventManager::BroadcastException);
  EXPECT_THROW(center.DispachEvent("CHOOSETYPE"), gdk_center::BroadcastException);
  editor.DispachEvent("CHOOSE", 4);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:coin 4"}));
}

// The facade's static calls work on the same rules as the center, and setButtonEnabled is a
// dispatch of "GDK_BUTTON_ENABLED" with one bool.
TEST_F(EventCenterTest, FacadeForwardsAndButtonsHearTheEnabledFlag) {
  std::vector<bool> flags;
  gdk_center_facade::AddEventListener("GDK_BUTTON_ENABLED",
                                      Callback<bool>(&a, "button", [&](bool on) { flags.push_back(on); }));
  gdk_center_facade::setButtonEnabled(false);
  gdk_center_facade::setButtonEnabled(true);
  EXPECT_EQ(flags, (std::vector<bool>{false, true}));
  gdk_center_facade::AddEventListener(EventID::UPDATA_COIN, &a, &Box::onCoin);
  gdk_center_facade::DispachEvent(EventID::UPDATA_COIN, 120);
  gdk_center_facade::RemoveEventListener(EventID::UPDATA_COIN, &a, &Box::onCoin);
  // The last listener is gone, so this dispatch is dropped quietly because it carries an argument.
  // The entry for 121 must not show up below.
  gdk_center_facade::DispachEvent(EventID::UPDATA_COIN, 121);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:coin 120"}));
}

// ---- trace

namespace {
// Records a trace file around each test. The trace opens after the base reset and closes before
// the next one, so the file covers just the body of the test.
class EventTraceTest : public EventCenterTest {
 protected:
  void SetUp() override {
    EventCenterTest::SetUp();
    // The process id keeps test processes running at the same time from writing to one file.
    file = (std::filesystem::temp_directory_path() / ("bv-events-" + std::to_string(::getpid()) + ".jsonl")).string();
    eng::Trace::open(file);
  }
  void TearDown() override {
    eng::Trace::close();
    std::filesystem::remove(file);
    EventCenterTest::TearDown();
  }
  /// The event lines written so far, without their frame numbers.
  std::vector<nlohmann::json> events() {
    // Closes the trace so that its lines are complete in the file before they are read. Call this
    // after the last dispatch of a test.
    eng::Trace::close();
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["kind"] != "event") continue;
      // The remaining fields are compared exactly, and the frame number is not part of what these
      // tests fix.
      j.erase("frame");
      out.push_back(j);
    }
    return out;
  }
  std::string file;
};
}  // namespace

// A line is written for each dispatch whether or not it is heard: apart from "W", none of these
// names has a listener. The arguments form a JSON array, which is empty for a dispatch without
// arguments.
TEST_F(EventTraceTest, EveryDispatchWritesItsNameAndArgumentsAsJson) {
  center.AddEventListener("W", &a, &Box::onWin);
  center.DispachEvent("W");
  center.DispachEvent("I", 3);
  center.DispachEvent("B", false);
  center.DispachEvent("S", "hi");
  // Widened to double, 0.1f is about 0.10000000149, which is not equal to the 0.1 expected below.
  // The trace has to write the short decimal form of the float.
  center.DispachEvent("F", 0.1f);
  center.DispachEvent("V", eng::Vec2(1.5f, -2));
  // The expected line holds [3.0, 4.0]: a Vec3 is traced by x and y, and the 9 in z is left out.
  center.DispachEvent("V3", eng::Vec3(3, 4, 9));
  center.DispachEvent("L", std::vector<int>{1, 2, 3});
  center.DispachEvent("R", Area{1, 2, 3});
  // Two arguments give two elements, and the list stays nested as the first one: [["x"], true].
  center.DispachEvent("P", std::vector<std::string>{"x"}, true);
  EXPECT_THROW(center.DispachEvent("NOBODY"), gdk_center::BroadcastException);  // still traced
  // Lines of the editor center carry an extra "center" key, while those of gdk_center have none.
  gdk_EventManager::Instance().DispachEvent("CHOOSE", 5);

  auto expected = nlohmann::json::parse(R"([
    {"kind": "event", "name": "W", "args": []},
    {"kind": "event", "name": "I", "args": [3]},
    {"kind": "event", "name": "B", "args": [false]},
    {"kind": "event", "name": "S", "args": ["hi"]},
    {"kind": "event", "name": "F", "args": [0.1]},
    {"kind": "event", "name": "V", "args": [[1.5, -2.0]]},
    {"kind": "event", "name": "V3", "args": [[3.0, 4.0]]},
    {"kind": "event", "name": "L", "args": [[1, 2, 3]]},
    {"kind": "event", "name": "R", "args": [{"type": 1, "row": 2, "col": 3}]},
    {"kind": "event", "name": "P", "args": [["x"], true]},
    {"kind": "event", "name": "NOBODY", "args": []},
    {"kind": "event", "name": "CHOOSE", "args": [5], "center": "gdk_EventManager"}
  ])");
  auto got = events();
  // Must abort on a mismatch, because the loop below indexes both arrays by the same counter.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << i;
}

// ---- the emit script command

namespace {
// Runs emit commands from script text against live listeners. run, listen and got are public
// because the table's lambdas reach them through an EmitTest reference, where protected members
// would not be accessible.
class EmitTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gdk_center::registerScriptCommands();
    // Lets emit read a JSON object as an Area. Without this the object case would have no argument
    // type to match.
    gdk_center::addScriptArgType<Area>();
    gdk_center::addScriptEventName("E");  // a test event outside the game's list
  }

 public:
  void run(const std::string& script) {
    // Parsing happens here, so a malformed line throws at once. The commands themselves run during
    // the frames that follow.
    eng::Script::loadText(script);
    frames(3);
  }
  // Listens for one argument of type T and stores its text form in `got`. T has to be named by the
  // caller, as it fixes the signature of the chain. An event with several arguments needs its own
  // Callback.
  template <class T>
  void listen(const std::string& name, std::function<std::string(const T&)> show) {
    gdk_center::Instance().AddEventListener(
        name, Callback<T>(this, name, [this, show](const T& v) { got.push_back(show(v)); }));
  }
  std::vector<std::string> got;
};

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (auto& e : v) s += (s.empty() ? "" : "|") + e;
  return s;
}
// Dumps each number as JSON, which also reveals its type: an int 1 gives "1" and a float 1 gives
// "1.0". A wrongly chosen element type therefore changes the text.
template <class T>
std::string numbers(const std::vector<T>& v) {
  std::string s;
  for (auto& e : v) s += (s.empty() ? "" : ",") + nlohmann::json(e).dump();
  return s;
}
}  // namespace

// The text of an argument does not settle its type; the registered listeners do. The same 5
// arrives as int 5 or float 5.0, and a pair of numbers can become a Vec2 or a list of two ints.
TEST_F(EmitTest, ArgumentsAreReadAsTheListenersTypes) {
  struct Case {
    std::string arg;
    std::function<void(EmitTest&)> listen;
    std::string heard;
  } cases[] = {
      {"5", [](EmitTest& t) { t.listen<int>("E", [](int v) { return "int " + std::to_string(v); }); }, "int 5"},
      {"-12", [](EmitTest& t) { t.listen<int>("E", [](int v) { return "int " + std::to_string(v); }); }, "int -12"},
      {"5", [](EmitTest& t) { t.listen<float>("E", [](float v) { return "float " + nlohmann::json(v).dump(); }); },
       "float 5.0"},
      {"2.5", [](EmitTest& t) { t.listen<float>("E", [](float v) { return "float " + nlohmann::json(v).dump(); }); },
       "float 2.5"},
      {"true", [](EmitTest& t) { t.listen<bool>("E", [](bool v) { return v ? "yes" : "no"; }); }, "yes"},
      {"\"two words\"", [](EmitTest& t) { t.listen<std::string>("E", [](const std::string& v) { return v; }); },
       "two words"},
      {"[3, -4.5]",
       [](EmitTest& t) {
         // The braces build a JSON array of the two floats, which prints as [3.0,-4.5].
         t.listen<eng::Vec2>("E", [](const eng::Vec2& v) { return "vec " + nlohmann::json({v.x, v.y}).dump(); });
       },
       "vec [3.0,-4.5]"},
      {"[3, 4]", [](EmitTest& t) { t.listen<std::vector<int>>("E", numbers<int>); }, "3,4"},
      {"[1, 2, 3]", [](EmitTest& t) { t.listen<std::vector<int>>("E", numbers<int>); }, "1,2,3"},
      {"[0.5, 1]", [](EmitTest& t) { t.listen<std::vector<float>>("E", numbers<float>); }, "0.5,1.0"},
      {"[]", [](EmitTest& t) { t.listen<std::vector<std::string>>("E", joined); }, ""},
      {"[\"a\", \"b\"]", [](EmitTest& t) { t.listen<std::vector<std::string>>("E", joined); }, "a|b"},
      {R"({"type": 2, "row": 3, "col": 4})",
       [](EmitTest& t) { t.listen<Area>("E", [](const Area& e) { return nlohmann::json(e).dump(); }); },
       R"({"col":4,"row":3,"type":2})"},
      {R"([["a", "b"], false])",
       [](EmitTest& t) {
         // Registered by hand because this event has two parameters. The outer JSON array is
         // spread over them: ["a", "b"] becomes the list and false the flag.
         gdk_center::Instance().AddEventListener(
             "E", Callback<std::vector<std::string>, bool>(&t, "pair", [&t](const std::vector<std::string>& w, bool r) {
               t.got.push_back(joined(w) + (r ? " right" : " wrong"));
             }));
       },
       "a|b wrong"},
  };
  for (auto& c : cases) {
    // The cases listen to "E" with different types, so the previous chain has to go before the
    // next listener is added.
    gdk_center::Instance().clearForTests();
    got.clear();
    errors.clear();
    c.listen(*this);
    run("emit E " + c.arg + "\n");
    EXPECT_EQ(errors, std::vector<std::string>{}) << c.arg;
    // Also checks that there was exactly one call. For the empty list the expected result is one
    // empty string, which differs from no call at all.
    EXPECT_EQ(got, std::vector<std::string>{c.heard}) << c.arg;
  }
}

// A failing emit is reported through `errors` and the script goes on with its next command.
TEST_F(EmitTest, NoArgumentEmitsAndFailuresAreReportedWithoutStoppingTheScript) {
  int wins = 0;
  gdk_center::Instance().AddEventListener(EventID::GAME_WIN, Callback<>(this, "win", [&] { ++wins; }));
  listen<eng::Vec2>(EventID::GAME_BALL_FORCE, [](const eng::Vec2&) { return "force"; });
  // A typed emit nobody hears is dropped; one the listeners cannot take is reported.
  run("emit UPDATA_RECORD\nemit GAME_WIN\nemit UPDATA_COIN 3\nemit GAME_BALL_FORCE \"up\"\nemit GAME_WIN\n");
  // The second GAME_WIN is the last command, after both failing ones, so a count of 2 shows that
  // the script ran to its end.
  EXPECT_EQ(wins, 2);
  EXPECT_TRUE(got.empty());
  // Two and not three: UPDATA_COIN 3 has no listener but carries an argument, so it leaves no
  // error.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Broadcasting message \"UPDATA_RECORD\" but no listener found."), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("Broadcasting message \"GAME_BALL_FORCE\" but listeners have a different signature"),
            std::string::npos)
      << errors[1];
}

// These errors come from loadText itself, before a frame runs. The message has the form "script
// line N: reason: line", with the whole source line repeated at the end.
TEST_F(EmitTest, ArgumentsThatReadAsNothingStopTheScriptAtParse) {
  struct Case {
    std::string line, error;
  } cases[] = {
      {"emit E [1,", "script line 1: event argument is not JSON: [1,: emit E [1,"},
      {"emit E {\"x\": \"y\"}", "script line 1: no event argument type reads {\"x\": \"y\"}: emit E {\"x\": \"y\"}"},
      {"emit E [1, \"a\", true]",
       "script line 1: no event argument type reads [1, \"a\", true]: emit E [1, \"a\", true]"},
      {"emit", "script line 1: expected \"emit NAME [ARG]\": emit"},
      {"emit GAME_WINN",
       "script line 1: unknown event \"GAME_WINN\": emit sends the events of the game's list (EventID): emit "
       "GAME_WINN"},
  };
  for (auto& c : cases) {
    try {
      eng::Script::loadText(c.line + "\n");
      // Reached when loadText did not throw. It records the failure without leaving the loop, so
      // the remaining cases are still checked.
      ADD_FAILURE() << c.line;
    } catch (const eng::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}
