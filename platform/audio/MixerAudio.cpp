/*
 * Plays effects and looping music through SDL_mixer, at levels built from the player's volume, a
 * fixed headroom and the blast ducking. Open brings up the audio subsystem and the device before
 * an object exists, and the destructor takes both down again. Effects are loaded on first use and
 * cached, while one music track is held at a time. The mixed buffer then passes through the
 * limiter and an optional tap on the mixer's thread, which shares a mutex with TapMix.
 */
#include "platform/audio/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/EffectMix.h"
#include "platform/log/Log.h"

#if SKYHAND_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform {
namespace {

// The music loop sits under the effects.
constexpr float kMusicShare = 0.35f;

// Maps 0 to 1 onto SDL_mixer's 0 to 128: volume 0.8 with the 0.25 headroom gives 25.6, rounded to
// 26.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

#if SKYHAND_HAS_ALSA
// Replaces ALSA's default handler, which prints to stderr, so a machine without a sound device
// doesn't flood the console.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

// The final mix, on the mixer's thread: the limiter gives back the headroom every voice was
// mixed with and keeps the peaks under the ceiling; then the tap, if any, hears it.
struct MixerAudio::Tap {
    std::mutex mutex;
    MixTap receive;
    PeakLimiter limiter{1.0f / EffectMix::kHeadroom, kSampleRate};

    static void OnMix(void* self, Uint8* stream, int bytes) {
        Tap& tap = *static_cast<Tap*>(self);
        const std::span<std::int16_t> samples{reinterpret_cast<std::int16_t*>(stream),
                                              static_cast<std::size_t>(bytes) / 2};
        // Held while the receiver runs, so a receiver must not call TapMix itself, and a slow one
        // delays the audio.
        std::lock_guard lock(tap.mutex);
        tap.limiter.Process(samples);
        if (tap.receive)
            tap.receive(samples);
    }
};

std::unique_ptr<MixerAudio> MixerAudio::Open(const std::filesystem::path& soundsDir, std::string* why) {
#if SKYHAND_HAS_ALSA
    snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why != nullptr)
            *why = std::string("SDL could not start its audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        if (why != nullptr)
            *why = std::string("no sound device: ") + Mix_GetError();
        // No device was opened, so only the subsystem start is undone.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio(soundsDir));
}

MixerAudio::MixerAudio(std::filesystem::path soundsDir)
    : dir_(std::move(soundsDir)), tap_(std::make_unique<Tap>()) {
    Mix_SetPostMix(&Tap::OnMix, tap_.get());
    ApplyVolume();
}

// The callback is removed first because it uses tap_, and playback halts before the chunks and
// music it reads are freed. The device closes last, ahead of the library and the subsystem.
MixerAudio::~MixerAudio() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : effects_) {
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    }
    if (music_ != nullptr)
        Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Effect(std::string_view sound) {
    auto it = effects_.find(sound);
    if (it == effects_.end()) {
        const std::filesystem::path file = dir_ / (std::string(sound) + ".wav");
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (chunk == nullptr)
            Log::Warning("sound " + file.string() + " could not be loaded: " + Mix_GetError());
        // A failed load is cached as nullptr, so later plays neither touch the disk nor warn
        // again.
        it = effects_.emplace(std::string(sound), chunk).first;  // a missing file is reported once
    }
    return it->second;
}

void MixerAudio::Play(std::string_view sound) {
    // Stays -1 when muted, when the sound can't be loaded or when no channel could be had.
    lastChannel_ = -1;
    if (muted_)
        return;
    Mix_Chunk* chunk = Effect(sound);
    if (chunk == nullptr)
        return;
    const double now = static_cast<double>(SDL_GetTicks()) / 1000.0;
    const bool wasDucking = mix_.Ducking(now);
    const float gain = mix_.StartVoice(sound, now);
    if (sound == EffectMix::kBlast) {
        // Everything already sounding steps back for the blast.
        Mix_Volume(-1, MixerVolume(volume_ * EffectMix::kHeadroom * EffectMix::kDuckGain));
    } else if (ducked_ && !wasDucking) {
        // No timer ends the ducking: the levels return with the first other effect played after
        // the window. Music is never ducked.
        Mix_Volume(-1, MixerVolume(volume_ * EffectMix::kHeadroom));  // the blast has passed
        ducked_ = false;
    }
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: the oldest effect makes way for the new one.
        Mix_HaltChannel(Mix_GroupOldest(-1));
        channel = Mix_PlayChannel(-1, chunk, 0);
    }
    // Set on every start, since a channel keeps the volume of its previous use. At volume 0.8 a
    // blast gets 26 while the others sit at 9.
    if (channel >= 0)
        Mix_Volume(channel, MixerVolume(volume_ * EffectMix::kHeadroom * gain));
    ducked_ = ducked_ || sound == EffectMix::kBlast;
    lastChannel_ = channel;
}

void MixerAudio::PlayMusic(std::string_view music) {
    // Asking for the loaded track again doesn't restart it while it plays; it starts over only if
    // it had stopped.
    if (music_ != nullptr && musicName_ == music) {
        if (Mix_PlayingMusic() == 0)
            Mix_PlayMusic(music_, -1);
        return;
    }
    StopMusic();
    if (music_ != nullptr)
        Mix_FreeMusic(music_);
    const std::filesystem::path file = dir_ / (std::string(music) + ".ogg");
    music_ = Mix_LoadMUS(file.string().c_str());
    musicName_ = music;
    if (music_ == nullptr) {
        Log::Warning("music " + file.string() + " could not be loaded: " + Mix_GetError());
        return;
    }
    Mix_PlayMusic(music_, -1);
}

void MixerAudio::StopMusic() {
    Mix_HaltMusic();
}

void MixerAudio::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

// Muting only zeroes the levels, so music runs on silently and is heard again from where it has
// got to.
void MixerAudio::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

void MixerAudio::ApplyVolume() {
    // Every voice and the music go into the mix with the same headroom, which the limiter gives
    // back on the final mix.
    const float effects = muted_ ? 0.0f : volume_;
    Mix_Volume(-1, MixerVolume(effects * EffectMix::kHeadroom));
    Mix_VolumeMusic(MixerVolume(effects * kMusicShare * EffectMix::kHeadroom));
    // All channels are level again, so there is nothing left for Play to restore.
    ducked_ = false;
}

bool MixerAudio::IsPlaying() const {
    return Mix_Playing(-1) > 0 || Mix_PlayingMusic() != 0;
}

void MixerAudio::TapMix(MixTap tap) {
    // Once this returns, the previous receiver is no longer running and won't be called again.
    std::lock_guard lock(tap_->mutex);
    tap_->receive = std::move(tap);
}

}  // namespace platform
