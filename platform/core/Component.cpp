/*
 * Links a component to its object, its world and the world's routines. Nearly everything goes
 * through gameObject_, which GameObject sets when it takes ownership; before that, only world()
 * and SetEnabled() allow for it being null.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

World& Component::world() const {
    Scene* scene = gameObject_ != nullptr ? gameObject_->scene() : nullptr;
    return scene != nullptr ? scene->world() : World::Current();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // The root's cached frame lists depend on this flag; a component without an object is in none
    // yet.
    if (gameObject_ != nullptr)
        gameObject_->MarkFrameListsChanged();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's visibility counts here: a disabled component on an active object can still
    // start routines.
    if (!gameObject_->activeInHierarchy()) {
        Log::Warning("Routine not started: '" + gameObject_->name + "' is hidden");
        return {};
    }
    return world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    world().routines().StopAll(this);
}

void Component::Destroy() {
    world().Destroy(*this);
}

}  // namespace platform
