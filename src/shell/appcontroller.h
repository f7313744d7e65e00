#pragma once

#include "platform/core/Component.h"

// Three shared integers set to 1 when the program starts; nothing reads or changes them since.
class appcontroller : public cs::Component {
public:
    static int selectedcar;
    static int selectedlevel;
    static int ULockedLevels;
};
