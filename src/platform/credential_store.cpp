/*
 * Keeps key and value pairs in one JSON object on disk. Each set() rereads the file, changes one
 * key and replaces the whole file; get() rereads it too, so no copy stays in memory between calls.
 */
#include "platform/credential_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "platform/bridge_json.h"

std::string CredentialStore::file() { return eng::dataDir() + "/credentials.json"; }

void CredentialStore::set(const std::string& key, const std::string& value) {
  nlohmann::json all = nlohmann::json::object();
  try {
    all = bridge_json::parseObject(eng::Resources::readFile(file()), "credential store");
  } catch (...) {
    // missing or damaged: start a fresh store
  }
  all[key] = value;
  std::string text = all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string tmp = file() + ".tmp";
  // The mode given to open counts only when the file is created, so fchmod also covers a temporary
  // file left behind by an earlier failed write.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw eng::Error("credential store \"" + tmp + "\" cannot be written");
  ::fchmod(fd, 0600);
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // fsync stands left of && so that it runs even after a short write. The data must reach the disk
  // before rename puts it in place of the old store.
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (!ok || std::rename(tmp.c_str(), file().c_str()) != 0)
    throw eng::Error("credential store \"" + file() + "\" cannot be written");
}

std::string CredentialStore::get(const std::string& key, const std::string& def) {
  // A store that does not exist yet is a normal state and gives the default without a log line,
  // unlike an unreadable one.
  if (!std::filesystem::exists(file())) return def;
  try {
    auto all = bridge_json::parseObject(eng::Resources::readFile(file()), "credential store");
    auto it = all.find(key);
    return it != all.end() && it->is_string() ? it->get<std::string>() : def;
  } catch (const std::exception& e) {
    eng::Log::error(std::string("credential store unreadable: ") + e.what());
    return def;
  }
}
