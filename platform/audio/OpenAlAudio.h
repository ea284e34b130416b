#pragma once
// The sound device through OpenAL (in the browser, emscripten's OpenAL over Web Audio): the same
// effects as the desktop's mixer, WAV files of the sounds folder (16-bit PCM), and the music, an
// Ogg Vorbis file decoded with stb_vorbis, each loaded on first use and kept. Sixteen effects can
// sound at once; a new one beyond that takes the source of the oldest. The music sits at 35 % of
// the effects' volume, as on the desktop.
//
// Open returns none when no device can be opened; the caller then keeps the silent output.
// Browsers start sound only after the player's first touch or click: open it then.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform {

class OpenAlAudio final : public AudioOutput {
public:
    static constexpr int kSources = 16;

    static std::unique_ptr<OpenAlAudio> Open(const std::filesystem::path& soundsDir,
                                             std::string* why = nullptr);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void Play(std::string_view sound) override;
    void PlayMusic(std::string_view music) override;
    void StopMusic() override;
    void SetVolume(float volume) override;
    void SetMuted(bool muted) override;

private:
    struct Device;
    explicit OpenAlAudio(std::filesystem::path soundsDir, std::unique_ptr<Device> device);
    unsigned Effect(std::string_view sound);
    void ApplyVolume();

    std::filesystem::path dir_;
    std::unique_ptr<Device> device_;
    std::map<std::string, unsigned, std::less<>> effects_;  // name -> buffer (0: could not load)
    std::vector<unsigned> sources_;
    std::size_t nextSource_ = 0;
    unsigned musicSource_ = 0;
    unsigned musicBuffer_ = 0;
    std::string musicName_;
    float volume_ = 1;
    bool muted_ = false;
};

}  // namespace platform
