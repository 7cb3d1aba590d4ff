// The text tables: the language from the system and the stored choice, texts with arguments,
// plurals and numbers, bound labels that follow the language, and what a missing id or a
// broken table file does. The shipped tables are checked against each other.
#include "framework/text_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "engine/image.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "support/engine_fixture.h"

using i18n::Language;

namespace {

/// Sets (or, with nullopt, clears) an environment variable for the test's length.
class ScopedEnv {
 public:
  // The old value is saved before anything changes, so the destructor can put back exactly what
  // the process had.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The value is copied into a string because the `setenv` or `unsetenv` below may overwrite or
    // free what `getenv` points to.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // The variable is restored even when an ASSERT leaves the test early, since the guard is a local
  // object.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  // Holding nothing means the variable was not set before. The destructor then removes it, which
  // differs from setting it to an empty string.
  std::optional<std::string> old_;
};

TEST(TextLanguage, ChineseForZhLocalesEnglishForEveryOther) {
  // The Chinese rows vary in case, separator and suffix, so the language part alone must decide.
  // "z" is too short to be a match, and "" must be read without reaching past its end.
  const std::pair<const char*, Language> cases[] = {
      {"zh_CN.UTF-8", Language::Chinese}, {"zh_TW", Language::Chinese},
      {"zh-Hans", Language::Chinese},     {"ZH", Language::Chinese},
      {"zh", Language::Chinese},          {"en_US.UTF-8", Language::English},
      {"de_DE.UTF-8", Language::English}, {"C", Language::English},
      {"POSIX", Language::English},       {"", Language::English},
      {"z", Language::English},           {"C.UTF-8", Language::English},
  };
  for (auto& [locale, lang] : cases) EXPECT_EQ(i18n::fromLocale(locale), lang) << locale;
}

TEST(TextLanguage, SystemVariablesInTheirOrderEmptyOnesSkipped) {
  using V = std::optional<std::string>;
  // Each variable has three states: nullopt for unset, "" for set but empty, and a locale. The
  // first two must lead to the same result.
  struct Case {
    V all, messages, lang;
    Language want;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "zh_CN.UTF-8", Language::Chinese},
      {std::nullopt, std::nullopt, "en_GB.UTF-8", Language::English},
      {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},  // LC_ALL first
      {std::nullopt, "zh_CN.UTF-8", "en_US.UTF-8", Language::Chinese},   // then LC_MESSAGES
      {"", "", "zh_CN.UTF-8", Language::Chinese},                        // empty ones do not count
      {std::nullopt, std::nullopt, std::nullopt, Language::English},     // none at all
  };
  for (const Case& c : cases) {
    // The guards live for one pass of the loop, so the real environment is back before the next
    // case. The tester's own LC_ALL cannot leak in, since nullopt clears it.
    ScopedEnv a("LC_ALL", c.all), m("LC_MESSAGES", c.messages), l("LANG", c.lang);
    EXPECT_EQ(i18n::systemLanguage(), c.want)
        << c.all.value_or("-") << " " << c.messages.value_or("-") << " " << c.lang.value_or("-");
  }
}

TEST(TextNumbers, EnglishGroupsThousandsChineseDoesNot) {
  // The last row is the lowest value of `long long`, written as a subtraction because its digits
  // without the sign do not fit the type. Its sign cannot be dropped by negating it, as the
  // positive value would overflow.
  const std::tuple<long long, const char*, const char*> cases[] = {
      {0, "0", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1000", "1,000"},
      {12500, "12500", "12,500"},
      {-1234567, "-1234567", "-1,234,567"},
      {9223372036854775807LL, "9223372036854775807", "9,223,372,036,854,775,807"},
      {-9223372036854775807LL - 1, "-9223372036854775808", "-9,223,372,036,854,775,808"},
  };
  for (auto& [n, zh, en] : cases) {
    EXPECT_EQ(i18n::number(n, Language::Chinese), zh);
    EXPECT_EQ(i18n::number(n, Language::English), en);
  }
}

/// A streaming folder of our own with the two table files written by each test.
class TextTableTest : public EngineTest {
 protected:
  // The old folders are saved before they are replaced, and the process id in the folder name
  // keeps test programs running at the same time apart. Tests may still rewrite a table in their
  // body, because a table is read when a text is first asked for and not when the folder is set.
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = eng::Resources::streamingDirs();
    dir_ = std::filesystem::temp_directory_path() / ("bv-texts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Jsons/Lang");
    eng::Resources::setStreamingDirs({dir_.string()});
    // The two tables differ on purpose: "only.zh" has no English entry, and "coins" is a plain
    // string here but has plural forms in English. The tests on missing ids and plurals rest on
    // this.
    write("zh", R"({"hi": "你好", "coins": "{n} 个金币", "only.zh": "只有中文", "who": "{name} 来了",
                    "skin": "{skin}皮肤", "skin.fire": "烈焰"})");
    write("en", R"({"hi": "Hello", "coins": {"one": "{n} coin", "other": "{n} coins"}, "who": "{name} is here",
                    "skin": "{skin} skin", "skin.fire": "Fire"})");
  }
  // The saved folders go back before the temporary one is deleted, so the resource system is not
  // left pointing at a removed folder.
  void TearDown() override {
    eng::Resources::setStreamingDirs(saved_);
    std::filesystem::remove_all(dir_);
    EngineTest::TearDown();
  }
  // The stream is a temporary that closes at the end of the statement, so the whole file is on
  // disk before the next lookup. It replaces an earlier table of the same language.
  void write(const std::string& lang, const std::string& body) {
    std::ofstream(dir_ / "Jsons/Lang" / (lang + ".json")) << body;
  }
  std::string file(const std::string& lang) const { return (dir_ / "Jsons/Lang" / (lang + ".json")).string(); }

  // The root that is handed over as the streaming folder; the tables lie in `Jsons/Lang` below it.
  std::filesystem::path dir_;
  std::vector<std::string> saved_;
};

TEST_F(TextTableTest, ArgumentsPluralsAndNumbersInEachLanguage) {
  struct Case {
    i18n::Words words;
    const char* zh;
    const char* en;
  };
  // The words carry an id and arguments but no language, so one value serves both columns. The
  // number 12500 is grouped in English only, and 0 takes the "other" form. An `Arg::id` argument
  // is itself looked up in the language shown: "skin.fire" becomes 烈焰 or Fire before it fills
  // {skin}.
  const Case cases[] = {
      {i18n::tr("hi"), "你好", "Hello"},
      {i18n::tr("coins", {{"n", 1}}), "1 个金币", "1 coin"},
      {i18n::tr("coins", {{"n", 0}}), "0 个金币", "0 coins"},
      {i18n::tr("coins", {{"n", 12500}}), "12500 个金币", "12,500 coins"},
      {i18n::tr("who", {{"name", "Ann {n}"}}), "Ann {n} 来了", "Ann {n} is here"},  // shown as it is
      {i18n::tr("who"), "{name} 来了", "{name} is here"},                           // no argument: left as written
      {i18n::tr("skin", {i18n::Arg::id("skin", "skin.fire")}), "烈焰皮肤", "Fire skin"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(i18n::text(c.words, Language::Chinese), c.zh) << c.words.id;
    EXPECT_EQ(i18n::text(c.words, Language::English), c.en) << c.words.id;
  }
  // The message is built only when the check fails, so `front()` is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TextTableTest, ShortNumbersTakeTheLargestUnitOfTheTableAndNeverShowMore) {
  // Units as the shipped tables name them: thousands in English, ten thousands in Chinese.
  write("zh", R"({"number.short": {"other": "{n}", "4": "{n}万", "8": "{n}亿"}})");
  // Each key is a power of ten: "3" stands for 1,000 and "6" for 1,000,000. "other" is the form
  // without a unit.
  write("en", R"({"number.short": {"other": "{n}", "3": "{n}K", "6": "{n}M", "9": "{n}B"}})");
  // The second column is how many digits may stand in full: 1000 stays whole with 4 but becomes 1K
  // with 3. For 1234567 in English the largest unit that fits is a million, giving 1.234567, cut
  // to 1.2M. In Chinese it is 123 times ten thousand, and the tenth is dropped because 123 is not
  // below ten.
  const std::tuple<long long, int, const char*, const char*> cases[] = {
      {0, 4, "0", "0"},
      {9999, 4, "9999", "9,999"},  // four digits are written in full
      {10000, 4, "1万", "10K"},
      {12500, 4, "1.2万", "12K"},  // a tenth only below ten of the unit
      {99999, 4, "9.9万", "99K"},  // cut, not rounded up to 10万 or 100K
      {999999, 4, "99万", "999K"},
      {1234567, 4, "123万", "1.2M"},
      {12345678, 4, "1234万", "12M"},
      {2147483647, 4, "21亿", "2.1B"},  // the most a total can hold
      {-12500, 4, "-1.2万", "-12K"},
      {1000, 3, "1000", "1K"},  // Chinese has no unit that small
      {999, 3, "999", "999"},
      {9223372036854775807LL, 4, "92233720368亿", "9223372036B"},
  };
  for (auto& [n, digits, zh, en] : cases) {
    EXPECT_EQ(i18n::shortNumber(n, digits, Language::Chinese), zh) << n;
    EXPECT_EQ(i18n::shortNumber(n, digits, Language::English), en) << n;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TextTableTest, MissingIdIsOneErrorAndShowsTheOtherLanguageOrTheId) {
  // The tables from `SetUp` have no "number.short" entry. That is allowed and reports nothing, as
  // the count of two errors further down includes this call.
  EXPECT_EQ(i18n::shortNumber(12500, 4, Language::English), "12,500") << "no units: written in full";
  EXPECT_EQ(i18n::text(i18n::tr("only.zh"), Language::English), "只有中文");
  EXPECT_EQ(i18n::text(i18n::tr("only.zh"), Language::English), "只有中文");
  EXPECT_EQ(i18n::text(i18n::tr("nowhere"), Language::Chinese), "nowhere");
  ASSERT_EQ(errors.size(), 2u);  // once per id and language, however often it is asked for
  // The errors come in the order of the lookups. Each names the table file of the language asked
  // for, even though the first text was then found in the other one.
  EXPECT_NE(errors[0].find(file("en")), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"only.zh\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find(file("zh")), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("\"nowhere\""), std::string::npos) << errors[1];
}

TEST_F(TextTableTest, BrokenTableIsOneErrorAndTheOtherLanguageShows) {
  const std::pair<const char*, const char*> broken[] = {
      {"not json", R"({"hi": "Hello",)"},
      {"not an object", R"(["Hello"])"},
      {"empty file", ""},
  };
  for (auto& [what, body] : broken) {
    // The reset drops the tables already read, so each pass reads the new broken file. The
    // streaming folder outlasts it, as the error still names the file in the temporary folder.
    eng::ProcessState::reset();
    errors.clear();
    write("en", body);
    EXPECT_EQ(i18n::text(i18n::tr("hi"), Language::English), "你好") << what;
    // This must be an ASSERT, since the next line reads the first error.
    ASSERT_FALSE(errors.empty()) << what;
    EXPECT_NE(errors[0].find(file("en")), std::string::npos) << what << ": " << errors[0];
    EXPECT_EQ(i18n::text(i18n::tr("hi"), Language::Chinese), "你好") << what;  // the other table is untouched
  }
}

TEST_F(TextTableTest, TableNoStreamingFolderHoldsIsTheShippedOne) {
  // Only the English file goes, while the folder stays set, so the search has to go on past it to
  // the shipped table. No error is expected on the way.
  std::filesystem::remove(file("en"));  // a folder of one's own levels holds no texts
  EXPECT_EQ(i18n::text(i18n::tr("game.title"), Language::English), "Brick Volley");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TextTableTest, EntryOfTheWrongShapeIsLeftOutAndTheOthersStay) {
  // "coins" is wrong because its plural forms lack "other", and "who" because it is a number. Each
  // gives one error of its own when the table is read, before either id is asked for.
  write("en", R"({"hi": "Hello", "coins": {"one": "{n} coin"}, "who": 3})");
  EXPECT_EQ(i18n::text(i18n::tr("hi"), Language::English), "Hello");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("\"coins\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("\"who\""), std::string::npos) << errors[1];
  // The entry left out counts as missing, so the Chinese text is shown, with its {n} still filled
  // in.
  EXPECT_EQ(i18n::text(i18n::tr("coins", {{"n", 2}}), Language::English), "2 个金币");
  // `has` answers for the one language given: "who" is in the Chinese table, yet the answer here
  // is false.
  EXPECT_FALSE(i18n::has("who", Language::English));
  EXPECT_TRUE(i18n::has("hi", Language::English));
}

TEST_F(TextTableTest, BoundLabelsFollowTheLanguageUnlessSetOver) {
  // The language is set outright so that the first texts do not depend on the machine's locale.
  // The second argument, false, keeps the choice out of the stored preferences.
  i18n::setLanguage(Language::Chinese, false);
  auto* a = scene().createChild("A")->addComponent<eng::Text>();
  auto* b = scene().createChild("B")->addComponent<eng::Text>();
  eng::Node* hidden = scene().createChild("Hidden");
  // The node is switched off before its label is added, so the label is bound while inactive. The
  // change of language must reach it all the same.
  hidden->setActive(false);
  auto* c = hidden->addComponent<eng::Text>();
  i18n::bind(a, i18n::tr("coins", {{"n", 1}}));
  i18n::bind(b, i18n::tr("hi"));
  i18n::bind(c, i18n::tr("hi"));
  EXPECT_EQ(a->text(), "1 个金币");
  b->setText("7");  // set over: not the table's any more
  // `setText` alone ends the binding; no separate call is needed. That is why "7" survives the
  // switch to English below.
  EXPECT_EQ(i18n::boundWords(b), nullptr);
  ASSERT_NE(i18n::boundWords(a), nullptr);
  // Words compare by value, id and arguments together, so a freshly built one equals the one that
  // was bound.
  EXPECT_EQ(*i18n::boundWords(a), i18n::tr("coins", {{"n", 1}}));

  int heard = 0;
  i18n::onLanguageChanged([&] { ++heard; });
  // One switch must redraw every label still bound and call the listener once, not once per label.
  i18n::setLanguage(Language::English, false);
  EXPECT_EQ(a->text(), "1 coin");
  EXPECT_EQ(b->text(), "7");
  EXPECT_EQ(c->text(), "Hello");  // hidden panels are ready when they show
  EXPECT_EQ(heard, 1);
  i18n::bind(a, i18n::tr("coins", {{"n", 3}}));  // binding again replaces the words
  EXPECT_EQ(a->text(), "3 coins");
  // The switch back shows that the second binding took the place of the first: the count is 3, and
  // not the 1 bound at the start.
  i18n::setLanguage(Language::Chinese, false);
  EXPECT_EQ(a->text(), "3 个金币");
}

TEST_F(TextTableTest, TheChoiceIsStoredAndWinsOverTheSystem) {
  // The test opens a preference file of its own in the data folder and deletes the key, so a
  // choice left by an earlier run cannot decide the result.
  eng::Prefs::open(eng::dataDir() + "/texts-prefs.db");
  eng::Prefs::get().deleteKey("language");
  // LANG is the only variable set, so the system's answer is Chinese throughout. English can then
  // come only from a choice.
  ScopedEnv all("LC_ALL", std::nullopt), msg("LC_MESSAGES", std::nullopt), lang("LANG", "zh_CN.UTF-8");
  EXPECT_EQ(i18n::language(), Language::Chinese);  // nothing chosen: the system's

  i18n::setLanguage(Language::English, false);  // not kept
  // The reset forgets the language in use, as a new start of the program would, so the next call
  // works it out again from the store and the system.
  eng::ProcessState::reset();
  EXPECT_EQ(i18n::language(), Language::Chinese);

  i18n::setLanguage(Language::English);  // the player's choice
  eng::ProcessState::reset();
  EXPECT_EQ(i18n::language(), Language::English);
  EXPECT_EQ(eng::Prefs::get().getString("language"), "en");

  // A value that names no language gives one error and falls back to the system's language. The
  // stored value is left as it was.
  eng::Prefs::get().setString("language", "klingon");
  eng::ProcessState::reset();
  errors.clear();
  EXPECT_EQ(i18n::language(), Language::Chinese);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("klingon"), std::string::npos) << errors[0];
  EXPECT_EQ(eng::Prefs::get().getString("language"), "klingon");  // nothing is lost by reading it
  eng::Prefs::get().deleteKey("language");
  eng::Prefs::close();
}

TEST_F(TextTableTest, BrowserLocaleComesBeforeTheVariables) {
  ScopedEnv all("LC_ALL", std::nullopt), msg("LC_MESSAGES", std::nullopt), lang("LANG", "zh_CN.UTF-8");
  std::string browser = "en-US";
  // The function reads `browser` through a reference each time it is called. Changing the string
  // below therefore changes the answer without registering it again.
  i18n::setSystemLocale([&] { return browser; });
  // LANG says Chinese, so English can only have come from the browser.
  EXPECT_EQ(i18n::systemLanguage(), Language::English);
  browser = "";  // no answer: the variables
  EXPECT_EQ(i18n::systemLanguage(), Language::Chinese);
}

/// The {name} places of a text.
std::set<std::string> places(const std::string& s) {
  // A set makes the order and repetition of places irrelevant, since a translation may need its
  // words in another order.
  std::set<std::string> out;
  // The expression is static so that it is compiled once. Names may hold letters, digits and
  // underscores, which leaves out "{}" and names with a dot.
  static const std::regex re(R"(\{([A-Za-z0-9_]+)\})");
  // Group 1 is the name without its braces: "{n} coins" gives "n".
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) out.insert((*it)[1]);
  return out;
}

// Parsing is told not to throw: a missing or damaged file gives a value that is not an object. The
// check then fails, and the caller gets an empty map.
std::map<std::string, nlohmann::json> shipped(const std::string& lang) {
  std::ifstream in(std::string(BV_TEST_DIR) + "/../assets/StreamingAssets/Jsons/Lang/" + lang + ".json");
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  EXPECT_TRUE(doc.is_object()) << lang << ".json does not parse";
  std::map<std::string, nlohmann::json> out;
  if (doc.is_object())
    for (auto it = doc.begin(); it != doc.end(); ++it) out[it.key()] = it.value();
  return out;
}

// The places of all plural forms are joined, so one form may leave out a place another has. With
// "a coin" and "{n} coins" the result is still {n}.
std::set<std::string> placesOf(const nlohmann::json& v) {
  if (v.is_string()) return places(v.get<std::string>());
  std::set<std::string> out;
  for (auto& f : v) {
    auto p = places(f.get<std::string>());
    out.insert(p.begin(), p.end());
  }
  return out;
}

TEST(ShippedTexts, BothLanguagesHaveTheSameIdsAndPlaces) {
  auto zh = shipped("zh"), en = shipped("en");
  for (auto& [id, v] : zh) {
    // This has to stop the test, because `en[id]` on the next line would add an empty entry for a
    // missing id.
    ASSERT_TRUE(en.count(id)) << "en.json has no \"" << id << "\"";
    EXPECT_EQ(placesOf(v), placesOf(en[id])) << id;
  }
  // The loop above finds ids missing from English; this one finds those missing from Chinese.
  for (auto& [id, v] : en) EXPECT_TRUE(zh.count(id)) << "zh.json has no \"" << id << "\"";
  for (auto* table : {&zh, &en})
    for (auto& [id, v] : *table) {
      // An entry with plural forms needs "other", the form used when no more special one fits.
      EXPECT_TRUE(v.is_string() || (v.is_object() && v.contains("other"))) << id;
      if (v.is_object()) {
        for (auto& f : v) EXPECT_TRUE(f.is_string()) << id;
      }
    }
}

}  // namespace
