// Clips and sources on the silent clock: the timing headless runs and the game logic rely on.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/world.h"
#include "support/wav_files.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using testwav::put16;
using testwav::put32;
using testwav::wav;

std::string oggPage(uint64_t granule, const std::string& packet, uint8_t flags) {
  std::string s = "OggS";
  s += '\0';
  s += char(flags);
  put32(s, uint32_t(granule & 0xffffffff));
  put32(s, uint32_t(granule >> 32));
  put32(s, 1);  // serial
  put32(s, 0);  // sequence
  put32(s, 0);  // checksum (not checked)
  s += char(1);
  s += char(packet.size());
  s += packet;
  return s;
}

void put32Into(std::string& s, size_t at, uint32_t v) {
  std::string le;
  put32(le, v);
  s.replace(at, 4, le);
}

/// The pages of an Ogg Vorbis file that carry its length: the identification header and a
/// last audio page.
std::string ogg(int rate, uint64_t frames) {
  std::string id = "\x01vorbis";
  put32(id, 0);
  id += char(2);
  put32(id, uint32_t(rate));
  id += std::string(13, '\0');
  return oggPage(0, id, 2) + oggPage(frames / 2, "x", 0) + oggPage(frames, "y", 4);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessState::reset();
    dir_ = fs::temp_directory_path() / ("bv-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "Audios");
    oldDirs_ = Resources::resourceDirs();
    Resources::setResourceDirs({dir_.string()});
    write("Audios/half.wav", wav(22050, 1, 16, 11025));  // 0.5 s
    write("Audios/music.ogg", ogg(44100, 44100 * 3));    // 3 s
    Audio::clearCache();
    Audio::install(true);
  }
  void TearDown() override {
    ProcessState::reset();
    Audio::clearCache();
    Resources::setResourceDirs(oldDirs_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write(const std::string& rel, const std::string& bytes) { std::ofstream(dir_ / rel, std::ios::binary) << bytes; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) Time::advance(1.f / 60);
  }
  // A clip the mixer can stream, with the device not yet open and SDL set to its dummy audio
  // driver. The mixer's music reader wants the data chunk right after the format.
  AudioClipPtr musicOnTheDummyDevice() {
    Audio::shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string plain = wav(22050, 1, 16, 11025);
    plain.erase(plain.find("LIST"), 12);
    put32Into(plain, 4, uint32_t(plain.size() - 8));
    write("Audios/plain.wav", plain);
    return Audio::clip("Audios/plain");
  }
  fs::path dir_;
  std::vector<std::string> oldDirs_;
};

TEST_F(AudioTest, ClipLengthComesFromTheFileHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;
    int rate, channels;
  };
  const Case cases[] = {
      {"mono16", wav(22050, 1, 16, 22050), 1.0, 22050, 1},
      {"stereo8", wav(44100, 2, 8, 11025), 0.25, 44100, 2},
      {"vorbis", ogg(48000, 48000 * 70), 70.0, 48000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool isOgg = std::string(c.name) == "vorbis";
    write(std::string("Audios/") + c.name + (isOgg ? ".ogg" : ".wav"), c.bytes);
    AudioClipPtr clip = Audio::clip(std::string("Audios/") + c.name);
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), c.seconds);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->path(), std::string("Audios/") + c.name);
  }
  EXPECT_EQ(Audio::clip("Audios/half"), Audio::clip("Audios/half"));  // cached
}

TEST_F(AudioTest, MissingOrBrokenClipIsOneClearError) {
  try {
    Audio::clip("Audios/nothing");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "missing audio clip: Audios/nothing");
  }
  EXPECT_EQ(Audio::tryClip("Audios/nothing"), nullptr);

  const std::pair<const char*, std::string> broken[] = {
      {"Audios/text.wav", "hello, not a sound"},
      {"Audios/nodata.wav", wav(22050, 1, 16, 10).substr(0, 36)},
      {"Audios/cut.ogg", ogg(44100, 100).substr(0, 30)},
      {"Audios/opus.ogg", oggPage(0, "OpusHead" + std::string(11, '\1'), 2)},
      {"Audios/empty.wav", ""},  // nothing to map: read, and refused the same way
  };
  int errors = 0;
  int sub = Log::subscribe([&](LogLevel l, const std::string&) { errors += l == LogLevel::Error; });
  for (auto& [file, bytes] : broken) {
    SCOPED_TRACE(file);
    write(file, bytes);
    std::string path(file, std::string(file).rfind('.'));
    try {
      Audio::clip(path);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(Audio::tryClip(path), nullptr);
  }
  Log::unsubscribe(sub);
  EXPECT_EQ(errors, 5);
  // The good clips are untouched by the bad ones.
  EXPECT_DOUBLE_EQ(Audio::clip("Audios/half")->length(), 0.5);
}

TEST_F(AudioTest, SourcePlaysForTheClipLengthInRealTime) {
  AudioSource s(Audio::clip("Audios/half"));
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  Time::setTimeScale(0);  // a paused game does not stop sounds
  frames(29);
  EXPECT_TRUE(s.isPlaying());
  frames(1);
  EXPECT_FALSE(s.isPlaying());
  Time::setTimeScale(1);

  s.play();
  frames(20);
  s.play();  // restarts from the beginning
  frames(20);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, LoopingSourcePlaysUntilStopped) {
  AudioSource s(Audio::clip("Audios/half"));
  s.setLoop(true);
  s.play();
  s.setLoop(false);  // read at play(): this sound goes on looping
  frames(600);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndSourceWithoutClipStaysQuiet) {
  AudioSource s;
  s.setVolume(1.5f);
  EXPECT_EQ(s.volume(), 1.f);
  s.setVolume(-1);
  EXPECT_EQ(s.volume(), 0.f);
  s.play();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, OneStreamedSourceAtATime) {
  AudioSource a(Audio::clip("Audios/music")), b(Audio::clip("Audios/music"));
  AudioSource effect(Audio::clip("Audios/half"));
  a.setStreamed(true);
  b.setStreamed(true);
  a.setLoop(true);
  a.play();
  effect.play();
  frames(600);
  EXPECT_TRUE(a.isPlaying());
  b.play();
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
  frames(180);  // 3 s, not looping
  EXPECT_FALSE(b.isPlaying());
}

TEST_F(AudioTest, SourceComponentPlaysOnWakeAndStopsWithItsNode) {
  World& w = World::get();
  Node* n = w.sceneRoot().createChild("Music");
  auto* s = n->addComponent<AudioSource>(Audio::clip("Audios/music"));
  EXPECT_FALSE(s->isPlaying());
  Node* m = w.sceneRoot().createChild("Idle");
  m->setActive(false);
  auto* auto_ = m->addComponent<AudioSource>(Audio::clip("Audios/half"));
  auto_->playOnAwake = true;
  m->setActive(true);
  EXPECT_TRUE(auto_->isPlaying());
  s->play();
  n->setActive(false);
  EXPECT_FALSE(s->isPlaying());
}

// The device opens after the first frame, while the first scene's music is already on:
// that music is heard once the device is open; a sound asked for before stays unheard.
TEST_F(AudioTest, MusicStartedBeforeTheDeviceOpensIsHeardOnceItOpens) {
  AudioSource music(musicOnTheDummyDevice()), effect(Audio::clip("Audios/half"));
  music.setStreamed(true);
  music.setLoop(true);
  music.play();
  effect.play();
  Audio::install(false);
  if (Audio::silent()) {
    unsetenv("SDL_AUDIODRIVER");
    GTEST_SKIP() << "SDL's dummy audio driver cannot be opened here";
  }
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(effect.isPlaying());
  Audio::shutdown();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(Audio::silent());
}

// Opened beside the game, the device is silent until the opening is finished on the game's
// thread; then the music that started before is heard, as when it opens at once.
TEST_F(AudioTest, DeviceOpenedBesideIsSilentUntilFinishedThenPlaysTheMusic) {
  AudioSource music(musicOnTheDummyDevice());
  music.setStreamed(true);
  music.setLoop(true);
  music.play();
  Audio::installBeside(false);
  EXPECT_TRUE(Audio::silent()) << "nothing is open before the game's thread finishes the opening";
  EXPECT_TRUE(Audio::finishOpening(true));
  if (Audio::silent()) {
    unsetenv("SDL_AUDIODRIVER");
    GTEST_SKIP() << "SDL's dummy audio driver cannot be opened here";
  }
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(Audio::finishOpening()) << "nothing left to finish";
  Audio::shutdown();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(Audio::silent());
}

}  // namespace
