/*
 * Hands the agent a position read once at start, so the target object moving afterwards does not
 * change the destination given here.
 */
#include "hero/TrafficKilled.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"

CS_REGISTER(TrafficKilled) {
    cls.field("EnemyNavController", &TrafficKilled::EnemyNavController)
        .field("EnemyNMObject", &TrafficKilled::EnemyNMObject)
        .field("animTriger", &TrafficKilled::animTriger)
        .field("Cube1", &TrafficKilled::Cube1);
}

void TrafficKilled::on_start() { EnemyNavController->set_destination(EnemyNMObject->position()); }
