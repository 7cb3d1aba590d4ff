#include "framework/gdk_music.h"

#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "framework/audio_id.h"
#include "framework/gdk_local_storage.h"

namespace {

// Lives on "[musicNode]" and polls the pooled sources once per frame.
class gdk_musicPoller : public eng::Component {
 public:
  void update() override { gdk_music::Instance().update(); }
};

float storedVolume(const std::string& key) {
  return gdk_localStorage::hasKey(key) ? gdk_localStorage::getFloat(key) : 1.0f;
}

// Loads and plays; a clip whose samples cannot be decoded is reported and stays silent, so
// the button or tool that asked for the sound still does its work.
void startSource(eng::AudioSource& s) {
  if (!s.clip()) return;
  try {
    s.clip()->loadData();
    s.play();
  } catch (const eng::Error& e) {
    eng::Log::error(e.what());
  }
}

}  // namespace

namespace {
gdk_music* g_made = nullptr;  // the instance, once made
}  // namespace

gdk_music& gdk_music::Instance() {
  static gdk_music instance;
  instance.ensureHolder();
  return instance;
}

// The volumes are read by the first ensureHolder().
gdk_music::gdk_music() {
  g_made = this;
  // The sound device opens after the first frame is on screen (see the game's set-up); music
  // asked for before then starts when it opens.
}

void gdk_music::ensureHolder() {
  if (eng::lock(holder_)) return;
  // First use, or the old node went away with a world reset: its sources went with it, and
  // the volumes are read again from the store.
  musicVolume = storedVolume(musicVolumePrefs);
  soundVolume = storedVolume(soundVolumePrefs);
  musicAudioSource = hitAudioSource = shexianAudioSource = nullptr;
  unusedSoundAudioSourceList.clear();
  usedSoundAudioSourceList.clear();
  musicFade_ = {};
  eng::Node* n = eng::World::get().persistentRoot().createChild("[musicNode]");
  holder_ = n->weak();
  n->addComponent<gdk_musicPoller>();
  musicAudioSource = n->addComponent<eng::AudioSource>();
  musicAudioSource->setStreamed(true);
  musicAudioSource->setVolume(musicVolume);
}

eng::Node* gdk_music::holder() {
  ensureHolder();
  return eng::lock(holder_);
}

eng::AudioClipPtr gdk_music::GetAudioClip(const std::string& id) {
  auto it = audioClipDict.find(id);
  if (it == audioClipDict.end()) it = audioClipDict.emplace(id, eng::Audio::tryClip(id)).first;
  return it->second;
}

void gdk_music::PlayMusic(const std::string& id, bool loop) {
  ensureHolder();
  eng::AudioSource* src = musicAudioSource;
  musicFade_.kill();
  // Music is not game time: a paused game still changes its music.
  musicFade_ = eng::Tween::value(src->volume(), 0.f, 0.5f, [src](float v) { src->setVolume(v); })
                   .unscaled()
                   .bind(src)
                   .onComplete([this, src, id, loop] {
                     src->setClip(GetAudioClip(id));
                     src->setLoop(loop);
                     src->setVolume(musicVolume);
                     startSource(*src);
                   });
}

void gdk_music::PlaySound(const std::string& id) {
  eng::Node* n = holder();
  eng::AudioSource* src = nullptr;
  if (!unusedSoundAudioSourceList.empty()) {
    src = unusedSoundAudioSourceList.front();
    unusedSoundAudioSourceList.erase(unusedSoundAudioSourceList.begin());
  } else {
    src = n->addComponent<eng::AudioSource>();
    src->setVolume(soundVolume);
    src->setLoop(false);
  }
  usedSoundAudioSourceList.push_back(src);
  src->setClip(GetAudioClip(id));
  startSource(*src);
}

void gdk_music::playDedicated(eng::AudioSource*& source, const std::string& id) {
  eng::Node* n = holder();
  if (!source) {
    source = n->addComponent<eng::AudioSource>();
    source->setClip(GetAudioClip(id));
    if (source->clip()) {
      try {
        source->clip()->loadData();
      } catch (const eng::Error& e) {
        eng::Log::error(e.what());
      }
    }
  }
  if (source->isPlaying()) return;  // dropped, not queued
  source->setVolume(soundVolume);
  startSource(*source);
}

void gdk_music::PlayHitSound() { playDedicated(hitAudioSource, AudioID::hit); }
void gdk_music::PlaySheXianSound() { playDedicated(shexianAudioSource, AudioID::shexian); }

void gdk_music::update() {
  eng::Node* n = eng::lock(holder_);
  if (!n) return;
  for (size_t i = 0; i < usedSoundAudioSourceList.size();) {
    eng::AudioSource* src = usedSoundAudioSourceList[i];
    if (src->isPlaying()) {
      ++i;
      continue;
    }
    usedSoundAudioSourceList.erase(usedSoundAudioSourceList.begin() + static_cast<long>(i));
    if (unusedSoundAudioSourceList.size() < poolCount)
      unusedSoundAudioSourceList.push_back(src);
    else
      n->destroyComponent(src);
  }
}

void gdk_music::ChangeMusicVolume(float v) {
  musicVolume = v;
  ensureHolder();
  musicAudioSource->setVolume(v);
  gdk_localStorage::setFloat(musicVolumePrefs, v);
}

void gdk_music::ChangeSoundVolume(float v) {
  soundVolume = v;
  for (auto* s : unusedSoundAudioSourceList) s->setVolume(v);
  for (auto* s : usedSoundAudioSourceList) s->setVolume(v);
  gdk_localStorage::setFloat(soundVolumePrefs, v);
}

void gdk_music::forget() {
  audioClipDict.clear();
  if (eng::Node* old = eng::lock(holder_)) old->destroy();
  holder_.reset();
}

void gdk_music::resetForTests() {
  forget();
  ensureHolder();
}

namespace {
const bool kProcessState = eng::ProcessState::add({"music", eng::ResetStage::Framework, eng::Lifetime::Process, [] {
                                                     if (g_made) g_made->forget();
                                                   }});
}  // namespace
