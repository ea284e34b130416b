// Every battle event's sound and the click's played through SDL_mixer on SDL's dummy driver, the final mix
// read back as it is made: each one sounds, none clips, muting silences everything, and the mute setting is
// still there after a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "effects/BattleEvents.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudio.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/TempPath.h"

namespace {

using namespace std::chrono_literals;

// The final mix, gathered on the mixer's thread.
struct MixRecord {
    // Guards the samples, which the mixer's thread appends to while the test's thread reads them.
    std::mutex mutex;
    std::vector<std::int16_t> samples;

    // The loudest sample since the recording began. It never falls again, so a test for silence
    // has to come before anything is heard. Working in int lets the lowest sample, -32768, count
    // as 32768.
    int Peak() {
        std::lock_guard lock(mutex);
        int peak = 0;
        for (std::int16_t s : samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    std::size_t Size() {
        std::lock_guard lock(mutex);
        return samples.size();
    }
};

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the mixer opens, because SDL picks its driver then; the last argument
        // replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        mixer_ = platform::MixerAudio::Open("assets/Sounds", &why);
        if (!mixer_)
            GTEST_SKIP() << "no mixer on the dummy driver: " << why;
        // The block is only a view of the mixer's samples, so they are copied out under the lock.
        mixer_->TapMix([this](std::span<const std::int16_t> block) {
            std::lock_guard lock(mix_.mutex);
            mix_.samples.insert(mix_.samples.end(), block.begin(), block.end());
        });
    }
    // Runs even when SetUp skipped the test, hence the null check. The tap must go first: members
    // are destroyed in reverse order, so mix_ is gone before mixer_, and a late block would be
    // written into a dead record.
    void TearDown() override {
        if (mixer_)
            mixer_->TapMix(nullptr);
    }

    // Waits until nothing plays any more (at most a few seconds), then for a little more mix.
    void WaitForSilence() {
        // The limit keeps a sound that does not end from hanging the run. Looping music counts as
        // playing, so with music on this would wait the full five seconds.
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (mixer_->IsPlaying() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
        WaitForMix(0.1);
    }
    // Waits until `seconds` more of the mix have been made.
    void WaitForMix(double seconds) {
        // Progress is measured in samples made, not in time passed, so a slow machine still gets
        // the mix it needs within the limit. One second is kSampleRate times 2 samples; 0.1
        // seconds therefore asks for a fifth of kSampleRate more.
        const std::size_t wanted =
            mix_.Size() + static_cast<std::size_t>(seconds * platform::MixerAudio::kSampleRate * 2);
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (mix_.Size() < wanted && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
    }

    std::unique_ptr<platform::MixerAudio> mixer_;
    MixRecord mix_;
};

// A sound by the name of what plays it: a battle event's kind, or "Button".
struct Played {
    std::string_view what;
    std::string_view sound;
};
Played OfEvent(BattleEventKind kind) {
    return {ToString(kind), effects::SoundFor(kind)};
}

class EventSound : public Sound, public ::testing::WithParamInterface<Played> {};

TEST_P(EventSound, SoundsAtFullVolumeWithoutClipping) {
    const std::string_view name = GetParam().sound;
    ASSERT_FALSE(name.empty());
    mixer_->SetVolume(1);
    mixer_->Play(name);
    ASSERT_GE(mixer_->LastChannel(), 0) << name << " did not start";
    WaitForSilence();
    const int peak = mix_.Peak();
    EXPECT_GT(peak, 3000) << name << " is (nearly) silent";
    EXPECT_LT(peak, 32767) << name << " reaches full scale: it clips";
}

INSTANTIATE_TEST_SUITE_P(
    EveryEvent, EventSound,
    ::testing::Values(OfEvent(BattleEventKind::Lift), OfEvent(BattleEventKind::Drop),
                      OfEvent(BattleEventKind::SwordHit), OfEvent(BattleEventKind::BowShot),
                      OfEvent(BattleEventKind::ArrowHit), OfEvent(BattleEventKind::Explosion),
                      OfEvent(BattleEventKind::UnitDeath), OfEvent(BattleEventKind::HostageFreed),
                      OfEvent(BattleEventKind::Win), OfEvent(BattleEventKind::Lose),
                      Played{"Button", effects::kButtonSound}),
    [](const auto& test) { return std::string(test.param.what); });

// The loudest moment of a battle through the real mixer: a blast among hits, an arrow and a
// death, all at once at full volume, and the music under them. Nothing reaches full scale.
TEST_F(Sound, ABlastAmongHitsAtFullVolumeDoesNotClip) {
    mixer_->SetVolume(1);
    mixer_->PlayMusic("music");
    for (const char* name :
         {"sword_hit", "sword_hit", "arrow_hit", "unit_death", "explosion", "sword_hit", "bow_shot", "drop"})
        mixer_->Play(name);
    WaitForMix(0.6);
    const int peak = mix_.Peak();
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767) << "the blast's moment clips";
}

TEST_F(Sound, MutedPlaysNothingAndUnmutingSoundsAgain) {
    mixer_->SetVolume(1);
    mixer_->SetMuted(true);
    mixer_->Play("explosion");
    mixer_->PlayMusic("music");
    WaitForMix(0.4);
    // Exactly 0, not merely quiet. This has to be checked before unmuting, since the peak covers
    // the whole recording.
    EXPECT_EQ(mix_.Peak(), 0);

    mixer_->SetMuted(false);
    mixer_->Play("explosion");
    WaitForMix(0.3);
    EXPECT_GT(mix_.Peak(), 3000);
}

TEST_F(Sound, TheMusicLoopsQuietlyUnderTheEffects) {
    mixer_->SetVolume(1);
    mixer_->PlayMusic("music");
    WaitForMix(1.0);
    const int music = mix_.Peak();
    // The two bounds keep the music audible but below about 37 percent of full scale, leaving room
    // for effects on top.
    EXPECT_GT(music, 200) << "the music is silent";
    EXPECT_LT(music, 12000) << "the music is as loud as an effect";
    EXPECT_TRUE(mixer_->IsPlaying());
    mixer_->StopMusic();
}

TEST_F(Sound, AnUnknownSoundPlaysNothing) {
    mixer_->Play("no_such_sound");
    // -1 means that the last Play started no channel.
    EXPECT_EQ(mixer_->LastChannel(), -1);
}

TEST(SoundSettings, MuteAndVolumeSurviveARestart) {
    const auto dir = tests::UniqueTempPath("skyhand-sound");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        platform::Prefs::Open(dir);
        platform::Audio audio;
        EXPECT_FALSE(audio.settings().muted);
        EXPECT_EQ(audio.settings().volumePercent, platform::SoundSettings::kDefaultVolumePercent);
        audio.ToggleMuted();
        platform::SoundSettings changed = audio.settings();
        changed.volumePercent = 35;
        audio.ChangeSettings(changed);
        platform::Prefs::Close();
    }
    platform::Prefs::Open(dir);
    platform::Audio restarted;
    EXPECT_TRUE(restarted.settings().muted);
    EXPECT_EQ(restarted.settings().volumePercent, 35);
    restarted.ToggleMuted();
    EXPECT_FALSE(platform::SoundSettings::Load().muted);
    // Stored out of range by hand, the volume is read back in range.
    platform::Prefs::Instance().SetInt(platform::SoundSettings::VOLUME_KEY, 250);
    EXPECT_EQ(platform::SoundSettings::Load().volumePercent, 100);
    platform::Prefs::Close();
    std::filesystem::remove_all(dir);
}

TEST(SoundSettings, WithoutADeviceOrAStoreTheGameIsSilentAndNothingFails) {
    platform::Audio audio;  // silent until a device is installed; no store open
    audio.Play("explosion");
    // With no store the change still takes effect, but only in this object.
    audio.ToggleMuted();
    EXPECT_TRUE(audio.settings().muted);
    // A null output is allowed and leaves the game silent, so the Play after it must do nothing.
    audio.SetOutput(nullptr);
    audio.Play("sword_hit");
}

}  // namespace
