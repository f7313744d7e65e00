/*
 * Hands the agent one point at a time and waits until it stops walking before giving it the next.
 */
#include "platform/services/RouteWalker.h"
#include "platform/core/SceneObject.h"

#include "platform/core/Register.h"
#include "platform/services/NavigationAgent.h"

namespace cs {

CS_REGISTER(RouteWalker) {
    cls.field("points", &RouteWalker::points).field("loop", &RouteWalker::loop).field("next", &RouteWalker::next);
}

void RouteWalker::on_start() {
    require_component<NavigationAgent>().set_destination(at_index(points, next, "points")->position());
}

void RouteWalker::on_frame() {
    auto& agent = require_component<NavigationAgent>();
    if (agent.walking()) return;
    const int count = static_cast<int>(points.size());
    // The empty check must come before the modulo. With three points and no loop, next stays at 2.
    if (count == 0 || (next + 1 >= count && !loop)) return;
    next = (next + 1) % count;
    agent.set_destination(at_index(points, next, "points")->position());
}

}  // namespace cs
