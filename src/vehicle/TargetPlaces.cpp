/*
 * Reads the stored mission number once at start, switches the streets by it, then walks targets,
 * markers and the place's spots by one shared index.
 */
#include "vehicle/TargetPlaces.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/store/ProgressStore.h"
#include "shell/GameKeys.h"

CS_REGISTER(TargetPlaces) {
    cls.field("targets", &TargetPlaces::targets)
        .field("markers", &TargetPlaces::markers)
        .field("places", &TargetPlaces::places)
        .field("streets", &TargetPlaces::streets);
}

void TargetPlaces::on_start() {
    const int mission = engine().store().get_int(keys::level);
    // Done before the range check below, so streets change even for a number that has no place. A
    // negative number puts them all away.
    for (std::size_t i = 0; i < streets.size(); ++i)
        if (streets[i]) streets[i]->set_active(static_cast<int>(i) == mission);
    if (mission < 0 || static_cast<std::size_t>(mission) >= places.size()) return;
    const cs::SceneObject& place = *places[static_cast<std::size_t>(mission)];
    for (int i = 0; i < targets->child_count(); ++i) {
        cs::SceneObject& target = targets->child(i);
        // There may be fewer markers than targets; a target without one is still placed.
        cs::SceneObject* marker = i < markers->child_count() ? &markers->child(i) : nullptr;
        const bool used = i < place.child_count();
        if (used) {
            const cs::Vec3 spot = place.child(i).position();
            target.set_position(spot);
            if (marker) marker->set_position(spot);
        }
        target.set_active(used);
        if (marker) marker->set_active(used);
    }
}
