#pragma once
// The sound device through SDL_mixer: effects are WAV files and the music an Ogg Vorbis file of
// the sounds folder, loaded on first use and kept. Sixteen effects can sound at once; a new one
// beyond that takes the channel of the oldest. They are mixed as EffectMix says: with headroom,
// a blast ducking the rest, and a limiter on the final mix, so nothing clips.
//
// Open returns none when the machine has no sound device (or SDL cannot start its audio); the
// caller then keeps the silent output. One MixerAudio at a time per process.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/EffectMix.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class MixerAudio final : public AudioOutput {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 16;

    // `why` (when given) receives the reason there is no device.
    static std::unique_ptr<MixerAudio> Open(const std::filesystem::path& soundsDir,
                                            std::string* why = nullptr);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void Play(std::string_view sound) override;
    void PlayMusic(std::string_view music) override;
    void StopMusic() override;
    void SetVolume(float volume) override;
    void SetMuted(bool muted) override;

    // True while an effect or the music sounds.
    bool IsPlaying() const;
    // Receives every block of the final mix (interleaved stereo, signed 16-bit) on the mixer's
    // own thread; for tests and meters. nullptr stops it.
    using MixTap = std::function<void(std::span<const std::int16_t> samples)>;
    void TapMix(MixTap tap);
    // The channel the last Play started on, or -1 when it started none.
    int LastChannel() const { return lastChannel_; }

private:
    explicit MixerAudio(std::filesystem::path soundsDir);
    Mix_Chunk* Effect(std::string_view sound);
    void ApplyVolume();

    std::filesystem::path dir_;
    std::map<std::string, Mix_Chunk*, std::less<>> effects_;
    Mix_Music* music_ = nullptr;
    std::string musicName_;
    float volume_ = 1;
    bool muted_ = false;
    int lastChannel_ = -1;
    EffectMix mix_;
    bool ducked_ = false;  // channels turned down for a blast, until the next effect after it
    struct Tap;
    std::unique_ptr<Tap> tap_;
};

}  // namespace platform
