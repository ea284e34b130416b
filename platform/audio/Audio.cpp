/*
 * Keeps the sound settings in step between the member copy, the installed output and the
 * preference store. A change is clamped, passed to the output by Apply and then saved. The output
 * pointer is never null, because SilentAudio fills in when none is given.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/prefs/Prefs.h"

namespace platform {

SoundSettings SoundSettings::Load() {
    SoundSettings settings;
    if (!Prefs::IsOpen())
        return settings;
    const PrefsStore& store = Prefs::Instance();
    // A stored 150 loads as 100, and -5 as 0.
    settings.volumePercent = std::clamp(store.GetInt(VOLUME_KEY, kDefaultVolumePercent), 0, 100);
    settings.muted = store.GetInt(MUTED_KEY, 0) != 0;
    return settings;
}

void SoundSettings::Save() const {
    if (!Prefs::IsOpen())
        return;
    PrefsStore& store = Prefs::Instance();
    store.SetInt(VOLUME_KEY, std::clamp(volumePercent, 0, 100));
    store.SetInt(MUTED_KEY, muted ? 1 : 0);
}

Audio::Audio() : output_(std::make_unique<SilentAudio>()), settings_(SoundSettings::Load()) {}

Audio::~Audio() = default;

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = output ? std::move(output) : std::make_unique<SilentAudio>();
    // The new output has not seen earlier changes, so it gets the current volume and mute here.
    Apply();
}

void Audio::ChangeSettings(const SoundSettings& settings) {
    settings_ = settings;
    settings_.volumePercent = std::clamp(settings_.volumePercent, 0, 100);
    Apply();
    settings_.Save();
}

void Audio::ToggleMuted() {
    SoundSettings changed = settings_;
    changed.muted = !changed.muted;
    ChangeSettings(changed);
}

void Audio::LoadSettings() {
    settings_ = SoundSettings::Load();
    Apply();
}

void Audio::Apply() {
    output_->SetVolume(settings_.Volume());
    output_->SetMuted(settings_.muted);
}

}  // namespace platform
