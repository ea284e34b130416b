#include "platform/render/ParticleEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

void ParticleEffect::OnStart() {
    // A Play() issued before the first frame already started the burst.
    if (playOnAwake && playCount_ == 0)
        Play();
}

void ParticleEffect::Play() {
    if (!gameObject().activeInHierarchy())
        return;
    ++playCount_;
    lastPlayTime_ = Time::timeAsDouble();
    lastPlayPosition_ = transform().position();
    stopped_ = false;
}

bool ParticleEffect::IsPlaying() const {
    return !stopped_ && Time::timeAsDouble() - lastPlayTime_ < static_cast<double>(lifetime);
}

}  // namespace platform
