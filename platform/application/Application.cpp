/*
 * Holds one process-wide flag that stays false until SetEditor changes it.
 */
#include "platform/application/Application.h"

namespace platform {
namespace {

bool g_editor = false;

}  // namespace

bool Application::isEditor() {
    return g_editor;
}

void Application::SetEditor(bool editor) {
    g_editor = editor;
}

}  // namespace platform
