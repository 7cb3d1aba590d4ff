#pragma once
// Process state: everything that lives outside the scene tree for the whole run (the world
// itself, singletons made on first use, hooks, caches kept in function statics). Each piece
// registers how it goes back to its start from the file that defines it, so a piece that is
// linked in is always known here, and there is one place that can empty all of them:
//
//   namespace {
//   const bool kRegistered = eng::ProcessState::add(
//       {"scheduler", eng::ResetStage::Framework, eng::Lifetime::Process, [] { ... }});
//   }
//
// The state must be defined in that same file: then whatever uses the state links the file, and
// with it the registration. State that lives in a header registers when it is made instead. The game calls
// sceneChange() when a scene change starts; every test starts from reset().
#include <functional>
#include <string>
#include <vector>

namespace eng {

/// The order pieces are reset in: the nodes first, so every destroy hook still finds the
/// singletons it talks to; then the game's singletons from the top layer down to the engine's
/// own, so a piece may still call the layers below it while it resets.
enum class ResetStage { Nodes, Game, Platform, Data, Framework, Engine };

/// How long a piece's state is meant to last: the whole run, or the current scene (emptied
/// when a scene change starts, and by a full reset too).
enum class Lifetime { Process, Scene };

class ProcessState {
 public:
  struct Piece {
    std::string name;  ///< Unique; names the piece in errors and in pieces().
    ResetStage stage = ResetStage::Game;
    Lifetime lifetime = Lifetime::Process;
    std::function<void()> reset;  ///< Puts the piece back to its start; may run at any time.
  };

  /// Registers a piece (normally from a file-scope initialiser, before main). Returns true.
  /// A second piece with the same name, or one without a reset, is an error (eng::Error).
  static bool add(Piece piece);

  /// Everything back to as a fresh process has it: every piece, stage by stage (within a
  /// stage by name). Saved data on disk is not process state and is kept. A piece whose reset
  /// throws does not stop the others; the first such error is thrown afterwards, naming it.
  static void reset();

  /// A scene change starts: the pieces whose lifetime is the scene, in the same order.
  /// Called by the game's scene loading; the old scene's nodes go with the scene itself.
  static void sceneChange();

  /// The registered pieces' names, in reset order.
  static std::vector<std::string> pieces();
};

}  // namespace eng
