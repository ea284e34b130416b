// The mix of a whole played level, made offline: level 3 (a bomber's blast among sword hits,
// arrows and deaths) played headless by its winning script, every battle sound at its game time,
// each voice mixed as the sound device mixes it (16-bit sums that saturate) with the game's
// headroom, ducking and limiter: no sample reaches full scale. Mixed at full level with none of
// them, the same sounds clip, which is what players heard before.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Playthrough.h"
#include "effects/BattleSounds.h"
#include "levels/PlayerData.h"
#include "platform/audio/EffectMix.h"
#include "platform/input/PointerScript.h"
#include "units/BattleEvents.h"

namespace {

namespace fs = std::filesystem;

struct TimedSound {
    double time;
    std::string sound;
};

// The game's effects as the sounds folder holds them: 22050 Hz, mono, 16-bit.
std::vector<std::int16_t> LoadClip(const std::string& name) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    const std::string path = "assets/Sounds/" + name + ".wav";
    if (SDL_LoadWAV(path.c_str(), &spec, &data, &bytes) == nullptr) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return {};
    }
    EXPECT_EQ(spec.format, AUDIO_S16LSB) << path;
    EXPECT_EQ(spec.channels, 1) << path;
    EXPECT_EQ(spec.freq, 22050) << path;
    std::vector<std::int16_t> samples(bytes / 2);
    std::memcpy(samples.data(), data, samples.size() * 2);
    SDL_FreeWAV(data);
    return samples;
}

std::vector<TimedSound> PlayLevelThree() {
    const fs::path dir = fs::temp_directory_path() / ("skyhand-mix-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<TimedSound> sounds;
    {
        app::SessionOptions options;
        options.dataDir = dir;
        app::GameSession session(options);
        PlayerData::Instance().SetCurrentLevel(3);
        platform::World& world = session.world();
        BattleEvents::Of(world).Subscribe([&](const BattleEvent& e) {
            const std::string_view sound = effects::SoundFor(e.kind);
            if (!sound.empty())
                sounds.push_back({world.clock().time, std::string(sound)});
        });
        app::PlaythroughOptions play;
        play.levels = 1;
        play.script = platform::PointerScript::Load("tests/e2e/scripts/Level_3.pointer");
        app::LevelOutcome outcome;
        app::Playthrough(session, std::move(play)).Run([&](const app::LevelOutcome& o) { outcome = o; });
        EXPECT_TRUE(outcome.won) << app::Describe(outcome);
    }
    fs::remove_all(dir);
    return sounds;
}

struct Mixed {
    int peak = 0;
    long clipped = 0;  // samples at full scale
};

// Mixes the sounds as the device does: each voice added into 16 bits with saturation, at
// `voiceGain` times its level (ducked after a blast when `duck`), then through `limiter` if any.
Mixed Mix(const std::vector<TimedSound>& sounds,
          const std::map<std::string, std::vector<std::int16_t>>& clips, float voiceGain, bool duck,
          platform::PeakLimiter* limiter) {
    constexpr int kRate = 22050;
    double end = 0;
    for (const TimedSound& s : sounds)
        end = std::max(end, s.time + static_cast<double>(clips.at(s.sound).size()) / kRate);
    std::vector<std::int16_t> out(static_cast<std::size_t>(end * kRate) + 1, 0);
    platform::EffectMix mix;
    std::vector<double> blasts;
    for (const TimedSound& s : sounds) {
        if (s.sound == platform::EffectMix::kBlast)
            blasts.push_back(s.time);
    }
    for (const TimedSound& s : sounds) {
        const float start = duck ? mix.StartVoice(s.sound, s.time) : 1.0f;
        const std::vector<std::int16_t>& clip = clips.at(s.sound);
        const std::size_t at = static_cast<std::size_t>(s.time * kRate);
        for (std::size_t i = 0; i < clip.size() && at + i < out.size(); ++i) {
            float gain = voiceGain * start;
            // A voice already sounding when a blast goes off is ducked for as long as it lasts.
            const double t = s.time + static_cast<double>(i) / kRate;
            if (duck && s.sound != platform::EffectMix::kBlast) {
                for (double blast : blasts) {
                    if (t >= blast && t < blast + platform::EffectMix::kDuckSeconds)
                        gain = voiceGain * platform::EffectMix::kDuckGain;
                }
            }
            const long sum = out[at + i] + std::lround(clip[i] * gain);
            out[at + i] = static_cast<std::int16_t>(std::clamp(sum, -32768L, 32767L));
        }
    }
    if (limiter != nullptr)
        limiter->Process(out);
    Mixed result;
    for (std::int16_t s : out) {
        result.peak = std::max(result.peak, std::abs(static_cast<int>(s)));
        if (s == 32767 || s == -32768)
            ++result.clipped;
    }
    return result;
}

TEST(OfflineMix, APlayedLevelWithABlastNeverReachesFullScale) {
    const std::vector<TimedSound> sounds = PlayLevelThree();
    ASSERT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const TimedSound& s) {
        return s.sound == platform::EffectMix::kBlast;
    })) << "level 3's bomber blows up";
    std::map<std::string, std::vector<std::int16_t>> clips;
    for (const TimedSound& s : sounds) {
        if (!clips.contains(s.sound))
            clips[s.sound] = LoadClip(s.sound);
    }

    const Mixed raw = Mix(sounds, clips, 1.0f, false, nullptr);
    EXPECT_GT(raw.clipped, 0) << "every voice at full level clips: the fault this mix mends";

    platform::PeakLimiter limiter(1.0f / platform::EffectMix::kHeadroom, 22050);
    const Mixed game = Mix(sounds, clips, platform::EffectMix::kHeadroom, true, &limiter);
    EXPECT_EQ(game.clipped, 0);
    EXPECT_LE(game.peak, static_cast<int>(platform::EffectMix::kCeiling * 32767) + 1);
    EXPECT_GT(game.peak, 12000) << "and it is not quiet: the limiter gives the level back";
}

TEST(OfflineMix, TheLimiterHoldsAPeakUnderTheCeilingAndComesBackSlowly) {
    platform::PeakLimiter limiter(4.0f, 22050);
    std::vector<std::int16_t> block(2205, 2000);  // x4 = 8000: under the ceiling
    block[100] = 30000;                           // x4 would be 120000
    limiter.Process(block);
    EXPECT_EQ(block[99], 8000);
    EXPECT_LE(std::abs(block[100]), static_cast<int>(platform::EffectMix::kCeiling * 32767) + 1);
    EXPECT_LT(block[101], 8000) << "the gain comes back over time, not at once";
    EXPECT_GT(block.back(), block[101]);
    EXPECT_LT(limiter.Gain(), 1.0f);
}

TEST(OfflineMix, ABlastDucksTheOtherVoicesForAMoment) {
    platform::EffectMix mix;
    EXPECT_EQ(mix.StartVoice("sword_hit", 1.0), 1.0f);
    EXPECT_EQ(mix.StartVoice("explosion", 2.0), 1.0f);
    EXPECT_EQ(mix.StartVoice("sword_hit", 2.3), platform::EffectMix::kDuckGain);
    EXPECT_EQ(mix.StartVoice("sword_hit", 2.0 + platform::EffectMix::kDuckSeconds + 0.01), 1.0f);
}

}  // namespace
