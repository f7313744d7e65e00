/*
 * Makes the grid's three fields known by name; lay_out_grid() does the arithmetic.
 */
#include "platform/ui/UiGrid.h"

#include "platform/core/Register.h"

namespace cs {

CS_REGISTER(UiGrid) {
    cls.field("cell", &UiGrid::cell).field("spacing", &UiGrid::spacing).field("columns", &UiGrid::columns);
}

}  // namespace cs
