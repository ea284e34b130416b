/*
 * Keeps one finder for the whole program and calls it anew on each request, so no answerer is
 * remembered between calls.
 */
#include "ui/GameFlowRequests.h"

#include "support/NullReferenceException.h"

namespace {
GameFlowRequests::Finder installedFinder = nullptr;
}  // namespace

GameFlowRequests& GameFlowRequests::Current() {
    GameFlowRequests* found = installedFinder != nullptr ? installedFinder() : nullptr;
    if (found == nullptr)
        throw NullReferenceException("Can't find KARO SINGLETON!");
    return *found;
}

void GameFlowRequests::Install(Finder finder) {
    installedFinder = finder;
}
