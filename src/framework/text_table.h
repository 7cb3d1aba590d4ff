#pragma once
// Every word the player sees comes from one text table per language, keyed by id:
// StreamingAssets/Jsons/Lang/zh.json (Simplified Chinese) and en.json (English). Code and
// templates name ids, never words:
//
//   kit::label(card, "Tip", i18n::tr("daily.tip"), 26, {0, 360}, {560, 44});
//   i18n::bind(levelText, i18n::tr("pass.level", {{"n", level}}));   // "关卡:3" / "Level 3"
//
// A table is read from the first streaming folder that holds it, else from the shipped one.
// An entry is a text with {name} places for its arguments, or, for a count, an object of plural
// forms picked by the argument "n" ({"one": "{n} coin", "other": "{n} coins"}; Chinese has only
// "other"). Numbers are written the language's way (English groups thousands: 12,500).
//
// The language is the player's choice (settings, kept in the preference store under
// "language"), else the system's: LC_ALL, LC_MESSAGES, LANG on the desktop (a browser build
// asks the browser through setSystemLocale), Chinese for zh*, English otherwise.
//
// A label bound with bind() follows the language: setLanguage() relabels every bound label that
// exists, on every screen, at once. A missing id, or a table file that cannot be read, is one
// error in the log naming the file and the id, and the label still shows something: the text of
// the other language, else the id itself.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace eng {
class Text;
}

namespace i18n {

enum class Language { Chinese, English };

/// "zh" or "en": the language's code in file names and in the preference store.
std::string_view code(Language lang);
/// The language of a code, a locale name or a browser tag ("zh_CN.UTF-8", "zh-Hans", "en-US"):
/// Chinese for anything starting with "zh", English otherwise.
Language fromLocale(std::string_view locale);
/// The language the system asks for: the first of LC_ALL, LC_MESSAGES, LANG that is set and
/// not empty (the browser's language on a web build), through fromLocale; English when none is.
Language systemLanguage();
/// Where a build without those variables asks for the system's locale name (a browser build
/// reads navigator.language); an empty answer falls back to the variables.
void setSystemLocale(std::function<std::string()> source);

/// The language shown now: the stored choice, else the system's (decided on first use).
Language language();
/// Shows `lang` from now on and relabels every bound label; `store` keeps it as the player's
/// choice in the preference store (the settings row does; start-up and tests need not).
void setLanguage(Language lang, bool store = true);
/// Runs `fn` after every language change (after the labels were relabelled), until the next
/// process reset: texts put together in code, the window's title.
void onLanguageChanged(std::function<void()> fn);

/// The script command `language zh|en`: shows that language as the settings row does (the choice
/// is stored).
void registerScriptCommands();

/// One argument of a text: a number (written the language's way, and picking plurals when
/// named "n"), a text shown as it is, or the id of another entry (shown in the same language).
struct Arg {
  enum class Kind { Number, Verbatim, Id };
  Arg(std::string name, long long number) : name(std::move(name)), kind(Kind::Number), number(number) {}
  Arg(std::string name, int number) : Arg(std::move(name), static_cast<long long>(number)) {}
  Arg(std::string name, const char* text) : name(std::move(name)), kind(Kind::Verbatim), text(text) {}
  Arg(std::string name, std::string text) : name(std::move(name)), kind(Kind::Verbatim), text(std::move(text)) {}
  /// An argument that is itself an entry of the table (a skin's name inside a sentence).
  static Arg id(std::string name, std::string id) {
    Arg a(std::move(name), std::move(id));
    a.kind = Kind::Id;
    return a;
  }
  std::string name;
  Kind kind;
  long long number = 0;
  std::string text;
};

/// A text named by its id and arguments; what labels hold, so they can be written again in
/// another language.
struct Words {
  std::string id;
  std::vector<Arg> args;
  bool operator==(const Words& o) const;
};

/// Names the entry `id` (with its arguments) for a label or for text().
Words tr(std::string id, std::vector<Arg> args = {});

/// The text of `words` in the language shown now (or in `lang`).
std::string text(const Words& words);
std::string text(const Words& words, Language lang);
/// A number written the language's way: 12500 in Chinese, 12,500 in English.
std::string number(long long n, Language lang);
std::string number(long long n);
/// `n` short enough for a chip or a pill: written in full (as number()) while it has at most
/// `digits` digits, else in the largest unit of the entry "number.short" that it reaches, with
/// a tenth only below ten of it, cut rather than rounded so a total never shows more than it
/// holds: 1.2K, 12K, 999K, 2.1B in English, 1.2万, 1234万, 21亿 in Chinese. The entry's forms
/// are named by the unit's power of ten ("3": "{n}K"); a language without a unit that fits
/// writes `n` in full.
std::string shortNumber(long long n, int digits, Language lang);
std::string shortNumber(long long n, int digits = 4);

/// Whether the table of `lang` has an entry `id` (the walk over every screen checks both).
bool has(std::string_view id, Language lang);
/// Every id of the table of `lang`.
std::vector<std::string> ids(Language lang);

/// Shows `words` on `label` and keeps them there across language changes (a LocalText on the
/// label's node). Binding again replaces the words; setting the label's text directly ends
/// the binding (the next relabel leaves that label alone).
void bind(eng::Text* label, Words words);
/// The words bound to `label`, or null when its text was not bound (or was set over since).
const Words* boundWords(const eng::Text* label);

/// The relabelling part of a bound label (added by bind()).
class LocalText : public eng::Component {
 public:
  LocalText();
  ~LocalText() override;
  /// Writes the words in the language shown now on the node's Text.
  void relabel();
  const Words& words() const { return words_; }
  /// Whether the Text still shows what this component last wrote on it.
  bool holds() const;

 private:
  friend void bind(eng::Text*, Words);
  eng::Text* label_ = nullptr;
  Words words_;
  std::string written_;
};

}  // namespace i18n
