#include "ui/HpBar.h"

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"

void HpBar::Update() {
    const Character* unit = character.Get();
    if (unit == nullptr)
        return;
    const float health = unit->Health();
    // Still drawn right in this last frame; from the next one on the bar no longer updates.
    if (health <= 0)
        gameObject().SetActive(false);
    if (platform::Image* image = fill.Get())
        image->SetFillAmount(platform::math::Clamp(health / unit->MaxHealth(), 0.0f, 1.0f));
    if (const platform::Camera* camera = platform::Camera::main())
        transform().LookAt(camera->transform().position());
}
