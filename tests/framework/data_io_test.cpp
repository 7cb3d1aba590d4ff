// Data access of the framework: preference store wrapper, the start stamp, JSON records and
// files from the streaming-assets folders, and the node pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/enemy_pool.h"
#include "framework/gdk_game_data.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_json_plus.h"
#include "framework/gdk_load.h"
#include "framework/gdk_local_storage.h"
#include "framework/gdk_www.h"
#include "framework/json_record.h"
#include "framework/time_model.h"

namespace {

// The id and price defaults differ from zero, so a member absent from the JSON shows up as -1 or 7
// and cannot be mistaken for a stored 0.
struct TestItem {
  int id = -1;
  int price = 7;
  bool sold = false;
};
// The order given here is also the order of the members in the written text, which the exact-text
// test below depends on.
JSON_RECORD(TestItem, id, price, sold)

struct TestShop {
  // Between them these members cover a string, a list of nested records, a float, a string-keyed
  // map and a fixed-size array.
  std::string title = "none";
  std::vector<TestItem> list;
  float ratio = 1.0f;
  std::map<std::string, int> counts;
  // Filled with 9 so that a JSON array shorter than three shows which slots were left alone: [4,
  // 5] gives 4, 5, 9.
  std::array<int, 3> slots{9, 9, 9};
};
JSON_RECORD(TestShop, title, list, ratio, counts, slots)

const std::string kFixtures = std::string(BV_TEST_DIR) + "/framework/fixtures";
// The one folder SetUp installs; tests that need an override folder or a URL replace the whole
// list themselves.
const std::string kShipped = kFixtures + "/StreamingAssets";
const std::string kOverride = kFixtures + "/Override";

// Collects engine log lines while alive.
class LogCapture {
 public:
  // The subscription holds `this`, so the object has to stay where it was built until the
  // destructor unsubscribes. Use it as a plain local.
  LogCapture() {
    id_ = eng::Log::subscribe([this](eng::LogLevel level, const std::string& text) {
      // Errors land in both lists, so `lines` keeps the full order while `errors` can be counted
      // on its own.
      lines.push_back(text);
      if (level == eng::LogLevel::Error) errors.push_back(text);
    });
  }
  ~LogCapture() { eng::Log::unsubscribe(id_); }
  // Compares whole lines, not parts of them, so callers must pass the prefix and the full path.
  bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::vector<std::string> lines, errors;

 private:
  int id_;
};

// Expects `fn` to raise eng::Error whose text contains every piece.
template <class F>
void expectError(F&& fn, std::vector<std::string> pieces) {
  // ADD_FAILURE does not leave the function, so the caller goes on to its next case. An exception
  // that is not an eng::Error passes through here and is left to GoogleTest to report.
  try {
    fn();
    ADD_FAILURE() << "no error raised";
  } catch (const eng::Error& e) {
    // Every piece is looked up on its own, in no particular order, and each one missing gives its
    // own failure with the full error text.
    for (auto& p : pieces) EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what() << "\nlacks: " << p;
  }
}

// Gives each test a reset process state, an empty preference store and the shipped fixture folder.
// The streaming folders outlive a single test, so they are saved and put back.
class DataIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessState::reset();
    // Has to be read before the next line replaces the list, or TearDown would restore the fixture
    // folder instead of the earlier ones.
    saved_ = eng::Resources::streamingDirs();
    eng::Resources::setStreamingDirs({kShipped});
    // Tests that expect an absent key, such as the one for a missing start stamp, depend on no
    // value being left from an earlier test.
    gdk_localStorage::deleteAll();
  }
  void TearDown() override {
    eng::Resources::setStreamingDirs(saved_);
    eng::ProcessState::reset();  // a pinned calendar must not reach the next test
  }
  std::vector<std::string> saved_;
};

// ---- preference store wrapper

TEST_F(DataIoTest, LocalStorageGivesZeroOrEmptyForUnknownKeysAndKeepsWrittenValues) {
  EXPECT_EQ(gdk_localStorage::getInt("never-written"), 0);
  EXPECT_EQ(gdk_localStorage::getFloat("never-written"), 0.0f);
  EXPECT_EQ(gdk_localStorage::getString("never-written"), "");
  // Asked after the three getters, so it also shows that reading an unknown key does not create
  // it.
  EXPECT_FALSE(gdk_localStorage::hasKey("never-written"));

  gdk_localStorage::setInt("coin", 250);
  // 0.25 has an exact binary form, which is why the value read back can be compared with plain
  // equality.
  gdk_localStorage::setFloat("MusicVolume", 0.25f);
  gdk_localStorage::setString("levelNote", "[{\"a\":1}]");
  EXPECT_EQ(gdk_localStorage::getInt("coin"), 250);
  EXPECT_EQ(gdk_localStorage::getFloat("MusicVolume"), 0.25f);
  EXPECT_EQ(gdk_localStorage::getString("levelNote"), "[{\"a\":1}]");

  gdk_localStorage::deleteKey("coin");
  EXPECT_FALSE(gdk_localStorage::hasKey("coin"));
  EXPECT_EQ(gdk_localStorage::getInt("coin"), 0);
  // Deleting one key must leave its neighbours in the store.
  EXPECT_TRUE(gdk_localStorage::hasKey("MusicVolume"));
}

// ---- TimeModel and the start stamp

TEST(TimeModelTest, BuildsDecimalTextWithoutLeadingZerosAndEnglishWeekdays) {
  // The numbers are raw std::tm fields apart from the full year: months and days of the year count
  // from 0, and weekday 0 is Sunday. `want` lists year, month, weekday, day of year, hour, minute,
  // second.
  struct Case {
    int year, mon, mday, wday, yday, hour, min, sec;
    TimeModel want;
  };
  // Second row traced: tm_mon 2 becomes "3", tm_wday 4 becomes "Thursday", and tm_yday 63 becomes
  // "64", which is 31 + 28 + 5 for 5 March. The 2024 row reaches day 366 of a leap year, and the
  // last two rows cover both ends of the weekday range.
  const Case cases[] = {
      {2026, 0, 1, 4, 0, 0, 0, 0, {"2026", "1", "Thursday", "1", "0", "0", "0"}},
      {2026, 2, 5, 4, 63, 7, 8, 9, {"2026", "3", "Thursday", "64", "7", "8", "9"}},
      {2024, 11, 31, 2, 365, 23, 59, 59, {"2024", "12", "Tuesday", "366", "23", "59", "59"}},
      {2025, 5, 1, 0, 151, 12, 30, 5, {"2025", "6", "Sunday", "152", "12", "30", "5"}},
      {2025, 5, 7, 6, 157, 1, 2, 3, {"2025", "6", "Saturday", "158", "1", "2", "3"}},
  };
  for (const auto& c : cases) {
    std::tm t{};
    // std::tm counts years from 1900. No mktime call follows, so the weekday and day of the year
    // reach the conversion exactly as the table gives them.
    t.tm_year = c.year - 1900;
    t.tm_mon = c.mon;
    t.tm_mday = c.mday;
    t.tm_wday = c.wday;
    t.tm_yday = c.yday;
    t.tm_hour = c.hour;
    t.tm_min = c.min;
    t.tm_sec = c.sec;
    EXPECT_EQ(timeModelOf(t), c.want) << c.year << "-" << c.mon + 1 << "-" << c.mday;
  }
}

// Runs without the fixture, so a calendar still pinned by an earlier test would make it fail. The
// time of day is left out because the clock moves on between the two readings.
TEST(TimeModelTest, CurrentTimeMatchesTheLocalClock) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  TimeModel m = currentTimeModel();
  EXPECT_EQ(m.Year, std::to_string(local.tm_year + 1900));
  EXPECT_EQ(m.DayOfYear, std::to_string(local.tm_yday + 1));  // 1-based
}

TEST_F(DataIoTest, CurrentTimeFollowsThePinnedCalendar) {
  // The month is 1-based here, unlike tm_mon. 3 January 2027 is a Sunday and the third day of the
  // year, and the time of day under a pinned calendar reads as 12:00:00.
  eng::Clock::setToday({2027, 1, 3});
  EXPECT_EQ(currentTimeModel(), (TimeModel{"2027", "1", "Sunday", "3", "12", "0", "0"}));
}

TEST_F(DataIoTest, LastTimeRoundTripsThroughThePreferenceKeyAsCompactJson) {
  const TimeModel t{"2026", "3", "Thursday", "64", "7", "8", "9"};
  // The check below fixes both the key and the exact text: numbers are stored as strings, without
  // spaces, in the member order of TimeModel. A change to either would no longer match stamps
  // written in this form.
  gdk_game_data::setLastTime(t);
  EXPECT_EQ(
      gdk_localStorage::getString("gdk_lastTime"),
      R"({"Year":"2026","Month":"3","DayOfWeek":"Thursday","DayOfYear":"64","Hour":"7","Minute":"8","Second":"9"})");
  EXPECT_EQ(gdk_game_data::lastTime(), t);
}

TEST_F(DataIoTest, LastTimeWithoutStampOrWithCorruptStampIsNow) {
  // The closing brace is missing, so the text fails as JSON before any member is looked at.
  const std::string corrupt = "{\"Year\":2026";
  // The run without a stamp must come first, while the key is still absent from SetUp; the second
  // run writes the corrupt text and leaves it there.
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "corrupt stamp" : "no stamp");
    if (stored) gdk_localStorage::setString("gdk_lastTime", corrupt);
    LogCapture log;
    // The clock may tick while lastTime runs, so the result is bracketed by two readings. If the
    // second turns from 9 to 10 in between, it still has to equal one of them.
    TimeModel before = currentTimeModel();
    TimeModel got = gdk_game_data::lastTime();
    TimeModel after = currentTimeModel();
    EXPECT_TRUE(got == before || got == after);
    if (stored) {
      // Fatal on a mismatch because the next line indexes the first error.
      ASSERT_EQ(log.errors.size(), 1u);
      EXPECT_NE(log.errors[0].find("gdk_lastTime"), std::string::npos);
      EXPECT_EQ(gdk_localStorage::getString("gdk_lastTime"), corrupt);  // kept for inspection
    } else {
      EXPECT_TRUE(log.errors.empty());
    }
  }
}

// ---- JSON records

TEST(JsonRecordTest, WritesCompactJsonInMemberOrderAndReadsItBack) {
  TestShop s;
  // The quotes inside the title have to come out escaped and be unescaped again on reading.
  s.title = "Coins \"x\"";
  s.list = {{1, 100, true}, {2, 7, false}};
  // Has to be written as 0.1. Widened to double first, the same value would print as
  // 0.10000000149011612.
  s.ratio = 0.1f;
  // Given as b, a but written as a, b, since std::map iterates in key order.
  s.counts = {{"b", 2}, {"a", 1}};
  s.slots = {1, 2, 3};
  const std::string text = gdk_jsonPlus::ToJson(s);
  EXPECT_EQ(text, R"({"title":"Coins \"x\"","list":[{"id":1,"price":100,"sold":true},{"id":2,"price":7,"sold":false}],)"
                  R"("ratio":0.1,"counts":{"a":1,"b":2},"slots":[1,2,3]})");
  TestShop back = gdk_jsonPlus::FromJson<TestShop>(text);
  // Writing the copy again and comparing texts checks all five members at once.
  EXPECT_EQ(gdk_jsonPlus::ToJson(back), text);
  // Records also work with nlohmann's own conversions, through the same checked reader.
  nlohmann::json j = s;
  EXPECT_EQ(gdk_jsonPlus::ToJson(j.get<TestShop>()), text);
  // Spoils one nested value to show that get<TestShop>() reports the same kind of member path as
  // FromJson does.
  j["list"][0]["id"] = "one";
  expectError([&] { (void)j.get<TestShop>(); }, {R"(member "list[0].id": expected integer, got string)"});
}

TEST(JsonRecordTest, WrongKindsNameTheMemberAndBothKinds) {
  // `message` is searched for inside the error text, so anything around it does not matter to this
  // test.
  struct Case {
    const char* json;
    const char* message;
  };
  // The path is built from member names, list indexes and map keys, as in list[1].id and counts.a;
  // a wrong top-level value has no member to name. For an int, 2.5 is refused as fractional and
  // 3000000000 as out of range, being above 2147483647. The number 1 is not taken as a boolean.
  const Case cases[] = {
      {R"({"title":5})", R"(member "title": expected string, got number)"},
      {R"({"list":[{"id":1},{"id":"2"}]})", R"(member "list[1].id": expected integer, got string)"},
      {R"({"list":[{"price":2.5}]})", R"(member "list[0].price": expected integer, got fractional number)"},
      {R"({"list":[{"price":3000000000}]})", R"(member "list[0].price": expected integer, got number out of range)"},
      {R"({"list":[{"sold":1}]})", R"(member "list[0].sold": expected boolean, got number)"},
      {R"({"ratio":"fast"})", R"(member "ratio": expected number, got string)"},
      {R"({"counts":{"a":null}})", R"(member "counts.a": expected integer, got null)"},
      {R"({"list":{}})", R"(member "list": expected array, got object)"},
      {R"([1,2])", R"(expected object, got array)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    expectError([&] { gdk_jsonPlus::FromJson<TestShop>(c.json); }, {c.message});
  }
}

TEST(JsonRecordTest, IntegralFloatsFillIntegerMembers) {
  // 3.0 has no fractional part and is accepted, where the table above shows 2.5 refused. The
  // absent id keeps its default of -1.
  auto s = gdk_jsonPlus::FromJson<TestShop>(R"({"list":[{"price":3.0}]})");
  ASSERT_EQ(s.list.size(), 1u);
  EXPECT_EQ(s.list[0].price, 3);
  EXPECT_EQ(s.list[0].id, -1);
}

// ---- JSON files from the streaming-assets folders

TEST_F(DataIoTest, LoadJsonKeepsDefaultsForMissingMembersAndSkipsUnknownOnes) {
  LogCapture log;
  auto all = gdk_load::loadJson<TestShop>("Jsons/records.json");
  EXPECT_TRUE(log.has("__X__:" + kShipped + "/Jsons/records.json"));
  // The file holds an object of named records, and loadJson returns them keyed by those names. The
  // size check comes before the lookups by name.
  ASSERT_EQ(all.size(), 2u);
  const TestShop& shop = all.at("Shop");
  EXPECT_EQ(shop.title, "Coins");
  ASSERT_EQ(shop.list.size(), 2u);
  EXPECT_EQ(shop.list[0].price, 100);
  EXPECT_TRUE(shop.list[0].sold);
  EXPECT_EQ(shop.list[1].id, 2);
  EXPECT_EQ(shop.list[1].price, 7);  // default kept
  EXPECT_FALSE(shop.list[1].sold);
  EXPECT_EQ(shop.ratio, 0.5f);
  EXPECT_EQ(shop.counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(shop.slots, (std::array<int, 3>{4, 5, 9}));  // short array: the rest keeps defaults

  // A record without these members still gets its entry, filled from the member defaults of
  // TestShop.
  const TestShop& empty = all.at("Empty");
  EXPECT_EQ(empty.title, "none");
  EXPECT_TRUE(empty.list.empty());
  EXPECT_EQ(empty.ratio, 1.0f);
}

TEST_F(DataIoTest, LoadJsonSReadsOneRecord) {
  // loadJsonS takes the whole file as a single record, where loadJson expects a name above each
  // record.
  TestShop level = gdk_load::loadJsonS<TestShop>("Jsons/level.json");
  EXPECT_EQ(level.title, "Level 1");
  ASSERT_EQ(level.list.size(), 1u);
  EXPECT_EQ(level.list[0].id, 5);
  EXPECT_EQ(level.ratio, 2.0f);
  // The facade hands out the same.
  EXPECT_EQ(gdk_game_manager::loadJsonS<TestShop>("Jsons/level.json").list[0].id, 5);
  EXPECT_EQ(gdk_game_manager::loadJson<TestShop>("Jsons/records.json").at("Shop").title, "Coins");
}

TEST_F(DataIoTest, BrokenOrMissingFilesRaiseOneErrorNamingTheFile) {
  struct Case {
    const char* path;
    std::vector<std::string> pieces;
  };
  // Errors from inside a file start with the path as it was passed, then the member path, which
  // for loadJson begins with the record name: Shop.list[2].price. Text that does not parse adds
  // the position, and a file that is not found gives "missing file:" before the path.
  const Case cases[] = {
      {"Jsons/wrong_type.json",
       {R"(Jsons/wrong_type.json: member "Shop.list[2].price": expected integer, got string)"}},
      {"Jsons/not_json.json", {"Jsons/not_json.json: not valid JSON", "line 1"}},
      {"Jsons/nope.json", {"missing file: Jsons/nope.json"}},
      {"../fixtures/StreamingAssets/Jsons/level.json", {"missing file: ../fixtures"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    expectError([&] { gdk_load::loadJson<TestShop>(c.path); }, c.pieces);
  }
  // A record file of the wrong shape names the file too.
  expectError([] { gdk_load::loadJsonS<std::vector<TestShop>>("Jsons/level.json"); },
              {"Jsons/level.json: expected array, got object"});
}

TEST_F(DataIoTest, OverrideFolderTakesPrecedenceOverTheShippedOne) {
  // List order is precedence: each file is taken from the first folder that has it, so the
  // override must come before the shipped one.
  eng::Resources::setStreamingDirs({kOverride, kShipped});
  EXPECT_EQ(gdk_www::filepath(), kOverride);
  LogCapture log;
  EXPECT_EQ(gdk_load::loadJsonS<TestShop>("Jsons/level.json").title, "Level 1 (override)");
  // The logged path names the folder that really supplied the file, which the title alone would
  // only imply.
  EXPECT_TRUE(log.has("__X__:" + kOverride + "/Jsons/level.json"));
  // Files the override folder lacks still come from the shipped folder.
  EXPECT_EQ(gdk_load::loadJsonS<TestShop>("Jsons/shipped_only.json").title, "shipped");
  EXPECT_TRUE(log.has("__X__:" + kShipped + "/Jsons/shipped_only.json"));
}

TEST_F(DataIoTest, UrlFolderIsReadThroughTheEngineAndLogged) {
  // The same fixture folder as before, but given with a scheme, which sends the read down the URL
  // path.
  const std::string url = "file://" + kShipped;
  eng::Resources::setStreamingDirs({url});
  LogCapture log;
  EXPECT_EQ(gdk_load::loadJsonS<TestShop>("Jsons/level.json").title, "Level 1");
  EXPECT_TRUE(log.has("__X__:" + url + "/Jsons/level.json"));
  // This prefix has one underscore after the X where the line before has two. Whole lines are
  // compared, so both must have been logged.
  EXPECT_TRUE(log.has("__X_:" + url + "/Jsons/level.json"));
  // An unreadable URL gives empty text, which then fails as JSON naming the file.
  EXPECT_EQ(gdk_www::Instance().loadJson("Jsons/nope.json"), "");
  // The same missing file reads differently by folder kind: a plain folder gives "missing file", a
  // URL folder gives empty text that fails in the JSON parser.
  expectError([] { gdk_load::loadJsonS<TestShop>("Jsons/nope.json"); }, {"Jsons/nope.json: not valid JSON"});
}

TEST_F(DataIoTest, WwwNodeIsPersistent) {
  // "thing" is the control: it must be gone after scene B loads, which proves that the scene was
  // really replaced.
  eng::World::get().registerScene("A", [](eng::Node& root) { root.createChild("thing"); });
  eng::World::get().registerScene("B", [](eng::Node&) {});
  eng::World::get().loadScene("A");
  // loadScene alone does not switch the scene; the pending load takes effect here.
  eng::World::get().applyPendingSceneLoad();
  // Fetched while scene A is current, so that the node has a scene change to survive.
  eng::Node* www = gdk_www::Instance().node();
  EXPECT_EQ(www->name(), "[wwwNode]");
  eng::World::get().loadScene("B");
  eng::World::get().applyPendingSceneLoad();
  // Compares pointers, so a new node created under the same name would not pass.
  EXPECT_EQ(eng::World::get().findAny("[wwwNode]"), www);
  EXPECT_EQ(eng::World::get().findAny("thing"), nullptr);
}

// ---- templates and the node pool

class PoolTest : public DataIoTest {
 protected:
  void SetUp() override {
    // The base goes first because it resets the process state; the templates and scenes below are
    // registered on top of that clean state.
    DataIoTest::SetUp();
    // Each template carries a child that says which template a node came from.
    for (const char* path : {"Test/Pool/brickA", "Test/Pool/brickB"})
      eng::World::get().registerTemplate(path,
                                         [path](eng::Node& root) { root.createChild(std::string("made:") + path); });
    // S1 supplies the scene root the tests attach nodes to, and S2 is there for the test that
    // changes scenes.
    eng::World::get().registerScene("S1", [](eng::Node&) {});
    eng::World::get().registerScene("S2", [](eng::Node&) {});
    eng::World::get().loadScene("S1");
    eng::World::get().applyPendingSceneLoad();
  }
  // Looks for the marker among direct children. The node's own name cannot tell the templates
  // apart, as the pool renames its nodes.
  static bool madeFrom(eng::Node* n, const std::string& path) { return n->findChildDirect("made:" + path) != nullptr; }
  // Bound when the fixture object is constructed, which is before SetUp resets the process state.
  // The reference is used afterwards, so the pool object has to stay at the same address across a
  // reset.
  EnemyPool& pool = EnemyPool::GetInstance();
};

TEST_F(PoolTest, LoadPrefabGivesAnUnparentedInstanceAndFailsForUnknownPaths) {
  eng::NodePtr n = gdk_load::loadPrefab("Test/Pool/brickA");
  // A prefab is named after the last part of its path. The pool, by contrast, names a node after
  // the pool it belongs to.
  EXPECT_EQ(n->name(), "brickA");
  EXPECT_EQ(n->parent(), nullptr);
  EXPECT_TRUE(madeFrom(n.get(), "Test/Pool/brickA"));
  expectError([] { gdk_load::loadPrefab("Test/Pool/none"); }, {"Test/Pool/none"});
  expectError([] { gdk_load::loadSprite("Test/NoSuchSprite"); }, {"missing sprite: Test/NoSuchSprite"});
}

TEST_F(PoolTest, RecycledNodeIsReusedActive) {
  EXPECT_EQ(pool.GetObjCount("brick"), 0);
  eng::NodePtr fresh = pool.GetObj("brick", "Test/Pool/brickA");
  EXPECT_EQ(fresh->name(), "brick");
  EXPECT_EQ(fresh->parent(), nullptr);
  EXPECT_TRUE(fresh->activeSelf());
  // GetObj returns a node with no parent. Attaching it to the scene means that recycling has to
  // move it, not just file it.
  eng::World::get().sceneRoot().addChild(fresh);

  // Recycling is given the node alone, without a pool name; the node's own name is "brick", the
  // same as the pool it must return to.
  pool.RecycleObj(fresh.get());
  EXPECT_EQ(pool.GetObjCount("brick"), 1);
  EXPECT_FALSE(fresh->activeSelf());
  EXPECT_EQ(fresh->parent(), PoolPlayer::Instance().GetObj());
  EXPECT_EQ(fresh->parent()->name(), "[poolnode]");

  eng::NodePtr again = pool.GetObj("brick", "Test/Pool/brickA");
  // `fresh` still holds the first node, so equality here means the very same node came back and
  // not a new one at a reused address.
  EXPECT_EQ(again, fresh);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(pool.GetObjCount("brick"), 0);
}

TEST_F(PoolTest, RecyclingTwiceFilesTheNodeOnce) {
  eng::NodePtr n = pool.GetObj("brick", "Test/Pool/brickA");
  pool.RecycleObj(n.get());
  pool.RecycleObj(n.get());
  EXPECT_EQ(pool.GetObjCount("brick"), 1);
  // Had the second recycle filed the node again, both calls here would return n and two users
  // would share one node. The first must give n and the second a different node.
  EXPECT_EQ(pool.GetObj("brick", "Test/Pool/brickA"), n);
  EXPECT_NE(pool.GetObj("brick", "Test/Pool/brickA"), n);
}

TEST_F(PoolTest, TemplateIsCachedByPoolName) {
  eng::Node* holder = eng::World::get().sceneRoot().createChild("holder");
  pool.CreateObj(2, "brick", "Test/Pool/brickA", holder);
  // Same pool name, other path: the template cached by the first call wins, so this path is
  // ignored and all 2 + 3 nodes carry the brickA marker.
  pool.CreateObj(3, "brick", "Test/Pool/brickB", holder);
  EXPECT_EQ(pool.GetObjCount("brick"), 5);
  ASSERT_EQ(holder->childCount(), 5u);
  for (auto& c : holder->children()) {
    EXPECT_EQ(c->name(), "brick");
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(madeFrom(c.get(), "Test/Pool/brickA"));
  }
  // Fresh nodes past the idle ones come from the cached template as well.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(pool.GetObj("brick", "Test/Pool/brickB")->activeSelf());
  EXPECT_TRUE(madeFrom(pool.GetObj("brick", "Test/Pool/brickB").get(), "Test/Pool/brickA"));
  // A null parent files the new nodes under "[poolnode]"; an unknown path fails.
  pool.CreateObj(1, "other", "Test/Pool/brickB", nullptr);
  // One and not six, because the bricks were created under `holder`.
  EXPECT_EQ(PoolPlayer::Instance().GetObj()->childCount(), 1u);
  expectError([&] { pool.CreateObj(1, "ghost", "Test/Pool/none", nullptr); }, {"Test/Pool/none"});
  // A failed creation must not leave an idle entry behind.
  EXPECT_EQ(pool.GetObjCount("ghost"), 0);
}

TEST_F(PoolTest, IdleNodesSurviveSceneLoadsAndDestroyedOnesAreSkipped) {
  eng::Node* inScene = eng::World::get().sceneRoot().createChild("sceneHolder");
  pool.CreateObj(1, "brick", "Test/Pool/brickA", inScene);  // dies with the scene
  eng::NodePtr kept = pool.GetObj("other", "Test/Pool/brickB");
  eng::World::get().sceneRoot().addChild(kept);
  // Moves the node from the scene to the persistent pool node; left under the scene root, it would
  // go the way of the other brick.
  pool.RecycleObj(kept.get());
  // The weak reference lets the test look at the node later without owning it. The strong pointer
  // is dropped before the scene change, since it would keep the node alive by itself and hide a
  // loss.
  eng::NodeRef keptRef = kept->weak();
  kept.reset();

  eng::World::get().loadScene("S2");
  eng::World::get().applyPendingSceneLoad();

  eng::Node* poolNode = eng::World::get().findAny("[poolnode]");
  // Fatal, like the next check, because the lines after them rely on both nodes existing.
  ASSERT_NE(poolNode, nullptr);
  ASSERT_NE(eng::lock(keptRef), nullptr);
  EXPECT_EQ(eng::lock(keptRef)->parent(), poolNode);
  EXPECT_EQ(pool.GetObjCount("other"), 1);
  EXPECT_EQ(pool.GetObj("other", "Test/Pool/brickB").get(), eng::lock(keptRef));

  // The idle "brick" was destroyed with the old scene: a fresh one is made instead.
  eng::NodePtr replacement = pool.GetObj("brick", "Test/Pool/brickA");
  EXPECT_EQ(replacement->name(), "brick");
  EXPECT_TRUE(replacement->activeSelf());
  EXPECT_EQ(replacement->parent(), nullptr);
  // Neither the destroyed node nor its replacement, which is in use, may count as idle.
  EXPECT_EQ(pool.GetObjCount("brick"), 0);
}

}  // namespace
