// Held buttons: an `on_state` binding is told true at pointer down and false at pointer up.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"

namespace {

class HeldProbe : public cs::Component {
public:
    std::vector<bool> told;
    void Hold(bool state) { told.push_back(state); }
    void Tap() {}
};

CS_REGISTER(HeldProbe) { cls.op("Hold", &HeldProbe::Hold).op("Tap", &HeldProbe::Tap); }

TEST(StateBinding, a_held_button_tells_its_state_at_down_and_up_and_a_tap_tells_both) {
    cs::Engine engine;
    cs::SceneObject& o = engine.create_object("Arrow");
    auto& probe = o.add_component<HeldProbe>();
    auto& button = o.add_component<cs::Button>();
    cs::StateBinding b;
    b.binding.target = o.ref();
    b.binding.cls = &probe.info();
    b.binding.operation = probe.info().operation("Hold");
    button.on_state.push_back(b);

    button.pointer_down();
    EXPECT_EQ(probe.told, (std::vector<bool>{true}));
    button.pointer_up();
    button.pointer_up();  // a second release of a button no longer held says nothing
    EXPECT_EQ(probe.told, (std::vector<bool>{true, false}));
    button.press();
    EXPECT_EQ(probe.told, (std::vector<bool>{true, false, true, false}));
    button.interactable = false;
    button.pointer_down();
    EXPECT_EQ(probe.told.size(), 4u);
}

TEST(StateBinding, the_file_names_an_operation_that_takes_a_bool_and_gives_no_arg) {
    using Codec = cs::FieldCodec<cs::StateBinding>;
    const auto parse = [](const char* json) { return *cs::Value::parse_json(json); };
    EXPECT_FALSE(Codec::check(parse(R"({"target": "Arrow", "call": "HeldProbe.Hold"})")));
    struct Case {
        const char* json;
        const char* error;
    };
    for (const Case& c :
         {Case{R"({"target": "Arrow", "call": "HeldProbe.Tap"})",
               "HeldProbe.Tap takes no argument, not the button's state (a bool)"},
          Case{R"({"target": "Arrow", "call": "HeldProbe.Hold", "arg": true})",
               "a state binding takes no \"arg\": the button gives its state"},
          Case{R"({"target": "Arrow", "call": "HeldProbe.Fly"})", "HeldProbe has no operation \"Fly\""}}) {
        SCOPED_TRACE(c.json);
        const auto error = Codec::check(parse(c.json));
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, c.error);
    }
}

}  // namespace
