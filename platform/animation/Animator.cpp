/*
 * Keeps animator parameters by name, with the declared name lists as gatekeeper for writes.
 * SetFloat, GetFloat, SetTrigger and ResetTrigger first look the name up in those lists and hand
 * an unknown one to Undeclared. The remaining trigger queries go straight to the trigger map, so
 * they never warn. A trigger stays set until ResetTrigger or ConsumeTrigger clears it, while its
 * count and last time remain.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

bool Declared(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void Animator::OnCreate() {
    for (const std::string& name : triggerParameters)
        triggers_.try_emplace(name);
}

bool Animator::HasFloat(std::string_view name) const {
    return Declared(floatParameters, name);
}

bool Animator::HasTrigger(std::string_view name) const {
    return Declared(triggerParameters, name);
}

void Animator::Undeclared(std::string_view name, std::string_view expectedKind) const {
    std::string key = std::string(expectedKind) + ":" + std::string(name);
    // The kind is part of the key, so one name misused both as a float and as a trigger warns
    // twice, once for each use.
    if (warned_.insert(std::move(key)).second) {
        const bool otherKind = expectedKind == "float" ? HasTrigger(name) : HasFloat(name);
        Log::Warning("Animator on '" + gameObject().name + "': parameter '" + std::string(name) + "' " +
                     (otherKind ? "is not a " + std::string(expectedKind) : std::string("does not exist")));
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!HasFloat(name)) {
        Undeclared(name, "float");
        return;
    }
    // Searching by view first means that updating an existing float builds no string.
    if (auto it = floats_.find(name); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    if (!HasFloat(name)) {
        Undeclared(name, "float");
        return 0;
    }
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (!HasTrigger(name)) {
        Undeclared(name, "trigger");
        return;
    }
    auto it = triggers_.find(name);
    // The entry is missing when the trigger is set before OnCreate ran or was declared after it.
    if (it == triggers_.end())
        it = triggers_.emplace(std::string(name), TriggerState{}).first;
    it->second.set = true;
    ++it->second.count;
    it->second.lastTime = Time::timeAsDouble();
}

void Animator::ResetTrigger(std::string_view name) {
    if (!HasTrigger(name)) {
        Undeclared(name, "trigger");
        return;
    }
    if (auto it = triggers_.find(name); it != triggers_.end())
        it->second.set = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second.set;
}

// Sets do not queue up: two SetTrigger calls before this give a count of 2 but only one true.
bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second.set)
        return false;
    it->second.set = false;
    return true;
}

std::uint32_t Animator::TriggerCount(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() ? it->second.count : 0;
}

std::optional<double> Animator::LastTriggerTime(std::string_view name) const {
    auto it = triggers_.find(name);
    // OnCreate's entries exist with a count of 0, so finding one does not prove the trigger was
    // ever set.
    return it != triggers_.end() && it->second.count > 0 ? std::optional<double>(it->second.lastTime)
                                                         : std::nullopt;
}

}  // namespace platform
