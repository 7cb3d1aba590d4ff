#include "engine/prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/app.h"
#include "engine/error.h"
#include "engine/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::string g_dataDir;
std::unique_ptr<Prefs> g_prefs;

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

struct Prefs::Impl {
  sqlite3* db = nullptr;
  std::string file;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* del = nullptr;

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
  // Opens and checks the file; returns false when it is damaged.
  bool tryOpen(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      closeDb();
      return false;
    }
    sqlite3_busy_timeout(db, 2000);
    try {
      exec("PRAGMA journal_mode=WAL");
      exec("PRAGMA synchronous=FULL");
      sqlite3_stmt* st = nullptr;
      bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
      sqlite3_finalize(st);
      if (!ok) {
        closeDb();
        return false;
      }
      exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)");
      check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &put, nullptr), "prepare");
      check(sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &get, nullptr), "prepare");
      check(sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr), "prepare");
    } catch (const Error&) {
      closeDb();
      return false;
    }
    return true;
  }
};

Prefs::Prefs() : impl_(std::make_unique<Impl>()) {}
Prefs::~Prefs() = default;

Prefs& Prefs::get() {
  if (!g_prefs) open(dataDir() + "/prefs.sqlite");
  return *g_prefs;
}

bool Prefs::isOpen() { return g_prefs != nullptr; }
void Prefs::close() { g_prefs.reset(); }
// The handle is dropped on purpose without closing: closing would checkpoint and remove the
// parent's journal, which the parent is still using.
void Prefs::forgetAfterFork() { (void)g_prefs.release(); }

void Prefs::open(const std::string& file) {
  auto p = std::make_unique<Prefs>();
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (!p->impl_->tryOpen(file)) {
    std::string kept = file + ".damaged-" + utcStamp();
    fs::rename(file, kept, ec);
    // The journal files belong to the damaged database; keep them beside it.
    for (const char* ext : {"-wal", "-shm"})
      if (fs::exists(file + ext)) fs::rename(file + ext, kept + ext, ec);
    Log::error("preference store \"" + file + "\" is damaged; it was kept as \"" + kept +
               "\" and the game starts on a fresh store");
    if (!p->impl_->tryOpen(file)) throw Error("preference store \"" + file + "\" cannot be created");
  }
  p->impl_->file = file;
  g_prefs = std::move(p);
}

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
  auto& im = *impl_;
  sqlite3_reset(im.put);
  sqlite3_bind_text(im.put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(im.put, 2, TInt);
  sqlite3_bind_int64(im.put, 3, value);
  im.check(sqlite3_step(im.put), "write");
  sqlite3_reset(im.put);
}

void Prefs::setFloat(const std::string& key, float value) {
  auto& im = *impl_;
  sqlite3_reset(im.put);
  sqlite3_bind_text(im.put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(im.put, 2, TFloat);
  sqlite3_bind_double(im.put, 3, value);
  im.check(sqlite3_step(im.put), "write");
  sqlite3_reset(im.put);
}

void Prefs::setString(const std::string& key, const std::string& value) {
  auto& im = *impl_;
  sqlite3_reset(im.put);
  sqlite3_bind_text(im.put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(im.put, 2, TString);
  sqlite3_bind_text(im.put, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  im.check(sqlite3_step(im.put), "write");
  sqlite3_reset(im.put);
}

int Prefs::getInt(const std::string& key, int def) const {
  Row r;
  if (!readRow(*impl_, key, r)) return def;
  if (r.type == TString) return def;
  if (r.type == TFloat) return static_cast<int>(r.f);
  return static_cast<int>(r.i);
}

float Prefs::getFloat(const std::string& key, float def) const {
  Row r;
  if (!readRow(*impl_, key, r)) return def;
  if (r.type == TString) return def;
  return static_cast<float>(r.type == TInt ? static_cast<double>(r.i) : r.f);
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
  auto& im = *impl_;
  sqlite3_reset(im.del);
  sqlite3_bind_text(im.del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  im.check(sqlite3_step(im.del), "delete");
  sqlite3_reset(im.del);
}

void Prefs::deleteAll() { impl_->exec("DELETE FROM prefs"); }

}  // namespace eng
