/*
 * Moves its object along its own forward axis each frame, scaled by frame time, until a delayed
 * call destroys it; the defaults give 300 * 0.4 = 120 units of flight.
 */
#include "sniper/hostage/BulletTracer.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

CS_REGISTER(BulletTracer) {
    cls.field("speed", &BulletTracer::speed).field("life", &BulletTracer::life).op("End", &BulletTracer::End);
}

void BulletTracer::on_start() { invoke("End", life); }

void BulletTracer::on_frame() { object().translate(object().forward() * (speed * engine().time().delta())); }

void BulletTracer::End() { engine().destroy(object()); }
