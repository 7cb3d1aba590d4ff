#include "engine/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>

#include "browser_store.h"
#include "engine/app.h"
#include "engine/error.h"
#include "engine/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::string g_dataDir;
std::unique_ptr<Prefs> g_prefs;
std::unique_ptr<Prefs> g_outsideSandbox;  // the store in use before the sandbox began

std::string utcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}
}  // namespace

std::string dataDir() {
  std::string dir = g_dataDir;
  if (dir.empty()) {
    const std::string& name = appIdentity().name;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
      dir = std::string(x) + "/" + name;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
      dir = std::string(h) + "/.local/share/" + name;
    } else {
      dir = "./" + name + "-data";
    }
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

void setDataDir(const std::string& dir) { g_dataDir = dir; }

namespace {
struct HeldDir {
  std::string dir;
  int fd = -1;
};
HeldDir g_held;
}  // namespace

bool holdDataDir(const std::string& dir, std::string& err) {
  std::error_code ec;
  const std::string canon = fs::weakly_canonical(dir, ec).string();
  const std::string key = ec ? dir : canon;
  if (g_held.fd >= 0 && g_held.dir == key) return true;
  const std::string lockFile = (fs::path(key) / "instance.lock").string();
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;  // nothing can be saved there either; the store says so
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    pid.erase(std::remove_if(pid.begin(), pid.end(), [](char c) { return c < '0' || c > '9'; }), pid.end());
    ::close(fd);
    err = appIdentity().title + " is already running on the data folder \"" + dir + "\"" +
          (pid.empty() ? std::string() : " (process " + pid + ")") +
          "; close it first, or start this one with --data-dir DIR for a save of its own";
    return false;
  }
  // The pid only helps the message of a second game: not writing it changes nothing.
  const std::string me = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, me.data(), me.size(), 0);
  if (g_held.fd >= 0) ::close(g_held.fd);
  g_held = {key, fd};
  return true;
}

// What opening a store found.
enum class Opened { Ok, Busy, Damaged, Unwritable };

// Sorts an SQLite result: a lock held elsewhere is waited for, only a file that is not a
// database (or fails its check) counts as damaged, anything else means we cannot write here.
Opened classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Opened::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Opened::Damaged;
    default:
      return Opened::Unwritable;
  }
}

// One change to the store. A transaction keeps the changes it made so far, so that a store
// that fails part-way can be replaced by one in memory holding the same half-done transaction.
struct Op {
  enum Kind { Int, Float, Str, Del, DelAll, Save, Release } kind;
  std::string key;
  long long i = 0;
  double f = 0;
  std::string s{};
};

bool sqlOk(int rc) { return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW; }

std::function<void(const std::string&)> g_onStopsSaving;

struct Prefs::Impl {
  sqlite3* db = nullptr;
  std::string file;
  std::string memoryReason;
  int depth = 0;  // open transactions
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* del = nullptr;
  std::vector<Op> log;           // the open transaction's changes, in order
  bool tellStopsSaving = false;  // the store fell back to memory; say so once done
  long long commits = 0;
  int writeWaitMs = 5000;  // how long a save waits for a lock held elsewhere
  bool fileBusy = false;   // in memory because another program held the file: tried again

  ~Impl() { closeDb(); }
  void closeDb() {
    sqlite3_finalize(put);
    sqlite3_finalize(get);
    sqlite3_finalize(del);
    put = get = del = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
  }
  void check(int rc, const char* what) const {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
      throw Error(std::string("preference store ") + what + " failed: " + (db ? sqlite3_errmsg(db) : "no database"));
  }
  void exec(const char* sql) const {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      std::string m = err ? err : sqlite3_errstr(rc);
      sqlite3_free(err);
      throw Error("preference store: " + m);
    }
  }
  // The table and the statements, on an open database.
  int prepare() {
    int rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &put,
                              nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &get, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr);
    return rc;
  }
  // Opens and checks the file, waiting up to waitMs at each step for a lock held elsewhere.
  Opened tryOpen(const std::string& path, int waitMs) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      closeDb();
      return Opened::Unwritable;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
      closeDb();
      return Opened::Unwritable;
    }
    sqlite3_busy_timeout(db, waitMs);
    Opened out = Opened::Ok;
#if defined(__EMSCRIPTEN__)
    // The browser's file system is copied to its storage after each commit (browser_store.h): a plain
    // rollback journal keeps every copy taken between two transactions whole, with no shared
    // memory index beside the file.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_commit_hook(
        db,
        [](void*) {
          browser::storeChanged();
          return 0;
        },
        nullptr);
#else
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
#endif
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
      if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
          const unsigned char* t = sqlite3_column_text(st, 0);
          rc = SQLITE_OK;
          if (!t || std::string(reinterpret_cast<const char*>(t)) != "ok") out = Opened::Damaged;
        }
      }
      sqlite3_finalize(st);
    }
    if (rc == SQLITE_OK && out == Opened::Ok) rc = prepare();
    // Another program writing (or holding a write lock) does not keep a WAL store from
    // opening; it would only show at the first save. Waited for here, as any lock is.
    if (rc == SQLITE_OK && out == Opened::Ok) {
      rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) out = classify(rc);
    if (out != Opened::Ok) closeDb();
    return out;
  }
  // Carries out one change on the current database; the SQLite result.
  int run(const Op& op) {
    switch (op.kind) {
      case Op::Int:
      case Op::Float:
      case Op::Str: {
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, op.key.c_str(), -1, SQLITE_TRANSIENT);
        if (op.kind == Op::Int) {
          sqlite3_bind_int(put, 2, 1);
          sqlite3_bind_int64(put, 3, op.i);
        } else if (op.kind == Op::Float) {
          sqlite3_bind_int(put, 2, 2);
          sqlite3_bind_double(put, 3, op.f);
        } else {
          sqlite3_bind_int(put, 2, 3);
          sqlite3_bind_text(put, 3, op.s.c_str(), static_cast<int>(op.s.size()), SQLITE_TRANSIENT);
        }
        int rc = sqlite3_step(put);
        sqlite3_reset(put);
        return rc;
      }
      case Op::Del: {
        sqlite3_reset(del);
        sqlite3_bind_text(del, 1, op.key.c_str(), -1, SQLITE_TRANSIENT);
        int rc = sqlite3_step(del);
        sqlite3_reset(del);
        return rc;
      }
      case Op::DelAll:
        return sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
      case Op::Save:
        return sqlite3_exec(db, ("SAVEPOINT t" + std::to_string(op.i)).c_str(), nullptr, nullptr, nullptr);
      case Op::Release:
        return sqlite3_exec(db, ("RELEASE t" + std::to_string(op.i)).c_str(), nullptr, nullptr, nullptr);
    }
    return SQLITE_MISUSE;
  }
  // The save file stopped taking writes part-way through the run (disk full, the file gone
  // read-only, a lock held too long): the run goes on with a copy in memory of everything
  // committed so far, the open transaction's changes replayed on it. The file keeps what it
  // had committed. Throws only when there is no memory for a store.
  void toMemory(int rc) {
    const std::string why = sqlite3_errstr(rc);
    fileBusy = classify(rc) == Opened::Busy;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3* mem = nullptr;
    if (sqlite3_open(":memory:", &mem) != SQLITE_OK) {
      sqlite3_close(mem);
      throw Error("preference store: no memory for a store");
    }
    bool copied = false;
    if (sqlite3_backup* b = sqlite3_backup_init(mem, "main", db, "main")) {
      copied = sqlite3_backup_step(b, -1) == SQLITE_DONE;
      copied = sqlite3_backup_finish(b) == SQLITE_OK && copied;
    }
    closeDb();
    db = mem;
    if (!copied) {
      // The connection could not be read back; the file may still be.
      sqlite3* src = nullptr;
      if (sqlite3_open_v2(file.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        if (sqlite3_backup* b = sqlite3_backup_init(db, "main", src, "main")) {
          sqlite3_backup_step(b, -1);
          sqlite3_backup_finish(b);
        }
      sqlite3_close(src);
    }
    if (prepare() != SQLITE_OK) throw Error("preference store: no memory for a store");
    memoryReason = fileBusy ? "the save file \"" + file + "\" is held by another program (" + why + ")"
                            : "the save file \"" + file + "\" cannot be written any more (" + why + ")";
    Log::error("preference store: " + memoryReason + "; progress from here on is kept in memory only");
    tellStopsSaving = true;
    if (depth > 0) {
      exec("BEGIN");
      for (const Op& op : log)
        if (!sqlOk(run(op))) throw Error("preference store: the change in progress cannot be kept in memory");
    }
  }
  // In memory because the file was held by another program: when it is free again (waited
  // for up to writeWaitMs), everything the run holds is written to it in one transaction and
  // the run saves to the file again. Only between changes (no transaction open).
  void retryFile() {
    if (!fileBusy || depth > 0) return;
    sqlite3* f = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &f, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(f, writeWaitMs);
      rc = sqlite3_exec(f, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(f, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(f,
                        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
                        "DELETE FROM prefs",
                        nullptr, nullptr, nullptr);
      sqlite3_stmt* from = nullptr;
      sqlite3_stmt* to = nullptr;
      if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &from, nullptr);
      if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(f, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &to, nullptr);
      while (rc == SQLITE_OK && sqlite3_step(from) == SQLITE_ROW) {
        for (int c = 0; c < 3; ++c) sqlite3_bind_value(to, c + 1, sqlite3_column_value(from, c));
        rc = sqlite3_step(to) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        sqlite3_reset(to);
      }
      sqlite3_finalize(from);
      sqlite3_finalize(to);
      if (rc == SQLITE_OK) rc = sqlite3_exec(f, "COMMIT", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) sqlite3_exec(f, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
      sqlite3_close(f);
      return;  // still held (or no longer writable): memory it stays, tried at the next change
    }
    closeDb();
    db = f;
    if (prepare() != SQLITE_OK) throw Error("preference store: the save file \"" + file + "\" cannot be read back");
    fileBusy = false;
    memoryReason.clear();
    Log::info("preference store: the save file \"" + file + "\" is free again; the progress kept in memory is saved");
  }
  // Carries out a change; on a file that stops taking it, moves to memory and goes on.
  void write(const Op& op) {
    retryFile();
    if (depth > 0) log.push_back(op);
    const int rc = run(op);
    if (sqlOk(rc)) return;
    if (!memoryReason.empty()) {
      if (depth > 0) log.pop_back();
      throw Error(std::string("preference store write failed: ") + sqlite3_errmsg(db));
    }
    toMemory(rc);  // replays the open transaction, this change included
    if (depth == 0) check(run(op), "write");
    finishOutside();
  }
  // After a change outside any transaction (or the end of the outermost one): the message
  // that the run stopped saving, once.
  void finishOutside() {
    if (depth > 0 || !tellStopsSaving) return;
    tellStopsSaving = false;
    if (!g_onStopsSaving) return;
    try {
      g_onStopsSaving(memoryReason);
    } catch (const std::exception& e) {
      // The change is kept; only the message failed.
      Log::warning(std::string("preference store: the message that saving stopped failed: ") + e.what());
    }
  }
  // A store that lives only as long as the run, seeded with what `seedFrom` holds when that
  // can still be read.
  void openMemory(const std::string& seedFrom) {
    closeDb();
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) throw Error("preference store: no memory for a store");
    if (!seedFrom.empty()) {
      sqlite3* src = nullptr;
      if (sqlite3_open_v2(seedFrom.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(db, "main", src, "main")) {
          sqlite3_backup_step(b, -1);
          sqlite3_backup_finish(b);
        }
      }
      sqlite3_close(src);
    }
    if (prepare() != SQLITE_OK) {
      // The copy was unreadable; start empty.
      closeDb();
      if (sqlite3_open(":memory:", &db) != SQLITE_OK || prepare() != SQLITE_OK)
        throw Error("preference store: no memory for a store");
    }
  }
};

Prefs::Prefs() : impl_(std::make_unique<Impl>()) {}
Prefs::~Prefs() = default;

Prefs& Prefs::get() {
  if (!g_prefs) open(dataDir() + "/prefs.sqlite");
  return *g_prefs;
}

bool Prefs::isOpen() { return g_prefs != nullptr; }
void Prefs::close() {
  g_prefs.reset();
  g_outsideSandbox.reset();
}

void Prefs::beginSandbox() {
  if (g_outsideSandbox) return;
  Prefs& real = get();
  auto p = std::make_unique<Prefs>();
  auto& im = *p->impl_;
  im.file = real.impl_->file;
  if (sqlite3_open(":memory:", &im.db) != SQLITE_OK) throw Error("preference store: no memory for a sandbox");
  if (sqlite3_backup* b = sqlite3_backup_init(im.db, "main", real.impl_->db, "main")) {
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
  }
  if (im.prepare() != SQLITE_OK) throw Error("preference store: no memory for a sandbox");
  g_outsideSandbox = std::move(g_prefs);
  g_prefs = std::move(p);
}

void Prefs::endSandbox() {
  if (!g_outsideSandbox) return;
  g_prefs = std::move(g_outsideSandbox);
}

bool Prefs::inSandbox() { return g_outsideSandbox != nullptr; }
// The handle is dropped on purpose without closing: closing would checkpoint and remove the
// parent's journal, which the parent is still using.
void Prefs::forgetAfterFork() {
  (void)g_prefs.release();
  (void)g_outsideSandbox.release();
}

void Prefs::open(const std::string& file, int lockWaitMs) {
  auto p = std::make_unique<Prefs>();
  auto& im = *p->impl_;
  im.file = file;
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  // A lock held elsewhere: wait and try again until the time is up (SQLite's own wait does
  // not cover every step of opening).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, lockWaitMs));
  auto left = [&] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, ms.count()));
  };
  // Only a plain file (or none) is a save: a FIFO or device of that name would hang the open
  // or take the writes somewhere else.
  const fs::file_status st = fs::status(file, ec);
  const bool plain = !fs::exists(st) || fs::is_regular_file(st);
  Opened r = plain ? im.tryOpen(file, left()) : Opened::Unwritable;
  while (r == Opened::Busy && left() > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50, left())));
    r = im.tryOpen(file, left());
  }
  if (r == Opened::Damaged) {
    std::string kept = file + ".damaged-" + utcStamp();
    fs::rename(file, kept, ec);
    if (!ec) {
      // The journal files belong to the damaged database; keep them beside it.
      for (const char* ext : {"-wal", "-shm"})
        if (fs::exists(file + ext)) fs::rename(file + ext, kept + ext, ec);
      Log::error("preference store \"" + file + "\" is damaged; it was kept as \"" + kept +
                 "\" and the game starts on a fresh store");
      r = im.tryOpen(file, lockWaitMs);
    } else {
      r = Opened::Unwritable;
    }
  }
  im.writeWaitMs = std::clamp(lockWaitMs, 0, 5000);
  if (r == Opened::Busy) {
    im.memoryReason = "the save file \"" + file + "\" is in use by another program";
    im.openMemory(file);
    im.fileBusy = true;
  } else if (r != Opened::Ok) {
    im.memoryReason = "the save file \"" + file + "\" cannot be written";
    im.openMemory(plain && fs::exists(file, ec) ? file : "");
  }
  if (im.memoryReason.empty()) sqlite3_busy_timeout(im.db, im.writeWaitMs);
  if (!im.memoryReason.empty())
    Log::error("preference store: " + im.memoryReason + "; progress of this run is kept in memory only");
  g_prefs = std::move(p);
}

bool Prefs::inMemory() const { return !impl_->memoryReason.empty(); }
const std::string& Prefs::memoryReason() const { return impl_->memoryReason; }

void Prefs::transaction(const std::function<void()>& fn) {
  auto& im = *impl_;
  const int depth = im.depth;
  const size_t logMark = im.log.size();
  if (depth == 0) {
    im.log.clear();
    im.retryFile();
    const int rc = sqlite3_exec(im.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (!sqlOk(rc)) {
      if (!im.memoryReason.empty()) im.check(rc, "transaction");
      im.toMemory(rc);
      im.exec("BEGIN");
    }
  } else {
    im.write(Op{Op::Save, "", depth});
  }
  ++im.depth;
  auto undo = [&] {
    --im.depth;
    if (depth == 0) {
      if (!sqlite3_get_autocommit(im.db)) sqlite3_exec(im.db, "ROLLBACK", nullptr, nullptr, nullptr);
      im.log.clear();
    } else {
      const std::string mark = "t" + std::to_string(depth);
      sqlite3_exec(im.db, ("ROLLBACK TO " + mark + "; RELEASE " + mark).c_str(), nullptr, nullptr, nullptr);
      im.log.resize(logMark);
    }
  };
  try {
    fn();
    if (depth == 0) {
      int rc = sqlite3_exec(im.db, "COMMIT", nullptr, nullptr, nullptr);
      if (!sqlOk(rc) && im.memoryReason.empty()) {
        im.toMemory(rc);  // the whole transaction again, in memory
        rc = sqlite3_exec(im.db, "COMMIT", nullptr, nullptr, nullptr);
      }
      im.check(rc, "commit");
      ++im.commits;
    } else {
      im.write(Op{Op::Release, "", depth});
    }
  } catch (...) {
    undo();
    throw;
  }
  --im.depth;
  if (depth == 0) {
    im.log.clear();
    im.finishOutside();
  }
}

long long Prefs::commits() const { return impl_->commits; }

void Prefs::onStopsSaving(std::function<void(const std::string& reason)> fn) { g_onStopsSaving = std::move(fn); }

const std::string& Prefs::file() const { return impl_->file; }

namespace {
enum Type { TInt = 1, TFloat = 2, TString = 3 };

struct Row {
  int type = 0;
  long long i = 0;
  double f = 0;
  std::string s;
};

bool readRow(Prefs::Impl& im, const std::string& key, Row& row) {
  sqlite3_reset(im.get);
  sqlite3_bind_text(im.get, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(im.get) != SQLITE_ROW) {
    sqlite3_reset(im.get);
    return false;
  }
  row.type = sqlite3_column_int(im.get, 0);
  row.i = sqlite3_column_int64(im.get, 1);
  row.f = sqlite3_column_double(im.get, 1);
  const unsigned char* t = sqlite3_column_text(im.get, 1);
  row.s = t ? reinterpret_cast<const char*>(t) : "";
  sqlite3_reset(im.get);
  return true;
}
}  // namespace

void Prefs::setInt(const std::string& key, int value) {
  impl_->write(Op{Op::Int, key, value});
  if (impl_->depth == 0) ++impl_->commits;
}

void Prefs::setFloat(const std::string& key, float value) {
  impl_->write(Op{Op::Float, key, 0, value});
  if (impl_->depth == 0) ++impl_->commits;
}

void Prefs::setString(const std::string& key, const std::string& value) {
  impl_->write(Op{Op::Str, key, 0, 0, value});
  if (impl_->depth == 0) ++impl_->commits;
}

int Prefs::getInt(const std::string& key, int def) const {
  Row r;
  if (!readRow(*impl_, key, r)) return def;
  if (r.type == TString) return def;
  // A stored number outside the int range reads as the nearest int (a float of 1e300 is no
  // int at all; casting it would be undefined), one that is no number as `def`.
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  if (r.type == TFloat) {
    if (std::isnan(r.f)) return def;
    return static_cast<int>(std::clamp(r.f, lo, hi));
  }
  return static_cast<int>(std::clamp<long long>(r.i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float Prefs::getFloat(const std::string& key, float def) const {
  Row r;
  if (!readRow(*impl_, key, r)) return def;
  if (r.type == TString) return def;
  const double v = r.type == TInt ? static_cast<double>(r.i) : r.f;
  if (std::isnan(v)) return def;
  constexpr double most = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(v, -most, most));
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
  Row r;
  if (!readRow(*impl_, key, r)) return def;
  if (r.type != TString) return def;
  return r.s;
}

bool Prefs::hasKey(const std::string& key) const {
  Row r;
  return readRow(*impl_, key, r);
}

void Prefs::deleteKey(const std::string& key) {
  impl_->write(Op{Op::Del, key});
  if (impl_->depth == 0) ++impl_->commits;
}

void Prefs::deleteAll() {
  impl_->write(Op{Op::DelAll, ""});
  if (impl_->depth == 0) ++impl_->commits;
}

}  // namespace eng
