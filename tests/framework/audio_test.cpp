// The sound player on the silent clock: pooled sources, the dedicated hit source, volumes in
// the preference store, the sound switch and the music that rides across scenes.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/tween.h"
#include "framework/audio_id.h"
#include "framework/gdk_game_manager.h"
#include "framework/gdk_local_storage.h"
#include "framework/gdk_music.h"
#include "framework/music_box.h"
#include "support/engine_fixture.h"
#include "support/wav_files.h"

namespace fs = std::filesystem;
using eng::AudioSource;
using eng::Node;

namespace {

/// A silent 8 kHz mono 16-bit WAV file `seconds` long.
void writeWav(const fs::path& file, double seconds) {
  // An output stream does not create missing folders, so the parent path has to exist before the
  // file is opened.
  fs::create_directories(file.parent_path());
  // The length is passed as a sample count: 0.1 s * 8000 gives 800. The temporary stream closes at
  // the end of the statement, so the file is complete on disk when a test looks it up.
  std::ofstream(file, std::ios::binary) << testwav::wav(8000, 1, 16, uint32_t(seconds * 8000));
}

// Counts playing and idle sources alike, so a test can tell a source that went back to the pool
// from one that was removed from the node.
int sourcesOn(const Node* n) {
  int count = 0;
  for (auto& c : n->components())
    if (dynamic_cast<AudioSource*>(c.get())) ++count;
  return count;
}

// Sounds of known length in a private resource folder: short sounds 0.1 s (6 frames), the
// hit 0.2 s (12 frames), music 1 s.
class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Tween::install();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("bv-fw-audio-" + std::to_string(::getpid()));
    // An earlier process with the same id may have left files here, and a stray clip would upset
    // the missing-clip test.
    fs::remove_all(dir_);
    writeWav(dir_ / "Audios/Sounds/click.wav", 0.1);
    writeWav(dir_ / "Audios/Sounds/bomb.wav", 0.1);
    writeWav(dir_ / "Audios/Sounds/hit.wav", 0.2);
    writeWav(dir_ / "Audios/Musics/music_startandmenu.wav", 1.0);
    oldDirs_ = eng::Resources::resourceDirs();
    eng::Resources::setResourceDirs({dir_.string()});
    eng::Audio::clearCache();
    // Stored volumes survive a reset of the player, which reads them back. They must therefore be
    // deleted before the reset below, or one test's volumes would leak into the next.
    gdk_localStorage::deleteAll();
    music().resetForTests();
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Put the folders back before clearing the cache and deleting the files, so later tests in
    // this process neither search the private folder nor get clips cached from it.
    eng::Resources::setResourceDirs(oldDirs_);
    eng::Audio::clearCache();
    fs::remove_all(dir_);
  }
  // The player is a singleton that outlives each test, which is why SetUp resets it instead of
  // building a new one.
  static gdk_music& music() { return gdk_music::Instance(); }

  fs::path dir_;
  std::vector<std::string> oldDirs_;
};

}  // namespace

TEST_F(AudioTest, OverlappingSoundsShareAPoolThatKeepsThreeIdleSources) {
  Node* holder = music().holder();
  EXPECT_EQ(holder->name(), "[musicNode]");
  EXPECT_EQ(holder->parent(), &eng::World::get().persistentRoot());

  // No frame runs between the calls, so no source can go idle and be reused: five calls need five
  // sources.
  for (int i = 0; i < 5; ++i) gdk_game_manager::PlaySound(AudioID::click);
  EXPECT_EQ(music().usedSoundAudioSourceList.size(), 5u);
  EXPECT_EQ(sourcesOn(holder), 1 + 5) << "the music source and one source per overlapping sound";
  for (auto* s : music().usedSoundAudioSourceList) EXPECT_TRUE(s->isPlaying());

  frames(3);
  EXPECT_EQ(music().usedSoundAudioSourceList.size(), 5u) << "still sounding after 0.05 s";

  // Eight frames in all, past the six that a click lasts, so all five sources have ended and been
  // sorted into kept and removed.
  frames(5);
  EXPECT_TRUE(music().usedSoundAudioSourceList.empty());
  EXPECT_EQ(music().unusedSoundAudioSourceList.size(), gdk_music::poolCount);
  EXPECT_EQ(sourcesOn(holder), 1 + 3) << "two sources were removed";

  // The next sound takes the first idle source instead of making one.
  AudioSource* firstIdle = music().unusedSoundAudioSourceList.front();
  gdk_game_manager::PlaySound(AudioID::bomb);
  EXPECT_EQ(music().usedSoundAudioSourceList, std::vector<AudioSource*>{firstIdle});
  EXPECT_EQ(firstIdle->clip()->path(), AudioID::bomb);
  // Still the music source plus three pooled ones. A newly made source would give 5.
  EXPECT_EQ(sourcesOn(holder), 4);
}

TEST_F(AudioTest, ASecondHitWhileTheFirstSoundsIsDropped) {
  gdk_game_manager::PlayHitSound();
  AudioSource* hit = music().hitAudioSource;
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(hit->clip(), nullptr);
  frames(6);  // half the hit
  gdk_game_manager::PlayHitSound();
  EXPECT_EQ(music().hitAudioSource, hit) << "one dedicated source";
  // Frame 13 is just past the 12-frame hit. Had the call at frame 6 restarted the sound, it would
  // run to frame 18 and still be playing here.
  frames(7);
  EXPECT_FALSE(hit->isPlaying()) << "the second call did not restart the sound";
  gdk_game_manager::PlayHitSound();
  EXPECT_TRUE(hit->isPlaying()) << "after the end the next hit plays";
  EXPECT_TRUE(music().usedSoundAudioSourceList.empty()) << "hits never use the pool";
}

TEST_F(AudioTest, VolumesDefaultToOneAndAreStoredUnderTheirKeys) {
  // Checked before the getters run, so the 1.0 below is a default and not a stored value.
  EXPECT_FALSE(gdk_localStorage::hasKey("MusicVolume"));
  EXPECT_EQ(music().GetMusicVolume(), 1.0f);
  EXPECT_EQ(music().GetSoundVolume(), 1.0f);

  gdk_game_manager::PlaySound(AudioID::click);  // playing
  gdk_game_manager::PlaySound(AudioID::click);
  // Both clicks end and their sources go idle. The bomb then takes one of them, which leaves one
  // source in each list, so neither volume loop below runs over an empty list.
  frames(8);
  gdk_game_manager::PlaySound(AudioID::bomb);  // one playing, one idle
  gdk_game_manager::PlayHitSound();

  music().ChangeSoundVolume(0.25f);
  music().ChangeMusicVolume(0.5f);
  EXPECT_EQ(gdk_localStorage::getFloat("SoundVolume"), 0.25f);
  EXPECT_EQ(gdk_localStorage::getFloat("MusicVolume"), 0.5f);
  EXPECT_EQ(music().musicAudioSource->volume(), 0.5f);
  for (auto* s : music().usedSoundAudioSourceList) EXPECT_EQ(s->volume(), 0.25f);
  for (auto* s : music().unusedSoundAudioSourceList) EXPECT_EQ(s->volume(), 0.25f);
  EXPECT_EQ(music().hitAudioSource->volume(), 1.0f) << "the hit source takes the volume at its next play";
  // Outlasts the 12-frame hit. A call made while it still sounded would be dropped, and the source
  // would keep volume 1.
  frames(13);
  gdk_game_manager::PlayHitSound();
  EXPECT_EQ(music().hitAudioSource->volume(), 0.25f);

  // A new run reads the stored values back.
  music().resetForTests();
  EXPECT_EQ(music().GetSoundVolume(), 0.25f);
  EXPECT_EQ(music().GetMusicVolume(), 0.5f);
  // The music source has the stored volume right after the reset, before any music is played.
  EXPECT_EQ(music().musicAudioSource->volume(), 0.5f);
}

TEST_F(AudioTest, MissingOrBrokenClipPlaysNothingAndIsLookedUpOnce) {
  const std::string missing = "Audios/Sounds/nothing";
  gdk_game_manager::PlaySound(missing);
  EXPECT_TRUE(errors.empty()) << "a path without a clip is quiet";
  ASSERT_EQ(music().usedSoundAudioSourceList.size(), 1u);
  // A source is taken even when the lookup finds no clip, so callers see the same list changes as
  // for a real sound.
  EXPECT_EQ(music().usedSoundAudioSourceList[0]->clip(), nullptr);
  EXPECT_FALSE(music().usedSoundAudioSourceList[0]->isPlaying());
  frames(1);
  EXPECT_EQ(music().unusedSoundAudioSourceList.size(), 1u) << "the silent source goes back to the pool";

  // The empty entry stays: a file that appears later is not picked up.
  writeWav(dir_ / "Audios/Sounds/nothing.wav", 0.1);
  // The lookup remembers failures as well as clips, so the null from the first play is returned
  // although the file now exists.
  EXPECT_EQ(music().GetAudioClip(missing), nullptr);

  // A broken file is one error, then silence; the next plays do not report it again.
  fs::create_directories(dir_ / "Audios/Sounds");
  std::ofstream(dir_ / "Audios/Sounds/bad.wav") << "not a wave file";
  gdk_game_manager::PlaySound("Audios/Sounds/bad");
  gdk_game_manager::PlaySound("Audios/Sounds/bad");
  EXPECT_EQ(errors.size(), 1u);
  // EXPECT_EQ does not stop the test, so the guard keeps errors[0] from reading an empty list.
  if (!errors.empty()) {
    EXPECT_NE(errors[0].find("Audios/Sounds/bad"), std::string::npos) << errors[0];
  }
  gdk_game_manager::PlaySound(AudioID::click);
  // The newest source is at the back of the list. The two silent ones from the bad clip are still
  // ahead of it, as no frame has run since.
  EXPECT_TRUE(music().usedSoundAudioSourceList.back()->isPlaying()) << "other sounds still play";
}

TEST_F(AudioTest, MusicFadesOutThenLoopsTheNewClipAtTheMusicVolume) {
  music().ChangeMusicVolume(0.8f);
  gdk_game_manager::PlayMusic(AudioID::music_startandmenu);
  AudioSource* src = music().musicAudioSource;
  // A quarter of a second into the change: the volume is already falling, but the new clip has not
  // started.
  frames(15);
  EXPECT_FALSE(src->isPlaying()) << "still fading out";
  EXPECT_LT(src->volume(), 0.8f);
  frames(20);
  ASSERT_NE(src->clip(), nullptr);
  EXPECT_EQ(src->clip()->path(), AudioID::music_startandmenu);
  EXPECT_TRUE(src->loop());
  EXPECT_TRUE(src->streamed());
  EXPECT_EQ(src->volume(), 0.8f);
  // Two seconds, twice the clip's length, so only a looping source can still be playing.
  frames(120);
  EXPECT_TRUE(src->isPlaying()) << "loops past its 1 s length";
}

TEST_F(AudioTest, SoundSwitchFlipsBetweenOnAndOffAndStoresTheVolume) {
  // The sprites have no texture. The checks compare pointers, so two separate objects are enough
  // to tell on from off.
  auto on = std::make_shared<eng::Sprite>(nullptr);
  auto off = std::make_shared<eng::Sprite>(nullptr);
  auto makeBox = [&] {
    Node* n = scene().createChild("MusicBox");
    auto* img = n->addComponent<eng::Image>();
    n->setActive(false);  // fields first, as a template sets them
    auto* box = n->addComponent<MusicBox>();
    // The order matters: index 0 is the off picture and index 1 the on picture.
    box->sprites = {off, on};
    box->musicBtn = img;
    n->setActive(true);
    return box;
  };
  MusicBox* box = makeBox();
  EXPECT_EQ(box->musicBtn->sprite(), on) << "no stored volume: sounds are on";

  box->OnMusicClick();
  EXPECT_EQ(box->musicBtn->sprite(), off);
  EXPECT_TRUE(gdk_localStorage::hasKey("SoundVolume"));
  EXPECT_EQ(gdk_localStorage::getFloat("SoundVolume"), 0.0f);
  EXPECT_EQ(music().GetSoundVolume(), 0.0f);
  // The click takes a source even though the same press has just set the sound volume to 0.
  ASSERT_EQ(music().usedSoundAudioSourceList.size(), 1u) << "the click sounded";
  EXPECT_EQ(music().usedSoundAudioSourceList[0]->clip()->path(), AudioID::click);

  EXPECT_EQ(makeBox()->musicBtn->sprite(), off) << "a new switch shows the stored state";

  // This presses the first box again, after a second one was made. The volume goes from 0 back to
  // 1.
  box->OnMusicClick();
  EXPECT_EQ(box->musicBtn->sprite(), on);
  EXPECT_EQ(gdk_localStorage::getFloat("SoundVolume"), 1.0f);
}

// The speaker stands for all the game's sound; the music slider acts at once on the music that
// plays across scenes (the kept music node's own source), also after a restart at volume 0.
TEST_F(AudioTest, SpeakerAndMusicSliderActOnTheMusicThatPlays) {
  Node* n = scene().createChild("MusicPlayer");
  n->addComponent<MusicPlayer>();
  auto* src = n->addComponent<AudioSource>(music().GetAudioClip(AudioID::music_startandmenu));
  // The source starts at the current music volume, so the steps below measure only later changes.
  src->setVolume(music().GetMusicVolume());
  Node* b = scene().createChild("MusicBox");
  b->setActive(false);
  auto* box = b->addComponent<MusicBox>();
  b->setActive(true);
  struct Step {
    const char* what;
    std::function<void()> act;
    // The volumes expected after the step, for music and for sound.
    float music, sound;
  } steps[] = {
      {"the slider to 0", [&] { music().ChangeMusicVolume(0); }, 0, 1},
      {"the slider to 0.6", [&] { music().ChangeMusicVolume(0.6f); }, 0.6f, 1},
      {"the speaker off", [&] { box->OnMusicClick(); }, 0, 0},
      {"the speaker on", [&] { box->OnMusicClick(); }, 1, 1},
  };
  // The steps build on each other. The slider leaves the music at 0.6, the speaker takes both
  // volumes to 0, and switching it on again sets both to 1, not back to 0.6.
  for (const Step& st : steps) {
    st.act();
    frames(1);
    EXPECT_FLOAT_EQ(src->volume(), st.music) << st.what << ": the music that plays";
    EXPECT_FLOAT_EQ(music().GetMusicVolume(), st.music) << st.what;
    EXPECT_FLOAT_EQ(music().GetSoundVolume(), st.sound) << st.what;
    EXPECT_FLOAT_EQ(gdk_localStorage::getFloat("MusicVolume"), st.music) << st.what << ": stored";
  }
}

TEST_F(AudioTest, MusicPlayerOfTheFirstSceneKeepsPlayingAcrossSceneChanges) {
  auto& w = eng::World::get();
  for (const char* name : {"A", "B"}) {
    w.registerScene(name, [this](Node& root) {
      Node* n = root.createChild("MusicPlayer");
      n->addComponent<MusicPlayer>();
      auto* src = n->addComponent<AudioSource>(music().GetAudioClip(AudioID::music_startandmenu));
      src->setStreamed(true);
      src->setLoop(true);
      // Each scene's copy would start by itself, so a copy that is not removed in time would
      // compete with the kept player.
      src->playOnAwake = true;
    });
  }
  w.startUp("A");
  Node* first = w.find("MusicPlayer");
  ASSERT_NE(first, nullptr);
  auto* src = first->getComponent<AudioSource>();
  EXPECT_TRUE(src->isPlaying());
  // Going back to A matters too: its builder runs again and makes another MusicPlayer while the
  // first one is still alive.
  for (const char* next : {"B", "A"}) {
    w.loadScene(next);
    frames(2);
    EXPECT_EQ(w.find("MusicPlayer"), first) << next;
    EXPECT_EQ(MusicPlayer::instance, first->getComponent<MusicPlayer>());
    EXPECT_TRUE(src->isPlaying()) << "the later scene's copy must not take over the music channel";
  }
  // Count under both roots, since the kept player and a scene's copy can sit in different trees. A
  // copy already marked destroyed may still be listed, so it is left out.
  int players = 0;
  for (auto& c : w.persistentRoot().children()) players += c->name() == "MusicPlayer";
  for (auto& c : w.sceneRoot().children()) players += c->name() == "MusicPlayer" && !c->destroyed();
  EXPECT_EQ(players, 1);
}
