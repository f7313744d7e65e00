#include "hero/Bullet.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"

CS_REGISTER(Bullet) { cls.field("Speed", &Bullet::Speed).op("DestroyBullet", &Bullet::DestroyBullet); }

void Bullet::on_start() { invoke("DestroyBullet", 2.0f); }

// Set every frame, so that nothing it touches turns it from its course for long.
void Bullet::on_frame() { require_component<cs::PhysicsBody>().velocity = object().forward() * Speed; }

void Bullet::DestroyBullet() { engine().destroy(object()); }
