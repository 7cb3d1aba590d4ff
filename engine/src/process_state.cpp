/*
 * Keeps a list of named reset actions and runs them to put process-wide state back to its start.
 * add() fills the list in order of stage, then name, so the order does not hang on which static
 * initialiser ran first. reset() runs the whole list, sceneChange() just the pieces with Scene
 * lifetime.
 */
#include "engine/process_state.h"

#include <algorithm>
#include <exception>

#include "engine/error.h"

namespace eng {
namespace {

// Made on first use: pieces register from other files' static initialisers.
std::vector<ProcessState::Piece>& registry() {
  static std::vector<ProcessState::Piece> pieces;
  return pieces;
}

void runPieces(bool sceneOnly) {
  std::exception_ptr first;
  std::string firstName;
  // A copy: a piece made on first use may register while the others reset.
  const std::vector<ProcessState::Piece> pieces = registry();
  for (const auto& p : pieces) {
    if (sceneOnly && p.lifetime != Lifetime::Scene) continue;
    try {
      p.reset();
    } catch (...) {
      // A failing piece does not stop the rest: the first exception is kept and reported after the
      // loop, later ones are dropped.
      if (!first) {
        first = std::current_exception();
        firstName = p.name;
      }
    }
  }
  if (!first) return;
  try {
    std::rethrow_exception(first);
  } catch (const std::exception& e) {
    throw Error("resetting " + firstName + " failed: " + e.what());
  } catch (...) {
    throw Error("resetting " + firstName + " failed");
  }
}

}  // namespace

bool ProcessState::add(Piece piece) {
  if (!piece.reset) throw Error("process state \"" + piece.name + "\" has no reset");
  auto& r = registry();
  for (const auto& p : r)
    if (p.name == piece.name) throw Error("process state \"" + piece.name + "\" is registered twice");
  // Finds the first piece that sorts after the new one; with none, end() appends it.
  auto at = std::find_if(r.begin(), r.end(), [&](const Piece& p) {
    return p.stage != piece.stage ? p.stage > piece.stage : p.name > piece.name;
  });
  r.insert(at, std::move(piece));
  return true;
}

void ProcessState::reset() { runPieces(false); }

void ProcessState::sceneChange() { runPieces(true); }

std::vector<std::string> ProcessState::pieces() {
  std::vector<std::string> out;
  for (const auto& p : registry()) out.push_back(p.name);
  return out;
}

}  // namespace eng
