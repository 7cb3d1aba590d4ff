#pragma once
// Sound: clips by resource path, sources that play them, and one streamed music channel.
//
// Clips are WAV or OGG (Vorbis) files under the resource folders, named without extension
// ("Audios/Sounds/hit"); a hand-made file of the same name in assets/Resources takes
// precedence over a generated one. A clip knows its length from the file's sample count and
// rate before any sample is decoded.
//
// Headless runs open no audio device but keep the timing: a clip "plays" for its length in
// real (unscaled) time, so game logic that polls isPlaying() behaves as with sound.
// Main thread only.
#include <memory>
#include <string>

#include "engine/node.h"

namespace eng {

/// A sound file: shared by every source that plays it.
class AudioClip {
 public:
  struct Data;
  explicit AudioClip(std::unique_ptr<Data> d);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The resource path it was loaded by ("Audios/Sounds/hit").
  const std::string& path() const;
  /// Length in seconds (sample frames / sample rate).
  double length() const;
  int sampleRate() const;
  int channels() const;
  /// Decodes the samples now (they are otherwise decoded on the first play). Raises Error
  /// naming the path when the device cannot read them. Does nothing headless.
  void loadData();
  Data* data() const { return d_.get(); }

 private:
  std::unique_ptr<Data> d_;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class Audio {
 public:
  /// Starts sound, once, before the first clip plays: headless keeps only the clock;
  /// otherwise the audio device is opened (when it cannot be, a warning is logged and the run
  /// goes on silent with the same timing). Music that started before is heard from then on.
  /// Later calls do nothing.
  static void install(bool headless);
  /// Same, headless when the running App is (or when there is no App, as in tests).
  static void install();
  /// As install() for the running App, but with a window the device opens on a worker thread
  /// (opening it can take a tenth of a second): the game goes on silent meanwhile, and the
  /// frame after it is open hears the music that started before.
  static void installBeside();
  static void installBeside(bool headless);
  /// Window runs call this each frame: finishes an opening that is done (true), or says it is
  /// still under way (false); with `wait`, waits for it. True when nothing is opening.
  static bool finishOpening(bool wait = false);
  /// True when no device is open (headless, not installed, or the device failed).
  static bool silent();
  /// The clip at `path`, cached. Raises Error "missing audio clip: <path>" when no WAV or
  /// OGG file has that name, and an Error naming the path when the file is not a readable
  /// WAV or OGG Vorbis file.
  static AudioClipPtr clip(const std::string& path);
  /// Same, but nullptr when the file is missing; a broken file is logged as an error once
  /// per call and gives nullptr.
  static AudioClipPtr tryClip(const std::string& path);
  /// Drops the clip cache (sources keep the clips they hold).
  static void clearCache();
  /// Stops every sound and closes the device. Registered to run at exit by install().
  static void shutdown();
};

/// Plays one clip at a time. Use it as a plain object or as a component: on a node it stops
/// when disabled or destroyed, and with playOnAwake it starts by itself when the node wakes.
/// Many sources may play at once; the streamed source (music) is one for the whole game:
/// starting a streamed source stops the one that played before.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip_(std::move(clip)) {}
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  /// Takes effect at the next play(); the current sound goes on.
  void setClip(AudioClipPtr c) { clip_ = std::move(c); }
  /// 0 silent .. 1 full; values outside are clamped. Applies at once, also while playing.
  float volume() const { return volume_; }
  void setVolume(float v);
  /// Repeats the clip until stop(); read at play().
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  /// Streams the clip from its file through the single music channel instead of decoding it
  /// into memory; read at play().
  bool streamed() const { return streamed_; }
  void setStreamed(bool on) { streamed_ = on; }
  /// Starts the clip from its beginning (restarting it when it plays). Without a clip this
  /// does nothing. Raises Error naming the clip's path when its samples cannot be decoded.
  void play();
  void stop();
  /// True from play() until the clip has ended (never, when looping) or stop() was called.
  /// Poll it once per frame.
  bool isPlaying() const;

  /// Starts playing when the component wakes (a scene's background music).
  bool playOnAwake = false;

  void awake() override;
  void onDisable() override { stop(); }
  void onDestroy() override { stop(); }

 private:
  AudioClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool streamed_ = false;
  // while playing
  AudioClipPtr playing_;
  bool playingLoop_ = false;
  int channel_ = -1;       // device mixing channel, -1 when none
  double startedAt_ = -1;  // unscaled time of play() for the silent clock, -1 when stopped
};

}  // namespace eng
