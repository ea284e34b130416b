#pragma once
// Where the game's sounds go. Game code plays a sound by name through the world's Audio service;
// what it reaches is an AudioOutput the application installs: the sound device on the desktop
// (MixerAudio), or SilentAudio, which plays nothing and is there from the start, so headless
// runs and machines without a sound device are silent and nothing fails.
//
//     world.Service<platform::Audio>().Play("sword_hit");
//
// A sound's name is its file's name without the extension, in the sounds folder
// (assets/Sounds): "sword_hit" is sword_hit.wav.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a short effect once; several may sound together. An unknown name plays nothing.
    virtual void Play(std::string_view sound) = 0;
    // Loops a piece of music until another one starts or StopMusic.
    virtual void PlayMusic(std::string_view music) = 0;
    virtual void StopMusic() = 0;
    // 0 (silent) to 1 (full), for effects and music alike.
    virtual void SetVolume(float volume) = 0;
    // Muted plays nothing at all, whatever the volume; unmuting goes back to it.
    virtual void SetMuted(bool muted) = 0;
};

class SilentAudio final : public AudioOutput {
public:
    void Play(std::string_view) override {}
    void PlayMusic(std::string_view) override {}
    void StopMusic() override {}
    void SetVolume(float) override {}
    void SetMuted(bool) override {}
};

// The player's sound settings, kept in the preference store under the game's own keys
// "soundVolume" (0 to 100) and "soundMuted" (0 or 1). Sound is on at 80 unless the player chose.
struct SoundSettings {
    static constexpr std::string_view VOLUME_KEY = "soundVolume";
    static constexpr std::string_view MUTED_KEY = "soundMuted";
    static constexpr int kDefaultVolumePercent = 80;

    int volumePercent = kDefaultVolumePercent;
    bool muted = false;

    float Volume() const { return static_cast<float>(volumePercent) / 100.0f; }
    // From the open preference store (the defaults when none is open); out-of-range values are
    // brought into range.
    static SoundSettings Load();
    // Into the open preference store (nothing when none is open).
    void Save() const;
};

// Per-world service: the installed output with the player's settings applied to it.
class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Installs an output (nullptr: silent again); the current settings are applied to it.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    void Play(std::string_view sound) { output_->Play(sound); }
    void PlayMusic(std::string_view music) { output_->PlayMusic(music); }

    const SoundSettings& settings() const { return settings_; }
    // Applies the settings to the output and keeps them in the preference store.
    void ChangeSettings(const SoundSettings& settings);
    // Sound off when on, on when off (the M key, the pause menu's switch).
    void ToggleMuted();
    // Reads the stored settings again and applies them (at start-up, once the store is open).
    void LoadSettings();

private:
    void Apply();

    std::unique_ptr<AudioOutput> output_;
    SoundSettings settings_;
};

}  // namespace platform
