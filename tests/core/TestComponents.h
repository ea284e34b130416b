#pragma once
// Small components the core tests build scenes from.

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace core_test {

using namespace platform;

// Records the hooks it receives into a shared journal.
class Probe final : public Component {
    SKYHAND_COMPONENT(Probe)

public:
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    int health = 100;
    Ref<Probe> buddy;
    Ref<GameObject> marker;

    void Fields(Archive& ar) override {
        ar("tag", tag);
        ar("health", health);
        ar("buddy", buddy);
        ar("marker", marker);
    }
    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }

    void Note(const std::string& what) {
        if (journal != nullptr)
            journal->push_back(tag + ":" + what);
    }
};

}  // namespace core_test
