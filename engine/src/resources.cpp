#include "engine/resources.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "engine/error.h"
#include "png_file.h"
#include "resources_internal.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// An installed program finds its assets beside itself: <prefix>/bin/<name> reads
// <prefix>/share/<name>/Resources and StreamingAssets. A program run from its build tree
// (or a test binary) has no such folder and uses the source checkout's assets.
std::string installedAssetDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";
  fs::path share = exe.parent_path().parent_path() / "share" / exe.filename();
  if (fs::is_directory(share / "StreamingAssets", ec) && fs::is_directory(share / "Resources", ec))
    return share.string();
  return "";
}
const std::string& assetRoot() {
  static const std::string root = installedAssetDir();
  return root;
}
std::vector<std::string>& resDirs() {
  static std::vector<std::string> d = assetRoot().empty()
                                          ? std::vector<std::string>{std::string(BV_ASSET_DIR) + "/Resources",
                                                                     std::string(BV_GENERATED_ASSET_DIR) + "/Resources"}
                                          : std::vector<std::string>{assetRoot() + "/Resources"};
  return d;
}
std::vector<std::string>& streamDirs() {
  static std::vector<std::string> d{(assetRoot().empty() ? std::string(BV_ASSET_DIR) : assetRoot()) +
                                    "/StreamingAssets"};
  return d;
}
// The width and height in a PNG file's header; false when the file does not start as one.
bool pngSize(const std::string& file, int& w, int& h) {
  unsigned char b[24];
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&](int at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
  };
  uint32_t pw = be32(16), ph = be32(20);
  if (pw == 0 || ph == 0 || pw > 1u << 15 || ph > 1u << 15) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

// A few threads that decode picture files, first asked first done; they end with the process.
class Decoders {
 public:
  static Decoders& get() {
    static Decoders d;
    return d;
  }
  /// Off: a picture is decoded where it is loaded and no thread is started. On: the threads
  /// start now, while the process is young (a thread cannot start while a library loads).
  void setBeside(bool on) {
    beside_ = on;
    std::lock_guard<std::mutex> lock(m_);
    if (on) startThreads();
  }
  std::shared_future<std::shared_ptr<SDL_Surface>> decode(const std::string& file) {
    std::packaged_task<std::shared_ptr<SDL_Surface>()> task([file] {
      std::string why;  // the sprite logs that its pixels could not be decoded
      return std::shared_ptr<SDL_Surface>(png::load(file, why), SDL_FreeSurface);
    });
    auto result = task.get_future().share();
    if (!beside_) {
      task();  // at once, on this thread
      return result;
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      startThreads();
      queue_.push_back(std::move(task));
    }
    cv_.notify_one();
    return result;
  }
  ~Decoders() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  static constexpr int kThreads = 3;
  void startThreads() {  // under m_
    if (threads_.empty())
      for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { work(); });
  }
  void work() {
    for (;;) {
      std::packaged_task<std::shared_ptr<SDL_Surface>()> task;
      {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::packaged_task<std::shared_ptr<SDL_Surface>()>> queue_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
  bool beside_ = false;
};

std::shared_future<std::shared_ptr<SDL_Surface>> decodePixels(const std::string& file) {
  return Decoders::get().decode(file);
}
}  // namespace

void Resources::setDecodeBeside(bool on) { Decoders::get().setBeside(on); }

namespace {

std::unordered_map<std::string, SpritePtr>& spriteCache() {
  static std::unordered_map<std::string, SpritePtr> c;
  return c;
}
}  // namespace

int Sprite::width() const { return d_->w ? d_->w : d_->surface ? d_->surface->w : 0; }
int Sprite::height() const { return d_->h ? d_->h : d_->surface ? d_->surface->h : 0; }
const std::string& Sprite::path() const { return d_->path; }
int Sprite::border(int i) const { return (i >= 0 && i < 4) ? d_->border[i] : 0; }
void Sprite::setBorder(int l, int b, int r, int t) {
  d_->border[0] = l;
  d_->border[1] = b;
  d_->border[2] = r;
  d_->border[3] = t;
}

void Resources::setResourceDirs(std::vector<std::string> dirs) {
  resDirs() = std::move(dirs);
  clearCache();
}
const std::vector<std::string>& Resources::resourceDirs() { return resDirs(); }
void Resources::setStreamingDirs(std::vector<std::string> dirs) { streamDirs() = std::move(dirs); }
const std::vector<std::string>& Resources::streamingDirs() { return streamDirs(); }

std::string Resources::findResourceFile(const std::string& path, const std::vector<std::string>& exts) {
  if (path.find("..") != std::string::npos) return "";
  for (auto& d : resDirs())
    for (auto& e : exts) {
      std::string f = d + "/" + path + e;
      std::error_code ec;
      if (fs::is_regular_file(f, ec)) return f;
    }
  return "";
}

SpritePtr Resources::trySprite(const std::string& path) {
  auto& cache = spriteCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string file = findResourceFile(path, {".png"});
  if (file.empty()) return nullptr;
  auto d = std::make_shared<Sprite::Data>();
  d->path = path;
  // The size comes from the header now; the pixels are decoded (on a worker thread when
  // decoding beside, so a scene that loads many pictures is built at once and its pictures
  // decode side by side) and waited for by the first draw.
  if (!pngSize(file, d->w, d->h)) throw Error("sprite \"" + path + "\" cannot be read: it is not a PNG file");
  d->decoding = decodePixels(file);
  // A sibling "<name>.9" file holds nine-slice borders: "left bottom right top".
  std::string nine = findResourceFile(path, {".9"});
  if (!nine.empty()) {
    std::ifstream in(nine);
    in >> d->border[0] >> d->border[1] >> d->border[2] >> d->border[3];
  }
  auto s = std::make_shared<Sprite>(d);
  cache[path] = s;
  return s;
}

SpritePtr Resources::preload(const std::string& path) {
  SpritePtr s = trySprite(path);
  auto& q = pendingUploads();
  if (s && std::find(q.begin(), q.end(), s) == q.end()) q.push_back(s);
  return s;
}

SpritePtr Resources::sprite(const std::string& path) {
  if (auto s = trySprite(path)) return s;
  throw Error("missing sprite: " + path);
}

std::string Resources::readFile(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) throw Error("cannot read file: " + fullPath);
  // One read of the whole file where its size is known; a stream copy for pipes and the like.
  std::error_code ec;
  const auto size = fs::is_regular_file(fullPath, ec) ? fs::file_size(fullPath, ec) : 0;
  if (!ec && size > 0) {
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    in.clear();
    std::ostringstream grown;  // what was added while the file was read
    grown << in.rdbuf();
    return bytes += grown.str();
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Resources::text(const std::string& path) {
  std::string f = findResourceFile(path, {".txt", ".json", ".bytes", ""});
  if (f.empty()) throw Error("missing text asset: " + path);
  return readFile(f);
}

std::string Resources::streamingFile(const std::string& relPath) {
  if (relPath.find("..") != std::string::npos) return "";
  for (auto& d : streamDirs()) {
    std::string f = d + "/" + relPath;
    std::error_code ec;
    if (fs::is_regular_file(f, ec)) return f;
  }
  return "";
}

std::string Resources::readStreaming(const std::string& relPath) {
  std::string f = streamingFile(relPath);
  if (f.empty()) throw Error("missing file: " + relPath);
  return readFile(f);
}

void Resources::clearCache() { spriteCache().clear(); }

}  // namespace eng
