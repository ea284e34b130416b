/*
 * Plays named effects and one looping piece of music through OpenAL. A name becomes a file in the
 * sounds folder, which is read whole, decoded into a Pcm and copied into a buffer for a source to
 * play. Effect buffers stay cached until the destructor, while the music's buffer goes when the
 * music stops or changes. Open has to make the context current before the constructor runs, since
 * al calls act on the current context.
 */
#include "platform/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>

namespace platform {
namespace {

constexpr float kMusicShare = 0.35f;

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The top byte is widened first, because 128 or more shifted by 24 does not fit a signed int. The
// hex bytes 44 AC 00 00 give 0xAC44, or 44100.
std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct Pcm {
    ALenum format = 0;
    int rate = 0;
    std::vector<unsigned char> data;
};

// A RIFF WAV file of 8- or 16-bit PCM, mono or stereo; anything else is none (and a warning).
std::optional<Pcm> ReadWav(const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = ReadFile(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int channels = 0, bits = 0, rate = 0;
    std::optional<Pcm> pcm;
    // A data chunk met before fmt is passed over, as channels is still 0; a chunk running past the
    // end of the file stops the walk, keeping what was found.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Le32(bytes.data() + at + 4);
        const unsigned char* body = bytes.data() + at + 8;
        if (at + 8 + size > bytes.size())
            break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (Le16(body) != 1)  // PCM only
                return std::nullopt;
            channels = Le16(body + 2);
            rate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && channels > 0) {
            Pcm p;
            p.rate = rate;
            p.format = channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                     : (bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
            if ((bits != 8 && bits != 16) || channels > 2)
                return std::nullopt;
            p.data.assign(body, body + size);
            pcm = std::move(p);
        }
        // RIFF pads odd bodies to an even length without counting the pad byte: a size of 5 at
        // offset 12 puts the next chunk at 26.
        at += 8 + size + (size & 1);
    }
    return pcm;
}

std::optional<Pcm> ReadVorbis(const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = ReadFile(file);
    int channels = 0, rate = 0;
    short* samples = nullptr;
    // frames counts samples per channel: one second of stereo at 44100 Hz takes 44100 * 2 * 2 =
    // 176400 bytes. The decoder allocates samples with malloc, so both ways out free them.
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &samples);
    if (frames <= 0 || samples == nullptr || channels < 1 || channels > 2) {
        std::free(samples);
        return std::nullopt;
    }
    Pcm p;
    p.rate = rate;
    p.format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const auto* begin = reinterpret_cast<const unsigned char*>(samples);
    p.data.assign(begin, begin + static_cast<std::size_t>(frames) * channels * sizeof(short));
    std::free(samples);
    return p;
}

// alBufferData copies the samples, so the Pcm may go afterwards; the buffer is the caller's to
// delete.
unsigned MakeBuffer(const Pcm& pcm) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.format, pcm.data.data(), static_cast<ALsizei>(pcm.data.size()), pcm.rate);
    return buffer;
}

}  // namespace

// Either pointer may be null, because Open also drops a half-made Device when a step fails. The
// context is released and destroyed before its device closes.
struct OpenAlAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context != nullptr)
            alcDestroyContext(context);
        if (device != nullptr)
            alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(const std::filesystem::path& soundsDir, std::string* why) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (device->device == nullptr) {
        if (why != nullptr)
            *why = "no sound device";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) {
        if (why != nullptr)
            *why = "the sound device gives no context";
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(soundsDir, std::move(device)));
}

OpenAlAudio::OpenAlAudio(std::filesystem::path soundsDir, std::unique_ptr<Device> device)
    : dir_(std::move(soundsDir)), device_(std::move(device)) {
    sources_.resize(kSources);
    alGenSources(kSources, sources_.data());
    alGenSources(1, &musicSource_);
    alSourcei(musicSource_, AL_LOOPING, AL_TRUE);
}

// Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
// device_ is destroyed after this body, so the context is still there for these calls.
OpenAlAudio::~OpenAlAudio() {
    alSourceStop(musicSource_);
    for (unsigned source : sources_)
        alSourceStop(source);
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    alDeleteSources(1, &musicSource_);
    for (const auto& [name, buffer] : effects_) {
        if (buffer != 0)
            alDeleteBuffers(1, &buffer);
    }
    if (musicBuffer_ != 0)
        alDeleteBuffers(1, &musicBuffer_);
}

// A failed load is cached as 0 too, so a missing file is tried and warned about once, not on every
// Play.
unsigned OpenAlAudio::Effect(std::string_view sound) {
    if (auto found = effects_.find(sound); found != effects_.end())
        return found->second;
    const std::filesystem::path file = dir_ / (std::string(sound) + ".wav");
    unsigned buffer = 0;
    if (const std::optional<Pcm> pcm = ReadWav(file))
        buffer = MakeBuffer(*pcm);
    else
        Log::Warning("sound: cannot read " + file.string() + " as 8- or 16-bit PCM WAV");
    effects_.emplace(std::string(sound), buffer);
    return buffer;
}

void OpenAlAudio::Play(std::string_view sound) {
    if (muted_)
        return;
    const unsigned buffer = Effect(sound);
    if (buffer == 0)
        return;
    // A free source, or else the one started longest ago.
    std::size_t chosen = nextSource_;
    // With nextSource_ at 3 and sources 3 and 4 playing, source 5 is taken and the next search
    // starts at 6. When all are playing, source 3 is cut off for the new effect.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        const std::size_t candidate = (nextSource_ + i) % sources_.size();
        ALint state = 0;
        alGetSourcei(sources_[candidate], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            chosen = candidate;
            break;
        }
    }
    nextSource_ = (chosen + 1) % sources_.size();
    const unsigned source = sources_[chosen];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, volume_);
    alSourcePlay(source);
}

// Asking for the music already set leaves it running without a restart. After a failed read the
// name stays empty, so the next call tries the file again.
void OpenAlAudio::PlayMusic(std::string_view music) {
    if (music == musicName_)
        return;
    StopMusic();
    const std::filesystem::path file = dir_ / (std::string(music) + ".ogg");
    const std::optional<Pcm> pcm = ReadVorbis(file);
    if (!pcm) {
        Log::Warning("sound: cannot read " + file.string() + " as Ogg Vorbis");
        return;
    }
    musicBuffer_ = MakeBuffer(*pcm);
    musicName_ = std::string(music);
    alSourcei(musicSource_, AL_BUFFER, static_cast<ALint>(musicBuffer_));
    ApplyVolume();
    alSourcePlay(musicSource_);
}

// The buffer is detached before it is deleted, as OpenAL would refuse otherwise; clearing the name
// lets the same music be started again.
void OpenAlAudio::StopMusic() {
    alSourceStop(musicSource_);
    alSourcei(musicSource_, AL_BUFFER, 0);
    if (musicBuffer_ != 0)
        alDeleteBuffers(1, &musicBuffer_);
    musicBuffer_ = 0;
    musicName_.clear();
}

void OpenAlAudio::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void OpenAlAudio::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

// Reaches sounds already playing as well. A volume of 0.8 gives effects 0.8 and music 0.8 * 0.35 =
// 0.28; muting sets both gains to 0 but keeps volume_, and the music runs on unheard.
void OpenAlAudio::ApplyVolume() {
    const float effects = muted_ ? 0.0f : volume_;
    for (unsigned source : sources_)
        alSourcef(source, AL_GAIN, effects);
    alSourcef(musicSource_, AL_GAIN, effects * kMusicShare);
}

}  // namespace platform
