#pragma once
// How the game's effects are mixed so that nothing clips, on every sound output: each voice goes
// into the mix at a quarter of its level (kHeadroom: four effects at full scale sum without
// overflowing the mixer's 16 bits), a bomber's blast ducks everything else for a moment, and a
// peak limiter on the final mix brings the level back up (its makeup gain) while holding every
// sample under kCeiling of full scale: it turns down at once when a peak would pass it and comes
// back slowly, so the ear hears a louder moment, not a crackle.
//
// Pure arithmetic with no device: the sound output applies it (MixerAudio), and the tests mix a
// played level's sounds offline with the same numbers.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

struct EffectMix {
    static constexpr float kHeadroom = 0.25f;
    static constexpr float kCeiling = 0.89f;  // -1 dB of full scale
    static constexpr std::string_view kBlast = "explosion";
    static constexpr float kDuckGain = 0.35f;
    static constexpr double kDuckSeconds = 0.6;

    // The gain of a voice of `sound` starting at `now` (seconds of any clock), before the
    // player's volume and the headroom; a blast starts the ducking of every other voice.
    float StartVoice(std::string_view sound, double now);
    // Whether voices other than the blast are ducked at `now`.
    bool Ducking(double now) const { return now < duckedUntil_; }

private:
    double duckedUntil_ = -1;
};

class PeakLimiter {
public:
    // `makeup`: the gain given back after the headroom (1 / kHeadroom); `releaseSeconds`: how
    // long the gain takes to come most of the way back after a peak.
    PeakLimiter(float makeup, int sampleRate, float releaseSeconds = 0.25f);

    // Applies the makeup gain and the limit in place; interleaved channels share one gain.
    void Process(std::span<std::int16_t> samples);
    float Gain() const { return gain_; }

private:
    float makeup_;
    float release_;  // the share of the way back to full gain made per sample
    float gain_ = 1;
};

}  // namespace platform
