#pragma once
// What the play tutorial teaches, and what the player has already seen of it.
//
// The first level teaches the volley in four steps (aim, fire, recall, speed-up); later levels
// open with a card about the cell kind, item or tool that first appears there. Each step and
// each card is shown once: its id goes into the finished list "guideEndList" when the player has
// seen it through, and the skip button puts every id there at once. Every text the tutorial
// shows is an entry "tutorial.*" of the text tables (Jsons/Lang/zh.json and en.json).
#include <string>
#include <vector>

#include "framework/text_table.h"

namespace lessons {

/// The four steps of the first level, in order.
enum class Step { Aim, Fire, Recall, SpeedUp };

/// The finished-list id of a step of the first level (11 to 14).
int stepId(Step s);
/// What the bubble says at that step.
i18n::Words stepWords(Step s);

/// The card of a level.
struct Card {
  int level = 0;
  /// The sprite shown on the card: the cell, the item or the tool's icon.
  std::string picture;
  /// Its texts are the entries "tutorial.card." + key + ".title" (its name) and ".text" (one
  /// sentence of what it does).
  std::string key;
  i18n::Words title() const { return i18n::tr("tutorial.card." + key + ".title"); }
  i18n::Words text() const { return i18n::tr("tutorial.card." + key + ".text"); }
  /// For a tool: its id (3 to 7), whose button the card points at; 0 for a cell.
  int tool = 0;
  /// For a cell: its kind in the level files (triangles stand for all four, any colour for
  /// the coloured bricks).
  int type = 0, typeID = 0;
};

/// Every card, by level (levels 2 to 19).
const std::vector<Card>& cards();
/// The card that opens `level`, or null.
const Card* cardFor(int level);
/// The finished-list id of a level's card (100 + level).
int cardId(int level);

/// Whether that id has been seen (always true while the tutorial is off).
bool seen(int id);
/// Records `id` as seen.
void markSeen(int id);
/// Records every step and every card as seen (the skip button).
void skipAll();

/// False for a run started with --no-tutorial: nothing of the tutorial shows, nothing is stored.
bool enabled();
void setEnabled(bool on);

/// Every text id the tutorial shows (the steps, the cards, the buttons and the heading).
std::vector<std::string> textIds();

}  // namespace lessons
