/*
 * Finds the components whose class has a given operation and runs it on each through the engine,
 * on one object or up its chain of parents.
 */
#include "platform/core/Messages.h"
#include "platform/core/World.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace cs {

int send_message(SceneObject& object, std::string_view operation, const Value& arg) {
    int received = 0;
    // By index: a receiver may add components to its object.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (const OperationInfo* op = c.info().operation(operation)) {
            ++received;
            object.engine().call(c, *op, arg);
        }
    }
    return received;
}

int send_message_upwards(SceneObject& object, std::string_view operation, const Value& arg) {
    int received = 0;
    // The parent is read after the object's receivers have run, so one that moves the object
    // changes the rest of the climb.
    for (SceneObject* o = &object; o; o = o->parent()) received += send_message(*o, operation, arg);
    return received;
}

}  // namespace cs
