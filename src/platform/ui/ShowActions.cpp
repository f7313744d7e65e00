#include "platform/ui/ShowActions.h"

namespace cs {

CS_REGISTER(ShowActions) { cls.field("on_show", &ShowActions::on_show); }

void ShowActions::on_enable() {
    // A copy: an action may rebuild this object.
    const std::vector<Binding> calls = on_show;
    for (const Binding& b : calls) b.invoke(engine());
}

}  // namespace cs
