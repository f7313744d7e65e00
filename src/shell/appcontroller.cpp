/*
 * Gives the three static integers their single definition and starting value, and registers each
 * with the platform under its own name.
 */
#include "shell/appcontroller.h"

#include "platform/core/Register.h"

int appcontroller::selectedcar = 1;
int appcontroller::selectedlevel = 1;
int appcontroller::ULockedLevels = 1;

CS_REGISTER(appcontroller) {
    cls.shared("selectedcar", &appcontroller::selectedcar)
        .shared("selectedlevel", &appcontroller::selectedlevel)
        .shared("ULockedLevels", &appcontroller::ULockedLevels);
}
