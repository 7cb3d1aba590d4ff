/*
 * Turns an id with arguments into text in the current language and keeps bound labels up to date.
 * A request runs through render(), which looks the id up in a table read on first use, falls back
 * to the other language, picks a plural form and lets fill() put the arguments in. All shared data
 * sits in one State: the chosen language, both tables, the ids already reported, the listeners and
 * the living LocalText components. Those components enter and leave the list themselves, and
 * setLanguage() walks it before it calls the listeners. A process reset clears the rest, so tables
 * and language are then worked out afresh.
 */
#include "framework/text_table.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/number.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/resources.h"
#include "engine/script.h"

namespace i18n {
namespace {

constexpr const char* kPrefKey = "language";

/// One entry: a text, or plural forms by name ("one", "other").
struct Entry {
  std::string text;
  // Empty for a plain text, which is how render() tells the two kinds apart; otherwise it holds
  // "other", as table() checks.
  std::map<std::string, std::string> forms;
};

struct Table {
  // Set before the file is read, so a failed read is not tried, or logged, again until a reset.
  bool loaded = false;
  std::string file;  ///< the path the table was read from, for errors
  std::unordered_map<std::string, Entry> entries;
};

struct State {
  // Empty until decided; language() leaves it empty while the preference store is closed.
  std::optional<Language> current;
  Table tables[2];
  std::set<std::pair<int, std::string>> reported;  ///< (language, id) already logged missing
  std::vector<std::function<void()>> listeners;
  std::function<std::string()> systemLocale;
  std::vector<LocalText*> labels;  ///< every LocalText alive, in the order they were made
};

// Built on first call, so static initialisers and LocalText constructors can use it whatever order
// the source files are initialised in.
State& state() {
  static State s;
  return s;
}

// `labels` is left out of the reset on purpose: each LocalText removes itself when destroyed, and
// one that outlives the reset must still be found by setLanguage().
const bool kRegistered = eng::ProcessState::add({"text table", eng::ResetStage::Framework, eng::Lifetime::Process, [] {
                                                   State& s = state();
                                                   s.current.reset();
                                                   for (Table& t : s.tables) t = Table{};
                                                   s.reported.clear();
                                                   s.listeners.clear();
                                                   s.systemLocale = nullptr;
                                                 }});

/// The streaming folders the game ships with (kept before anyone changes the list): a table
/// that no streaming folder holds, such as in a folder of one's own levels, is read from there.
const std::vector<std::string>& shippedDirs() {
  static const std::vector<std::string> dirs = eng::Resources::streamingDirs();
  return dirs;
}
// Calls shippedDirs() during static initialisation. Without it the copy would be taken at the
// first table read, when the list may already be a different one.
const bool kShippedKnown = !shippedDirs().empty();

// The slot in State::tables, and also the language part of the keys in `reported`.
int index(Language lang) { return lang == Language::Chinese ? 0 : 1; }
Language other(Language lang) { return lang == Language::Chinese ? Language::English : Language::Chinese; }

std::string relPath(Language lang) { return "Jsons/Lang/" + std::string(code(lang)) + ".json"; }

/// Reads the table of `lang` once. A file that cannot be read or parsed is one error and an
/// empty table (every id then falls back to the other language); an entry of the wrong shape
/// is one error naming it, and the other entries stay.
Table& table(Language lang) {
  Table& t = state().tables[index(lang)];
  if (t.loaded) return t;
  t.loaded = true;
  std::string rel = relPath(lang);
  std::string full = eng::Resources::streamingFile(rel);
  for (const std::string& d : shippedDirs()) {
    std::error_code ec;
    // The first shipped folder with the file wins, since `full` is no longer empty after it.
    // Passing `ec` makes a file system error count as "not there" instead of throwing.
    if (full.empty() && std::filesystem::is_regular_file(d + "/" + rel, ec)) full = d + "/" + rel;
  }
  t.file = full.empty() ? "StreamingAssets/" + rel : full;
  std::string body;
  try {
    // Thrown inside the try so that a missing file and an unreadable one end in the same log line
    // and the same empty table.
    if (full.empty()) throw eng::Error("missing file: " + rel);
    body = eng::Resources::readFile(full);
  } catch (const eng::Error& e) {
    eng::Log::error("text table " + t.file + ": cannot be read (" + e.what() + ")");
    return t;
  }
  // The `false` turns parse exceptions off: broken JSON comes back as a discarded value, tested
  // next.
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    eng::Log::error("text table " + t.file + ": not a JSON object of texts by id; no text is read from it");
    return t;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    Entry e;
    bool ok = true;
    if (it->is_string()) {
      e.text = it->get<std::string>();
    } else if (it->is_object() && it->contains("other")) {
      for (auto f = it->begin(); f != it->end(); ++f) {
        if (!f->is_string())
          ok = false;
        else
          e.forms[f.key()] = f->get<std::string>();
      }
    } else {
      ok = false;
    }
    if (!ok) {
      eng::Log::error("text table " + t.file + ": entry \"" + it.key() +
                      "\" is neither a text nor plural forms with \"other\"; it is left out");
      continue;
    }
    t.entries.emplace(it.key(), std::move(e));
  }
  return t;
}

/// The plural form of `n` in `lang`: English has "one" for 1, Chinese only "other".
const std::string& pluralForm(const Entry& e, long long n, Language lang) {
  if (lang == Language::English && n == 1) {
    // An English entry without "one" uses "other" for 1 as well.
    auto it = e.forms.find("one");
    if (it != e.forms.end()) return it->second;
  }
  return e.forms.at("other");
}

const Arg* findArg(const Words& w, std::string_view name) {
  for (const Arg& a : w.args)
    if (a.name == name) return &a;
  return nullptr;
}

const Entry* lookUp(const std::string& id, Language lang) {
  Table& t = table(lang);
  auto it = t.entries.find(id);
  return it == t.entries.end() ? nullptr : &it->second;
}

// Declared ahead because fill() and render() call each other when an argument is itself an entry.
std::string render(const Words& w, Language lang);

/// Fills the {name} places of `pattern` with the arguments of `w`. A place without an
/// argument stays as it is written.
std::string fill(const std::string& pattern, const Words& w, Language lang) {
  std::string out;
  out.reserve(pattern.size());
  size_t i = 0;
  while (i < pattern.size()) {
    size_t open = pattern.find('{', i);
    if (open == std::string::npos) break;
    size_t close = pattern.find('}', open);
    if (close == std::string::npos) break;
    out.append(pattern, i, open - i);
    const Arg* a = findArg(w, std::string_view(pattern).substr(open + 1, close - open - 1));
    if (!a) {
      out.append(pattern, open, close - open + 1);
    } else if (a->kind == Arg::Kind::Number) {
      out += number(a->number, lang);
    } else if (a->kind == Arg::Kind::Id) {
      // The nested entry gets no arguments, so its own places stay as written and the recursion
      // ends after one level, even if an entry names itself.
      out += render(Words{a->text, {}}, lang);
    } else {
      out += a->text;
    }
    i = close + 1;
  }
  out.append(pattern, i, std::string::npos);
  return out;
}

std::string render(const Words& w, Language lang) {
  const Entry* e = lookUp(w.id, lang);
  Language used = lang;
  if (!e) {
    State& s = state();
    // insert() reports true just the first time, so a label rewritten many times logs its missing
    // id once per language.
    if (s.reported.insert({index(lang), w.id}).second)
      eng::Log::error("text table " + table(lang).file + ": no text for \"" + w.id + "\"");
    e = lookUp(w.id, other(lang));
    // From here plural rule and number format follow the language the text was found in, so an
    // English fallback text keeps English forms and grouping.
    used = other(lang);
    if (!e) return w.id;
  }
  if (e->forms.empty()) return fill(e->text, w, used);
  const Arg* n = findArg(w, "n");
  // Without a numeric argument "n" the count is taken as 0, which selects "other". A verbatim "1"
  // does not count as a number here.
  return fill(pluralForm(*e, n && n->kind == Arg::Kind::Number ? n->number : 0, used), w, used);
}

// The hook set by setSystemLocale() is asked first; an empty answer, or an environment variable
// that is set but empty, passes the question on to the next source.
std::string localeFromSystem() {
  if (state().systemLocale) {
    std::string l = state().systemLocale();
    if (!l.empty()) return l;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "";
}

}  // namespace

std::string_view code(Language lang) { return lang == Language::Chinese ? "zh" : "en"; }

Language fromLocale(std::string_view locale) {
  if (locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') && (locale[1] == 'h' || locale[1] == 'H'))
    return Language::Chinese;
  return Language::English;
}

Language systemLanguage() { return fromLocale(localeFromSystem()); }

void setSystemLocale(std::function<std::string()> source) { state().systemLocale = std::move(source); }

Language language() {
  State& s = state();
  if (s.current) return *s.current;
  // Not remembered in `current`: a call made before the store opens must not hide the stored
  // choice from later calls.
  if (!eng::Prefs::isOpen()) return systemLanguage();
  Language lang = systemLanguage();
  auto& prefs = eng::Prefs::get();
  if (prefs.hasKey(kPrefKey)) {
    std::string stored = prefs.getString(kPrefKey);
    if (stored == "zh" || stored == "en")
      lang = stored == "zh" ? Language::Chinese : Language::English;
    else
      eng::Log::error("stored language \"" + stored + "\" is neither \"zh\" nor \"en\"; the system's is shown");
  }
  s.current = lang;
  return lang;
}

void setLanguage(Language lang, bool store) {
  State& s = state();
  // Must come before the relabelling, because relabel() reads the language through language().
  s.current = lang;
  if (store && eng::Prefs::isOpen()) eng::Prefs::get().setString(kPrefKey, std::string(code(lang)));
  // Both lists are copied before they are walked, so a change to the original cannot invalidate
  // the loop. A listener that registers another one is fine: the new one is first called at the
  // next change.
  std::vector<LocalText*> labels = s.labels;
  // A label whose text was set directly since the last relabelling no longer holds its words and
  // is skipped, so that text survives.
  for (LocalText* l : labels)
    if (l->holds()) l->relabel();
  auto listeners = s.listeners;
  for (auto& fn : listeners) fn();
}

void registerScriptCommands() {
  eng::ScriptCommand cmd;
  cmd.minArgs = cmd.maxArgs = 1;
  cmd.usage = "language zh|en";
  cmd.validate = [](const std::vector<std::string>& a) {
    if (a[0] != "zh" && a[0] != "en") throw eng::Error("language: \"" + a[0] + "\" is neither zh nor en");
  };
  cmd.run = [](const std::vector<std::string>& a) {
    // Whatever is not "zh" becomes English here; validate above is what rejects other words. The
    // default `store` applies, so the choice is kept.
    setLanguage(a[0] == "zh" ? Language::Chinese : Language::English);
    return eng::ScriptStep{};
  };
  eng::Script::addCommand("language", cmd);
}

void onLanguageChanged(std::function<void()> fn) { state().listeners.push_back(std::move(fn)); }

// Arguments are compared by position, so the same ones in another order make the Words unequal.
bool Words::operator==(const Words& o) const {
  if (id != o.id || args.size() != o.args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const Arg &a = args[i], &b = o.args[i];
    if (a.name != b.name || a.kind != b.kind || a.number != b.number || a.text != b.text) return false;
  }
  return true;
}

Words tr(std::string id, std::vector<Arg> args) { return Words{std::move(id), std::move(args)}; }

std::string text(const Words& words) { return render(words, language()); }
std::string text(const Words& words, Language lang) { return render(words, lang); }

std::string number(long long n, Language lang) {
  // Negating the smallest long long would overflow. Adding 1 first keeps the negation in range,
  // and the 1 is given back in unsigned arithmetic.
  std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
  if (lang == Language::English && digits.size() > 3) {
    std::string grouped;
    // The first group takes what is left over from threes: 12500 has 5 digits, so `lead` is 2 and
    // the result "12,500". For 123456 the remainder is 0 and becomes 3; otherwise the text would
    // start with a comma.
    size_t lead = digits.size() % 3;
    if (lead == 0) lead = 3;
    grouped.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) grouped += "," + digits.substr(i, 3);
    digits = grouped;
  }
  return n < 0 ? "-" + digits : digits;
}

std::string number(long long n) { return number(n, language()); }

std::string shortNumber(long long n, int digits, Language lang) {
  const unsigned long long size = n < 0 ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n);
  // The minus sign is not counted, and a `digits` below 1 is treated as 1.
  if (std::to_string(size).size() <= static_cast<size_t>(std::max(digits, 1))) return number(n, lang);
  // Uses lookUp() and not render(), so a language without this entry logs no error.
  const Entry* e = lookUp("number.short", lang);
  if (!e) e = lookUp("number.short", other(lang));
  if (!e) return number(n, lang);
  // The largest unit the entry names that `size` reaches.
  int power = 0;
  unsigned long long unit = 1;
  const std::string* pattern = nullptr;
  for (const auto& [name, form] : e->forms) {
    const auto p = eng::parseNumber<int>(name);
    // Forms come in text order, where "12" precedes "3", so smaller powers than the one held must
    // be skipped. "other", which the table demands, is no number and drops out too. 18 is the
    // highest power of ten a long long can reach.
    if (!p || *p < 1 || *p > 18 || *p <= power) continue;
    unsigned long long u = 1;
    for (int i = 0; i < *p; ++i) u *= 10;
    if (size < u) continue;
    power = *p;
    unit = u;
    pattern = &form;
  }
  if (!pattern) return number(n, lang);
  const unsigned long long whole = size / unit;
  std::string figures = std::to_string(whole);
  if (whole < 10)
    if (const unsigned long long tenth = size % unit / (unit / 10); tenth > 0) figures += "." + std::to_string(tenth);
  // The figures go in as verbatim text, so fill() neither groups nor reformats them. The sign is
  // put in front because `size` dropped it.
  return (n < 0 ? "-" : "") + fill(*pattern, Words{"number.short", {{"n", figures}}}, lang);
}

std::string shortNumber(long long n, int digits) { return shortNumber(n, digits, language()); }

// Asks this one table without falling back to the other language, and logs nothing about a missing
// id.
bool has(std::string_view id, Language lang) { return table(lang).entries.count(std::string(id)) > 0; }

std::vector<std::string> ids(Language lang) {
  std::vector<std::string> out;
  for (auto& [id, e] : table(lang).entries) out.push_back(id);
  // The map has no fixed order; sorting makes the list the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// `label` must be non-null and sit on a node. A node has one LocalText, which a second call
// reuses, and relabel() writes without asking holds(), so binding also takes over a label whose
// text was set directly.
void bind(eng::Text* label, Words words) {
  eng::Node* n = label->node();
  auto* lt = n->getComponent<LocalText>();
  if (!lt) lt = n->addComponent<LocalText>();
  lt->label_ = label;
  lt->words_ = std::move(words);
  lt->relabel();
}

// The pointer leads into the LocalText itself, so a later bind() changes what it shows and it ends
// with the component.
const Words* boundWords(const eng::Text* label) {
  if (!label || !label->node()) return nullptr;
  auto* lt = label->node()->getComponent<LocalText>();
  return lt && lt->holds() ? &lt->words() : nullptr;
}

LocalText::LocalText() { state().labels.push_back(this); }

LocalText::~LocalText() {
  auto& v = state().labels;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LocalText::relabel() {
  // Null between the component's creation and the moment bind() sets it.
  if (!label_) return;
  written_ = text(words_);
  label_->setText(written_);
}

// Compares texts, not writes: setting the very text already shown leaves the binding in force.
bool LocalText::holds() const { return label_ && label_->text() == written_; }

}  // namespace i18n
