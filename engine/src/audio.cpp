// Clips, sources and the music channel on SDL_mixer, with a silent clock for headless runs.
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app_internal.h"
#include "audio_internal.h"
#include "browser.h"
#include "engine/app.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "mapped_file.h"

namespace eng {

namespace {

struct AudioState {
  bool installed = false;
  bool device = false;
  std::future<std::string> opening;   // the device opening on a worker; its warning, or ""
  int generation = 0;                 // bumped each time the device closes
  std::vector<AudioSource*> owners;   // who plays on each mixing channel
  AudioSource* musicOwner = nullptr;  // who plays on the music channel
  std::unordered_map<std::string, AudioClipPtr> cache;
};

AudioState& state() {
  // Never destroyed: sources on nodes of the world may stop after static destruction began.
  static AudioState* s = new AudioState;
  return *s;
}

// SDL_mixer is opened when the sound device is, not with the game: with the codecs it links
// (FluidSynth and what that pulls in) it is a quarter of the libraries a start loads before the
// first line of the game runs, and a headless run never plays a sound.
struct Mixer {
  void* library = nullptr;
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;

  Mix_Chunk* LoadWAV(const char* file) const { return LoadWAV_RW(SDL_RWFromFile(file, "rb"), 1); }
  int PlayChannel(int channel, Mix_Chunk* chunk, int loops) const {
    return PlayChannelTimed(channel, chunk, loops, -1);
  }

  /// Opens the library once; false (with the reason) when it or one of its functions is missing.
  bool open(std::string& why) {
    if (library) return true;
#if defined(__EMSCRIPTEN__)
    // The browser build links SDL_mixer into the program.
    Init = &::Mix_Init;
    Quit = &::Mix_Quit;
    OpenAudio = &::Mix_OpenAudio;
    CloseAudio = &::Mix_CloseAudio;
    AllocateChannels = &::Mix_AllocateChannels;
    LoadWAV_RW = &::Mix_LoadWAV_RW;
    LoadMUS = &::Mix_LoadMUS;
    FreeChunk = &::Mix_FreeChunk;
    FreeMusic = &::Mix_FreeMusic;
    PlayChannelTimed = &::Mix_PlayChannelTimed;
    PlayMusic = &::Mix_PlayMusic;
    HaltChannel = &::Mix_HaltChannel;
    HaltMusic = &::Mix_HaltMusic;
    Volume = &::Mix_Volume;
    VolumeMusic = &::Mix_VolumeMusic;
    Playing = &::Mix_Playing;
    PlayingMusic = &::Mix_PlayingMusic;
    library = this;
    (void)why;
    return true;
#endif
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* e = dlerror();
      why = e ? e : "libSDL2_mixer-2.0.so.0 cannot be opened";
      return false;
    }
    bool all = true;
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      if (!fn && all) {
        all = false;
        why = std::string("SDL_mixer has no ") + name;
      }
    };
    find(Init, "Mix_Init");
    find(Quit, "Mix_Quit");
    find(OpenAudio, "Mix_OpenAudio");
    find(CloseAudio, "Mix_CloseAudio");
    find(AllocateChannels, "Mix_AllocateChannels");
    find(LoadWAV_RW, "Mix_LoadWAV_RW");
    find(LoadMUS, "Mix_LoadMUS");
    find(FreeChunk, "Mix_FreeChunk");
    find(FreeMusic, "Mix_FreeMusic");
    find(PlayChannelTimed, "Mix_PlayChannelTimed");
    find(PlayMusic, "Mix_PlayMusic");
    find(HaltChannel, "Mix_HaltChannel");
    find(HaltMusic, "Mix_HaltMusic");
    find(Volume, "Mix_Volume");
    find(VolumeMusic, "Mix_VolumeMusic");
    find(Playing, "Mix_Playing");
    find(PlayingMusic, "Mix_PlayingMusic");
    if (!all) {
      dlclose(lib);
      return false;
    }
    library = lib;
    return true;
  }
};

// Used only while the device is open, which needs the library open.
Mixer& mix() {
  static Mixer m;
  return m;
}

constexpr int kFirstChannels = 16;
// Frame times are summed in floats: 30 frames of 1/60 s land a hair away from 0.5 s.
constexpr double kEps = 1e-6;

int mixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

struct AudioClip::Data {
  std::string path, file;
  bool ogg = false;
  AudioFileInfo info;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  int generation = -1;  // device generation the samples were loaded in

  bool loadedNow() const { return state().device && generation == state().generation; }
  void release() {
    // Samples of a closed device are left alone: the mixer freed its side already.
    if (loadedNow()) {
      if (chunk) mix().FreeChunk(chunk);
      if (music) mix().FreeMusic(music);
    }
    chunk = nullptr;
    music = nullptr;
  }
  ~Data() { release(); }
};

AudioClip::AudioClip(std::unique_ptr<Data> d) : d_(std::move(d)) {}
AudioClip::~AudioClip() = default;
const std::string& AudioClip::path() const { return d_->path; }
double AudioClip::length() const {
  return d_->info.sampleRate > 0 ? static_cast<double>(d_->info.frames) / d_->info.sampleRate : 0;
}
int AudioClip::sampleRate() const { return d_->info.sampleRate; }
int AudioClip::channels() const { return d_->info.channels; }

void AudioClip::loadData() {
  if (!state().device) return;
  if (!d_->loadedNow()) {
    d_->chunk = nullptr;
    d_->music = nullptr;
    d_->generation = state().generation;
  }
  if (d_->chunk) return;
  d_->chunk = mix().LoadWAV(d_->file.c_str());
  if (!d_->chunk) throw Error("audio clip " + d_->path + " cannot be decoded: " + SDL_GetError());
}

namespace {

Mix_Music* loadMusic(AudioClip::Data& d) {
  if (!d.loadedNow()) {
    d.chunk = nullptr;
    d.music = nullptr;
    d.generation = state().generation;
  }
  if (!d.music) {
    d.music = mix().LoadMUS(d.file.c_str());
    if (!d.music) throw Error("audio clip " + d.path + " cannot be streamed: " + SDL_GetError());
  }
  return d.music;
}

/// Reads the clip's header; raises Error naming the path when the file is not a clip.
AudioClipPtr loadClip(const std::string& path, const std::string& file) {
  auto d = std::make_unique<AudioClip::Data>();
  d->path = path;
  d->file = file;
  d->ogg = file.size() >= 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
  // Mapped, not read: the headers (and an Ogg file's last page) are all that is looked at.
  MappedFile mapped(file);
  std::string copy;
  if (!mapped.mapped()) copy = Resources::readFile(file);  // raises when it cannot be read
  std::string_view bytes = mapped.mapped() ? mapped.bytes() : std::string_view(copy);
  std::string why;
  bool ok = d->ogg ? readOggInfo(bytes, d->info, why) : readWavInfo(bytes, d->info, why);
  if (!ok) throw Error("bad audio clip " + path + " (" + file + "): " + why);
  return std::make_shared<AudioClip>(std::move(d));
}

}  // namespace

// ---- Audio

namespace {

// Opens the mixer and the device; the warning to log when it cannot, else "". Touches nothing
// the game's thread reads, so it may run on a worker.
std::string openDevice() {
  if (std::string why; !mix().open(why)) return "no sound mixer, playing silent: " + why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio device, playing silent: ") + SDL_GetError();
  mix().Init(MIX_INIT_OGG);
  if (mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string why = std::string("audio device cannot be opened, playing silent: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return why;
  }
  return "";
}

// On the game's thread, once the device is open: music that started before (the first
// scene's, which wakes before the first frame) is heard from now on; sounds asked for before
// are over already.
void deviceOpened(AudioState& g) {
  AudioSource* music = g.musicOwner && g.musicOwner->isPlaying() ? g.musicOwner : nullptr;
  g.device = true;
  mix().AllocateChannels(kFirstChannels);
  g.owners.assign(kFirstChannels, nullptr);
  if (music) guardCall("music start", [music] { music->play(); });
}

// Headless when the running App is, or when there is none (as in tests).
bool runIsHeadless() {
  const App* app = App::current();
  return !app || app->headless();
}

void markInstalled(AudioState& g) {
  g.installed = true;
  static bool atExit = false;
  if (!atExit) std::atexit(&Audio::shutdown);
  atExit = true;
}

}  // namespace

void Audio::install(bool headless) {
  AudioState& g = state();
  if (g.installed) return;
  markInstalled(g);
  if (headless) return;
  if (std::string warning = openDevice(); !warning.empty()) {
    Log::warning(warning);
    return;
  }
  deviceOpened(g);
}

void Audio::installBeside() { installBeside(runIsHeadless()); }

void Audio::installBeside(bool headless) {
  AudioState& g = state();
  // No worker threads in the browser: the device opens here (the page resumes its sound at the
  // first touch).
  if (g.installed || headless || browser::kInBrowser) return install(headless);
  markInstalled(g);
  g.opening = std::async(std::launch::async, openDevice);
  static bool hooked = false;
  if (!hooked) presentHooks().push_back([] { Audio::finishOpening(); });
  hooked = true;
}

bool Audio::finishOpening(bool wait) {
  AudioState& g = state();
  if (!g.opening.valid()) return true;
  if (!wait && g.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  if (std::string warning = g.opening.get(); !warning.empty())
    Log::warning(warning);
  else
    deviceOpened(g);
  return true;
}

void Audio::install() { install(runIsHeadless()); }

bool Audio::silent() { return !state().device; }

AudioClipPtr Audio::clip(const std::string& path) {
  auto& cache = state().cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string file = Resources::findResourceFile(path, {".wav", ".ogg"});
  if (file.empty()) throw Error("missing audio clip: " + path);
  AudioClipPtr c = loadClip(path, file);
  cache.emplace(path, c);
  return c;
}

AudioClipPtr Audio::tryClip(const std::string& path) {
  auto& cache = state().cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string file = Resources::findResourceFile(path, {".wav", ".ogg"});
  if (file.empty()) return nullptr;
  try {
    AudioClipPtr c = loadClip(path, file);
    cache.emplace(path, c);
    return c;
  } catch (const std::exception& e) {
    Log::error(e.what());
    return nullptr;
  }
}

void Audio::clearCache() { state().cache.clear(); }

void Audio::shutdown() {
  AudioState& g = state();
  finishOpening(true);  // an opening still under way ends first
  if (g.device) {
    // After SDL_Quit the device is gone already; the mixer must not be touched then.
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
      mix().HaltChannel(-1);
      mix().HaltMusic();
      for (auto& [path, c] : g.cache) c->data()->release();
      mix().CloseAudio();
      mix().Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    g.device = false;
    ++g.generation;
  }
  std::fill(g.owners.begin(), g.owners.end(), nullptr);
  g.owners.clear();
  g.musicOwner = nullptr;
  g.installed = false;
}

// ---- AudioSource

AudioSource::~AudioSource() { stop(); }

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  AudioState& g = state();
  if (!g.device) return;
  if (streamed_ && g.musicOwner == this)
    mix().VolumeMusic(mixVolume(volume_));
  else if (channel_ >= 0 && channel_ < static_cast<int>(g.owners.size()) && g.owners[channel_] == this)
    mix().Volume(channel_, mixVolume(volume_));
}

void AudioSource::awake() {
  if (playOnAwake && clip_) play();
}

void AudioSource::play() {
  if (!clip_) return;
  stop();
  AudioState& g = state();
  if (streamed_) {
    if (g.musicOwner && g.musicOwner != this) g.musicOwner->stop();
    g.musicOwner = this;
  }
  playing_ = clip_;
  playingLoop_ = loop_;
  startedAt_ = Time::unscaledTime();
  if (!g.device) return;

  try {
    if (streamed_) {
      Mix_Music* m = loadMusic(*clip_->data());
      mix().VolumeMusic(mixVolume(volume_));
      if (mix().PlayMusic(m, loop_ ? -1 : 1) != 0)
        Log::warning("music " + clip_->path() + " cannot play: " + SDL_GetError());
      return;
    }
    clip_->loadData();
    Mix_Chunk* chunk = clip_->data()->chunk;
    int loops = loop_ ? -1 : 0;
    int ch = mix().PlayChannel(-1, chunk, loops);
    if (ch < 0) {  // every channel busy: double them
      int n = mix().AllocateChannels(-1);
      mix().AllocateChannels(n * 2);
      g.owners.resize(static_cast<size_t>(n) * 2, nullptr);
      ch = mix().PlayChannel(-1, chunk, loops);
    }
    if (ch < 0) {
      Log::warning("sound " + clip_->path() + " cannot play: " + SDL_GetError());
      return;
    }
    if (ch >= static_cast<int>(g.owners.size())) g.owners.resize(static_cast<size_t>(ch) + 1, nullptr);
    g.owners[ch] = this;
    channel_ = ch;
    mix().Volume(ch, mixVolume(volume_));
  } catch (...) {
    stop();
    throw;
  }
}

void AudioSource::stop() {
  AudioState& g = state();
  if (g.musicOwner == this) {
    if (g.device) mix().HaltMusic();
    g.musicOwner = nullptr;
  }
  if (channel_ >= 0 && channel_ < static_cast<int>(g.owners.size()) && g.owners[channel_] == this) {
    if (g.device) mix().HaltChannel(channel_);
    g.owners[channel_] = nullptr;
  }
  channel_ = -1;
  startedAt_ = -1;
  playing_.reset();
}

bool AudioSource::isPlaying() const {
  if (!playing_ || startedAt_ < 0) return false;
  const AudioState& g = state();
  if (!g.device) {
    return playingLoop_ || Time::unscaledTime() - startedAt_ < playing_->length() - kEps;
  }
  if (g.musicOwner == this) return mix().PlayingMusic() != 0;
  return channel_ >= 0 && channel_ < static_cast<int>(g.owners.size()) && g.owners[channel_] == this &&
         mix().Playing(channel_) != 0;
}

}  // namespace eng
