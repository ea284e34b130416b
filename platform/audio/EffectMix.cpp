/*
 * Voices get a starting gain that drops while a blast's ducking window is open, and the finished
 * mix runs through a limiter whose gain carries over from one buffer to the next.
 */
#include "platform/audio/EffectMix.h"

#include <algorithm>
#include <cmath>

namespace platform {

float EffectMix::StartVoice(std::string_view sound, double now) {
    if (sound == kBlast) {
        // A blast at 10.0 ducks voices started before 10.6; another blast restarts the window.
        duckedUntil_ = now + kDuckSeconds;
        return 1.0f;
    }
    return Ducking(now) ? kDuckGain : 1.0f;
}

PeakLimiter::PeakLimiter(float makeup, int sampleRate, float releaseSeconds)
    : makeup_(makeup),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) *
                                        static_cast<float>(std::max(sampleRate, 1))))) {}

void PeakLimiter::Process(std::span<std::int16_t> samples) {
    constexpr float kFull = 32767.0f;
    const float ceiling = EffectMix::kCeiling * kFull;
    for (std::int16_t& sample : samples) {
        const float wanted = static_cast<float>(sample) * makeup_;
        const float magnitude = std::abs(wanted);
        // At once down to what keeps this sample under the ceiling; slowly back up.
        const float allowed = magnitude > 0 ? std::min(1.0f, ceiling / magnitude) : 1.0f;
        // With makeup 4, a sample of 10000 wants 40000, so the gain falls at once to about 0.73.
        gain_ = allowed < gain_ ? allowed : gain_ + (1.0f - gain_) * release_;
        // The release step may overshoot what this sample allows, so it is capped again.
        gain_ = std::min(gain_, allowed);
        sample = static_cast<std::int16_t>(std::lround(std::clamp(wanted * gain_, -ceiling, ceiling)));
    }
}

}  // namespace platform
