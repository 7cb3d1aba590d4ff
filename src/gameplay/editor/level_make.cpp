/*
 * Lets the user paint a level cell by cell, save it, play it at once or have a solver try it.
 * Palette presses travel as events from ItemBtn to chooseitem, which holds the current choice;
 * LevelMake copies that choice into the cell under the pointer on each frame of a press. Saving,
 * playing and verifying all start from record(), which turns the fields and cells into checked
 * LevelData or reports the first fault. A play-test leaves the scene, so the grid waits in a
 * static slot until OnStart takes it back, while LevelMakeSceneModule undoes the test state.
 * Verification runs in a child process, read by a separate thread and polled from OnUpdate.
 */
#include "gameplay/editor/level_make.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/child_process.h"
#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/number.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/gdk_center.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_ids.h"
#include "framework/json_record.h"
#include "framework/text_table.h"
#include "gameplay/gp_events.h"
#include "gameplay/gp_progress.h"
#include "platform/sdk_manager.h"

namespace fs = std::filesystem;

namespace editor {

// Gives no value for text that is not a number; range checks are left to the callers, which want a
// level of at least 1 and counts and stars of at least 0.
std::optional<int> fieldNumber(const std::string& text) { return eng::parseNumberTrimmed<int>(text); }

// Finds the record for cell k, counted from 1. With downSix an entry appears six rows further on,
// so ID 1 answers for k = 1 + kSixRows, and the first kSixRows cells stay empty for IDs from 1 up.
// The first match wins if IDs repeat. The pointer leads into data.Stage, so it must not outlive
// data or a change to that list.
const DataItem* entryFor(const LevelData& data, int k, bool downSix) {
  constexpr int kSixRows = 6 * level::kColumns;  // IDs of six file rows
  for (const DataItem& d : data.Stage)
    if (downSix ? d.ID + kSixRows == k : d.ID == k) return &d;
  return nullptr;
}

std::string outFile(int level) {
  return eng::dataDir() + "/StreamingAssets/out/Level_" + std::to_string(level) + "_cfg.json";
}

// Writes a temporary file beside the target and renames it into place, so a failed write leaves an
// earlier saved level as it was. Failures to create the folder, write or rename reach the caller
// as eng::Error.
void writeLevelFile(const LevelData& data, const std::string& file) {
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (ec) throw eng::Error("level file \"" + file + "\" cannot be written: " + ec.message());
  const std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << jsonrec::write(data).dump();
    // Buffered text can still fail to reach the disk, so it is flushed before the stream state is
    // tested.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(tmp, ec);  // a full disk keeps no half-written copy
      throw eng::Error("level file \"" + file + "\" cannot be written");
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    fs::remove(tmp);
    throw eng::Error("level file \"" + file + "\" cannot be written: " + ec.message());
  }
}

}  // namespace editor

// ---- ItemBtn

void ItemBtn::OnClick() { gdk_EventManager::Instance().DispachEvent(editor::CHOOSE, copy()); }
// The three handlers send the same kind of payload; the event name alone tells chooseitem whether
// the ID is a sprite code, a type or a colour index.
void ItemBtn::OnClickType() { gdk_EventManager::Instance().DispachEvent(editor::CHOOSETYPE, copy()); }
void ItemBtn::OnClickColor() { gdk_EventManager::Instance().DispachEvent(editor::CHOOSECOLOR, copy()); }

// ---- chooseitem

void chooseitem::_OnAwake() {
  // Listening from before the first frame: a palette press in the first frame still counts.
  auto& em = gdk_EventManager::Instance();
  em.AddEventListener(editor::CHOOSE, this, &chooseitem::OnChoose);
  em.AddEventListener(editor::CHOOSETYPE, this, &chooseitem::OnChooseType);
  em.AddEventListener(editor::CHOOSECOLOR, this, &chooseitem::OnChooseColor);
  listening_ = true;
}

// The event manager was given this object as listener, so the registrations must go before the
// object does. The flag makes a second call do nothing.
void chooseitem::UnLoad() {
  if (!listening_) return;
  auto& em = gdk_EventManager::Instance();
  em.RemoveEventListener(editor::CHOOSE, this, &chooseitem::OnChoose);
  em.RemoveEventListener(editor::CHOOSETYPE, this, &chooseitem::OnChooseType);
  em.RemoveEventListener(editor::CHOOSECOLOR, this, &chooseitem::OnChooseColor);
  listening_ = false;
}

// Type 3 looks its picture up by code, types 1 and 2 index their own lists. Another type, a code
// outside the list or a missing picture gives defaultsp, so codes from a level file need no range
// check before the call.
eng::SpritePtr chooseitem::getSprite(int code, int type) const {
  eng::SpritePtr s;
  if (type == 3) {
    s = eng::Resources::trySprite(level::colouredSprite(code));
  } else if (type == 1 && code >= 0 && code < static_cast<int>(sp.size())) {
    s = sp[code];
  } else if (type == 2 && code >= 0 && code < static_cast<int>(daojusp.size())) {
    s = daojusp[code];
  }
  return s ? s : defaultsp;
}

void chooseitem::setPreview(eng::SpritePtr s) {
  curSp = s ? s : defaultsp;
  if (image && curSp) image->setSprite(curSp);
}

// Runs after the handlers have reset item.num to 0, so an empty or refused field leaves the new
// choice with count 0, not the previous choice's count.
void chooseitem::takeCount() {
  if (!intputField || intputField->text().empty()) return;
  if (auto n = editor::fieldNumber(intputField->text()); n && *n >= 0) {
    item.num = *n;
  } else if (report) {
    report("count \"" + intputField->text() + "\" is not a whole number >= 0");
  }
}

void chooseitem::OnChoose(editor::Item btn) {
  item = editor::Item{btn.type, btn.ID, 0};
  setPreview(getSprite(btn.ID, btn.type));
  takeCount();
}

// Remembers the type for later colour presses, which combine it with their own index. The preview
// stays as it was, and the count field is not read here.
void chooseitem::OnChooseType(editor::Item btn) {
  item = editor::Item{btn.type, btn.ID, 0};
  colorType = btn.ID;
}

// Builds the coloured-brick code from two presses: with colorType 2, a colour button with ID 3
// gives 2 + 5 * 3 = 17. Codes stay distinct only while colorType keeps to five consecutive values.
void chooseitem::OnChooseColor(editor::Item btn) {
  item = editor::Item{btn.type, btn.ID, 0};
  setPreview(getSprite(colorType + 5 * btn.ID, 3));
  takeCount();
  item.ID = colorType + 5 * btn.ID;  // the level file's coloured-brick code
}

// Follows the count field while a choice is already made. Unlike a new choice, empty or refused
// text here keeps the last good number.
void chooseitem::OnChange() {
  if (!intputField) return;
  if (auto n = editor::fieldNumber(intputField->text()); n && *n >= 0) {
    item.num = *n;
  } else if (!intputField->text().empty() && report) {
    report("count \"" + intputField->text() + "\" is not a whole number >= 0");
  }
}

void chooseitem::OnOpenClick() {
  defaultOpen = !defaultOpen;
  if (openTip) i18n::bind(openTip, i18n::tr(defaultOpen ? "editor.lock.open" : "editor.lock.shut"));
}

// ---- LevelMake

namespace {
// Only bricks show a count, as on the board; an item keeps the number it was painted with.
void showCount(itemMake* cell) {
  // Must follow setNum, which decides the label's visibility from the count and could show it
  // again. Types 1 and 3 are the ones that keep their figures.
  if (cell->text && cell->type != 1 && cell->type != 3) cell->text->setEnabled(false);
}
}  // namespace

// The grid must outlive the editor scene during a play-test, so it sits in a function static and
// not in a member. OnPlay fills it and the next OnStart empties it.
std::optional<LevelData>& LevelMake::keptGrid() {
  static std::optional<LevelData> g;
  return g;
}

void LevelMake::OnStart() {
  // The editor needs the whole screen: no banner from the game scene stays over its buttons.
  SDKManager::Instance().HidenBanner();
  // Back from a play-test: the grid as it was painted.
  if (auto& kept = keptGrid()) {
    loadLevelData = *kept;
    if (intputFieldLevel) intputFieldLevel->setTextWithoutNotify(kept->Level);
    if (kept->Star.size() == 3) {
      if (intputFieldStar1) intputFieldStar1->setTextWithoutNotify(std::to_string(kept->Star[0]));
      if (intputFieldStar2) intputFieldStar2->setTextWithoutNotify(std::to_string(kept->Star[1]));
      if (intputFieldStar3) intputFieldStar3->setTextWithoutNotify(std::to_string(kept->Star[2]));
    }
    // A copy is needed because the reset on the next line destroys the value that kept refers to.
    LevelData grid = *kept;
    kept.reset();
    bool shift = bDownSix;
    bDownSix = false;
    onStart();
    // The kept entries carry the IDs of the cells they were painted in, so a six-row shift is
    // already part of them; applying it again would move the bricks twice.
    for (size_t k = 0; k < items.size(); ++k) fill(items[k], editor::entryFor(grid, static_cast<int>(k) + 1, false));
    bDownSix = shift;
    say(i18n::tr("editor.msg.back"));
    return;
  }
  onStart();
}

// Returns true only when loadLevelData holds the requested level. A bad number or a missing file
// leaves loadLevelData as it was, whereas a file that fails to load clears it.
bool LevelMake::loadLevel(const std::string& text) {
  auto n = editor::fieldNumber(text);
  mark(intputFieldLevelIn, !n || *n < 1);
  if (!n || *n < 1) {
    say(i18n::tr("editor.msg.notNumber", {{"text", text}}), true);
    return false;
  }
  // The editor's own out folder first, then the shipped levels.
  std::string own = editor::outFile(*n);
  try {
    std::error_code ec;
    if (fs::is_regular_file(own, ec)) {
      loadLevelData = level::loadFile(own);  // the checks the game applies to it
    } else if (level::exists(*n)) {
      loadLevelData = level::load(*n);
    } else {
      say(i18n::tr("editor.msg.noFile", {{"n", *n}}), true);
      return false;
    }
  } catch (const std::exception& e) {
    say(e.what(), true);
    loadLevelData.reset();
    return false;
  }
  if (intputFieldLevel)
    intputFieldLevel->setTextWithoutNotify(loadLevelData->Level.empty() ? std::to_string(*n) : loadLevelData->Level);
  eng::InputField* stars[] = {intputFieldStar1, intputFieldStar2, intputFieldStar3};
  // A level with fewer than three star values leaves the remaining fields unchanged.
  for (size_t i = 0; i < 3; ++i)
    if (stars[i] && i < loadLevelData->Star.size())
      stars[i]->setTextWithoutNotify(std::to_string(loadLevelData->Star[i]));
  say(i18n::tr("editor.msg.loaded", {{"n", *n}, {"cells", static_cast<long long>(loadLevelData->Stage.size())}}));
  return true;
}

// Shows one record in a cell; a null entry makes the cell empty, with type 0, count 0 and the lock
// open. This clears cells left over from a level shown before.
void LevelMake::fill(itemMake* cell, const DataItem* e) {
  int type = e ? e->type : 0, code = e ? e->typeID : 0, num = e ? e->num : 0;
  cell->initData(type, code);
  cell->setOpen(e ? e->bOpen : true);
  if (curChoose) cell->setImage(curChoose->getSprite(code, type));
  // White first: a numbered brick then takes the colour of its count, as on the board.
  if (cell->image) cell->image->setColor({1, 1, 1, 1});
  cell->setNum(num);
  showCount(cell);
}

// Rebuilds the grid from the level named in the load field, or blank if none loads. Painting is
// off meanwhile, and stays off if a cell template without itemMake makes it throw.
void LevelMake::onStart() {
  bPlaying = false;
  loadLevelData.reset();
  if (intputFieldLevelIn && !intputFieldLevelIn->text().empty()) loadLevel(intputFieldLevelIn->text());
  // Must live as long as rec, which refers to it when no level was loaded.
  const LevelData empty;
  const LevelData& rec = loadLevelData ? *loadLevelData : empty;
  // Once cells exist they are refilled in place, so a repeated load does not stack a second grid
  // on the first.
  if (!items.empty()) {
    for (size_t k = 0; k < items.size(); ++k) fill(items[k], editor::entryFor(rec, static_cast<int>(k) + 1, bDownSix));
  } else if (level && h && v) {
    int k = 0;
    // Children of h give the heights and children of v the horizontal positions. IDs run from 1
    // along each row: with three children in v, the second row starts at ID 4.
    for (const auto& row : h->children()) {
      for (const auto& col : v->children()) {
        eng::Node* raw = level->addChild(eng::World::get().instantiate(item));
        raw->setWorldPosition(col->worldPosition().x, row->worldPosition().y);
        auto* im = raw->getComponent<itemMake>();
        if (!im) throw eng::Error("editor cell template \"" + item + "\" has no itemMake");
        im->setID(++k);
        fill(im, editor::entryFor(rec, k, bDownSix));
      }
    }
  }
  // The list follows the child order of level. Refilling relies on that order, taking items[k] as
  // the cell with ID k + 1, while record() saves the cell's own ID, so the two must agree.
  items.clear();
  if (level)
    for (const auto& c : level->children())
      if (auto* im = c->getComponent<itemMake>()) items.push_back(im);
  bPlaying = true;
}

itemMake* LevelMake::cellAt(eng::Vec2 p) const {
  // Each cell answers within a 65-unit square around its centre; where the squares of a grid
  // tighter than that overlap, the nearest centre wins, so a press always paints the cell
  // drawn under it.
  itemMake* best = nullptr;
  float bestD = 0;
  for (itemMake* c : items) {
    eng::Vec3 q = c->node()->worldPosition();
    float dx = std::fabs(p.x - q.x), dy = std::fabs(p.y - q.y);
    // With centres at x = 0 and x = 60, a press at x = 31 lies in both squares (31 and 29 units
    // away); the squared distances 961 and 841 give it to the second cell. On a tie the earlier
    // cell stays, since the comparison is strict.
    if (dx > 32.5f || dy > 32.5f) continue;
    float d = dx * dx + dy * dy;
    if (!best || d < bestD) {
      best = c;
      bestD = d;
    }
  }
  return best;
}

// Copies the current choice into the cell: picture, type, code, lock state and count. Repeating it
// on a held press gives the same result, so dragging can paint over cells freely.
void LevelMake::paint(itemMake* cell) {
  if (!cell || !curChoose) return;
  selectItem = cell;
  editor::Item choice = curChoose->GetItem();
  eng::SpritePtr pic = curChoose->getCurSP();
  if (image && pic) image->setSprite(pic);
  cell->setImage(pic);
  cell->initData(choice.type, choice.ID);
  cell->setOpen(curChoose->getOpen());
  // The white reset has to come before setNum, which tints by count; the other way round it would
  // wipe the tint.
  if (cell->image) cell->image->setColor({1, 1, 1, 1});
  cell->setNum(choice.num);
  showCount(cell);
}

void LevelMake::OnUpdate() {
  // Polled before the bPlaying test, so a solver's verdict arrives even while painting is off.
  pollVerify();
  if (!bPlaying) return;
  if (!eng::Input::pointerDownThisFrame() && !eng::Input::pointerHeld()) return;
  if (itemMake* c = cellAt(eng::Input::pointer())) paint(c);
}

// Called with the result of each check, good or bad, so a corrected field loses its red backing at
// the next check.
void LevelMake::mark(eng::InputField* field, bool wrong) {
  if (!field || !field->node()) return;
  // A refused field shows its red backing under the text; the field's own look stays as it is.
  if (eng::Node* backing = field->node()->findChildDirect(kRefusedBacking)) backing->setActive(wrong);
}

// The plain overload logs the English text and sets the message colour; the binding comes second
// because the plain overload also writes the message text and would replace it.
void LevelMake::say(const i18n::Words& words, bool error) {
  say(i18n::text(words, i18n::Language::English), error);
  if (message) i18n::bind(message, words);
}

void LevelMake::say(const std::string& text, bool error) {
  if (error)
    eng::Log::warning("level editor: " + text);
  else
    eng::Log::info("level editor: " + text);
  if (message) {
    message->setText(text);
    message->setColor(error ? eng::Color::rgb255(255, 120, 120) : eng::Color::rgb255(170, 220, 255));
  }
}

// Collects fields and cells into a level, or returns nothing after reporting one fault. Every star
// field is checked and marked even after a fault, but only the first fault is put into words.
std::optional<LevelData> LevelMake::record() {
  LevelData out;
  // The level field names the file, so it must be a level number: nothing else reaches the path.
  auto lv = editor::fieldNumber(intputFieldLevel ? intputFieldLevel->text() : "");
  mark(intputFieldLevel, !lv || *lv < 1);
  eng::InputField* const stars[] = {intputFieldStar1, intputFieldStar2, intputFieldStar3};
  std::optional<i18n::Words> fault;
  if (!lv || *lv < 1)
    fault = i18n::tr("editor.fault.level", {{"text", intputFieldLevel ? intputFieldLevel->text() : std::string()}});
  for (int i = 0; i < 3; ++i) {
    eng::InputField* f = stars[i];
    auto n = editor::fieldNumber(f ? f->text() : "");
    bool bad = !n || *n < 0;
    mark(f, bad);
    if (bad && !fault) fault = i18n::tr("editor.fault.star", {{"n", i + 1}, {"text", f ? f->text() : std::string()}});
    // A bad field still adds a 0, so Star has three entries when the order test below indexes it.
    out.Star.push_back(n.value_or(0));
  }
  if (!fault && (out.Star[0] > out.Star[1] || out.Star[1] > out.Star[2])) {
    fault = i18n::tr("editor.fault.rising");
    mark(intputFieldStar2, true);
    mark(intputFieldStar3, true);
  }
  if (fault) {
    say(*fault, true);
    return std::nullopt;
  }
  out.Level = std::to_string(*lv);
  for (itemMake* c : items) {
    // Type 0 is an empty cell; the file lists only occupied ones, and entryFor finding no record
    // brings the empty ones back.
    if (c->type == 0) continue;
    out.Stage.push_back(DataItem{c->ID, c->type, c->typeID, c->num, c->defaultOpen});
  }
  // What the game would refuse to load is neither saved nor played.
  try {
    level::validate(out, "level " + out.Level);
  } catch (const std::exception& e) {
    say(i18n::tr("editor.fault.invalid", {{"why", std::string(e.what())}}), true);
    return std::nullopt;
  }
  return out;
}

void LevelMake::OnClickSave() {
  auto rec = record();
  if (!rec) return;
  // value() cannot fail here, because record() wrote Level from a number it had already checked.
  const std::string file = editor::outFile(editor::fieldNumber(rec->Level).value());
  try {
    editor::writeLevelFile(*rec, file);
  } catch (const std::exception& e) {
    say(e.what(), true);
    return;
  }
  say(i18n::tr("editor.msg.saved", {{"file", file}}));
}

void LevelMake::OnDownSix() {
  bDownSix = !bDownSix;
  if (downSixLabel) i18n::bind(downSixLabel, i18n::tr(bDownSix ? "editor.downSixOn" : "editor.downSixOff"));
}

// Shared gate for playing and verifying; paintFirstId is the text for an empty grid, which differs
// between the two. Saving does not pass through it, so an unfinished level can still be saved.
bool LevelMake::playable(const LevelData& rec, const char* paintFirstId) {
  if (rec.Stage.empty()) {
    say(i18n::tr(paintFirstId), true);
    return false;
  }
  // The game refuses such a level (it could only be won at once): neither played nor verified.
  if (!level::hasSomethingToPlay(rec)) {
    say(i18n::tr("editor.msg.nothingToPlay"), true);
    return false;
  }
  return true;
}

void LevelMake::OnPlay() {
  auto rec = record();
  if (!rec || !playable(*rec, "editor.msg.paintFirst")) return;
  // Stored before the scene change, because the next editor scene rebuilds its grid from this
  // slot.
  keptGrid() = *rec;
  LevelMakeSceneModule::playTest(*rec, editor::fieldNumber(rec->Level).value());
}

// ---- LineMake

void LineMake::OnClick() {
  if (!make) return;
  // Each guide is switched by its own state, so if only one is showing, a press swaps them.
  for (eng::Node* g : {make->v, make->h})
    if (g) g->setActive(!g->activeSelf());
}

// ---- the scene and its module

namespace {
// True from the start of a play-test until a scene other than PLAY has loaded; it tells
// onSceneLoaded whether there is test state to undo.
bool g_playTest = false;
}

void LevelMakeSceneModule::playTest(const LevelData& data, int n) {
  // The play-test plays on a copy of the save: no win, coin or tool of it is the player's.
  eng::Prefs::beginSandbox();
  level::setTestLevel(n, data);
  g_playTest = true;
  eng::Log::info("level editor: playing the painted level as level " + std::to_string(n));
  gp::setSelectedLevel(n);
  gdk_game_manager::loadScene(SceneID::PLAY);
}

bool LevelMakeSceneModule::playTesting() { return g_playTest; }

void LevelMakeSceneModule::onSceneLoaded(const std::string& name) {
  // Loading PLAY again, as on a restart, keeps the test level and the sandbox in place.
  if (!g_playTest || name == SceneID::PLAY) return;
  // Cleared before the possible loadScene below, so the load of the editor scene that follows is
  // not taken for the end of another test.
  g_playTest = false;
  level::clearTestLevel();
  eng::Prefs::endSandbox();
  if (name != SceneID::MakeLevel) gdk_game_manager::loadScene(SceneID::MakeLevel);
}

// ---- verify: the solver in a child game

struct LevelMake::Verify {
  // Guards done, line and dir, which the reader thread writes while the editor may be looking at
  // them.
  std::mutex m;
  bool done = false;
  std::string line;  ///< the solver's report, "" when it gave none
  std::unique_ptr<eng::TempDir> dir;
  std::shared_ptr<eng::ChildProcess> child;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // Starts at -1 so that second 0 already counts as a change and the waiting text appears at the
  // first poll.
  int shownSeconds = -1;
};

// verify_ is set only once the child has started and is cleared by the verdict or by UnLoad, so
// the pointer itself is the running flag.
bool LevelMake::verifying() const { return verify_ != nullptr; }

// Turns the solver's report line into a message. The stars vector is filled only for a won level,
// and pollVerify relies on this to tell success from failure.
i18n::Words LevelMake::verdict(const std::string& solveLine, std::vector<int>* stars) {
  if (solveLine.rfind("solve ", 0) != 0) return i18n::tr("editor.verdict.none");
  // Parsing with exceptions off gives a discarded value for broken text, which the next line turns
  // into the "none" verdict. The 6 skips the prefix "solve ".
  nlohmann::json j = nlohmann::json::parse(solveLine.substr(6), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return i18n::tr("editor.verdict.none");
  if (!j.value("won", false)) return i18n::tr("editor.verdict.lost", {{"n", j.value("deepest", 0)}});
  int turns = j.value("turns", 0), score = j.value("score", 0);
  // Suggests star limits at a third, three fifths and nine tenths of the solver's score, rounded
  // down: 1000 gives 333, 600 and 900, and 100 gives 33, 60 and 90. For scores from 0 up they
  // never fall, as record() requires.
  std::vector<int> s = {score / 3, score * 3 / 5, score * 9 / 10};
  if (stars) *stars = s;
  // The scores in plain figures: they are typed into the star fields as they stand.
  return i18n::tr("editor.verdict.won", {{"n", turns},
                                         {"score", std::to_string(score)},
                                         {"s1", std::to_string(s[0])},
                                         {"s2", std::to_string(s[1])},
                                         {"s3", std::to_string(s[2])}});
}

// Allows one solver run at a time. verify_ is assigned only after the files are written and the
// child is started, so a failure on the way leaves the button usable.
void LevelMake::OnVerify() {
  if (verify_) {
    say(i18n::tr("editor.msg.solverBusy"), true);
    return;
  }
  auto rec = record();
  if (!rec || !playable(*rec, "editor.msg.paintFirstVerify")) return;
  const int n = editor::fieldNumber(rec->Level).value();
  auto v = std::make_shared<Verify>();
  try {
    // The solver plays the painted level in a game of its own, on a folder of its own.
    v->dir = std::make_unique<eng::TempDir>("bv-verify");
    const std::string d = v->dir->path();
    // Placed under the folder passed as --streaming-assets below, so the child finds the painted
    // level by its number without touching the editor's own output.
    editor::writeLevelFile(*rec, d + "/assets/Level/Level_" + std::to_string(n) + "_cfg.json");
    std::ofstream(d + "/solve.txt") << "level " << n << "\nsolve " << d << "/replay.txt 3 2\n";
    std::error_code ec;
    // On Linux this link names the running program's file, so the solver is the same build as the
    // editor.
    const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) throw eng::Error("the solver cannot be started: this program's file is not known");
    v->child = std::make_shared<eng::ChildProcess>(
        std::vector<std::string>{exe, "--headless", "--data-dir", d + "/data", "--streaming-assets", d + "/assets",
                                 "--script", d + "/solve.txt"});
  } catch (const std::exception& e) {
    say(e.what(), true);
    return;
  }
  verify_ = v;
  // The reader keeps its own reference: the editor may go away before the solver ends.
  std::thread([v, child = v->child] {
    std::string out;
    child->readAll(out);
    std::string line;
    // Takes the last report in the output and cuts it at the line end. If no newline follows, the
    // length is far too large and substr stops at the end of the text. With no report the line
    // stays empty, which verdict() answers with "none".
    size_t at = out.rfind("solve {");
    if (at != std::string::npos) line = out.substr(at, out.find('\n', at) - at);
    std::lock_guard<std::mutex> lock(v->m);
    // The solver has finished with its folder by now. If UnLoad has already released it, resetting
    // the empty pointer does nothing.
    v->dir.reset();
    v->line = line;
    // Set under the same lock as line, so a poll that sees done also sees the finished report.
    v->done = true;
  }).detach();
  say(i18n::tr("editor.msg.verifying", {{"n", n}}));
}

void LevelMake::pollVerify() {
  if (!verify_) return;
  std::lock_guard<std::mutex> lock(verify_->m);
  if (verify_->done) {
    std::vector<int> stars;
    const i18n::Words v = verdict(verify_->line, &stars);
    verify_.reset();
    // An empty stars vector means the level was lost or gave no usable report, and the message
    // then takes the error colour.
    say(v, stars.empty());
    // Scripts wait for the verdict with "until LEVEL_VERIFIED"; its text is the English one.
    gp::send("LEVEL_VERIFIED", i18n::text(v, i18n::Language::English));
    return;
  }
  int secs = static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - verify_->started).count());
  // The text is bound again only when the whole second changes, not on every frame.
  if (secs != verify_->shownSeconds) {
    verify_->shownSeconds = secs;
    if (message) i18n::bind(message, i18n::tr("editor.msg.verifyingFor", {{"n", secs}}));
  }
}

// Without a running verification there is nothing to stop. The reader thread may still finish
// later, on the shared reference it holds.
void LevelMake::UnLoad() {
  if (!verify_) return;
  // The editor goes (or the run ends) while the solver works: its games stop now and its
  // folder goes with them.
  verify_->child->stop();
  std::lock_guard<std::mutex> lock(verify_->m);
  verify_->dir.reset();
  verify_.reset();
}

namespace {
// Registered during static initialisation; the constant exists only to make that call. The
// callback drops what this file keeps outside any scene: the kept grid, the play-test flag and the
// save sandbox.
const bool kProcessState = eng::ProcessState::add({"level editor", eng::ResetStage::Game, eng::Lifetime::Process, [] {
                                                     LevelMake::keptGrid().reset();
                                                     g_playTest = false;
                                                     eng::Prefs::endSandbox();
                                                   }});
}  // namespace
