// Held buttons: an `on_state` binding is told true at pointer down and false at pointer up.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"

namespace {

// Records the calls that bindings make. Its three operations take a bool, an int and nothing, one
// for each way a binding can call.
class HeldProbe : public cs::Component {
public:
    // A list rather than the last state, so that a call too many or out of order shows.
    std::vector<bool> told;
    std::vector<int> counted;
    int taps = 0;
    void Hold(bool state) { told.push_back(state); }
    void Count(int n) { counted.push_back(n); }
    void Tap() { ++taps; }
};

// Bindings find operations by these strings: a file's "HeldProbe.Count" is the class name and the
// name given here.
CS_REGISTER(HeldProbe) { cls.op("Hold", &HeldProbe::Hold).op("Count", &HeldProbe::Count).op("Tap", &HeldProbe::Tap); }

// Finds a binding's target in the engine's objects, as a scene file's reader would.
class ObjectsOf : public cs::RefResolver {
public:
    explicit ObjectsOf(cs::Engine& engine) : engine_(engine) {}
    std::shared_ptr<cs::SceneObject> object_at(const std::string& path) override {
        // The path must exist. shared_from_this needs an object already held by a shared pointer,
        // as the engine's are.
        return engine_.find_path(path)->shared_from_this();
    }
    // Bindings here name objects only, so a request for a template is an error and fails the test.
    cs::Template template_named(const std::string& name) override { throw cs::AssetError("no template " + name); }
    cs::Assets& assets() override { return engine_.assets(); }

private:
    cs::Engine& engine_;
};

TEST(StateBinding, a_held_button_tells_its_state_at_down_and_up_and_a_tap_tells_both) {
    cs::Engine engine;
    cs::SceneObject& o = engine.create_object("Arrow");
    auto& probe = o.add_component<HeldProbe>();
    auto& button = o.add_component<cs::Button>();
    cs::StateBinding b;
    b.binding.target = o.ref();
    b.binding.cls = &probe.info();
    // No argument is set: the button supplies the state on each call.
    b.binding.operation = probe.info().operation("Hold");
    button.on_state.push_back(b);

    button.pointer_down();
    EXPECT_EQ(probe.told, (std::vector<bool>{true}));
    button.pointer_up();
    button.pointer_up();  // a second release of a button no longer held says nothing
    EXPECT_EQ(probe.told, (std::vector<bool>{true, false}));
    // A press counts as a full down and up, so it adds true and then false.
    button.press();
    EXPECT_EQ(probe.told, (std::vector<bool>{true, false, true, false}));
    button.interactable = false;
    button.pointer_down();
    // Still the four from before: two from the hold and two from the press. A button that is not
    // interactable tells nothing.
    EXPECT_EQ(probe.told.size(), 4u);
}

TEST(Binding, an_arg_from_the_file_reaches_the_operation_and_is_written_back_and_none_is_written_as_none) {
    cs::Engine engine;
    auto& probe = engine.create_object("Arrow").add_component<HeldProbe>();
    // Decoding turns "Arrow" into an object through this, so the object has to exist first.
    ObjectsOf objects(engine);
    using Codec = cs::FieldCodec<cs::Binding>;
    const auto parse = [](const char* json) { return *cs::Value::parse_json(json); };
    const cs::Binding with =
        Codec::decode(parse(R"({"target": "Arrow", "call": "HeldProbe.Count", "arg": 3})"), objects);
    const cs::Binding without = Codec::decode(parse(R"({"target": "Arrow", "call": "HeldProbe.Tap"})"), objects);
    with.invoke(engine);
    const cs::Binding copy = with;  // a cloned button's copy calls with the same argument
    copy.invoke(engine);
    without.invoke(engine);
    // One 3 from the decoded binding and one from its copy.
    EXPECT_EQ(probe.counted, (std::vector<int>{3, 3}));
    EXPECT_EQ(probe.taps, 1);

    cs::Value written;
    Codec::encode(with, written);
    EXPECT_EQ(written.to_json(), R"({"target": "Arrow", "call": "HeldProbe.Count", "arg": 3})");
    // Written into the same value again: the earlier "arg" must be gone, so encoding replaces what
    // was there. The texts are compared whole, with key order and spacing.
    Codec::encode(without, written);
    EXPECT_EQ(written.to_json(), R"({"target": "Arrow", "call": "HeldProbe.Tap"})");
}

TEST(StateBinding, the_file_names_an_operation_that_takes_a_bool_and_gives_no_arg) {
    using Codec = cs::FieldCodec<cs::StateBinding>;
    const auto parse = [](const char* json) { return *cs::Value::parse_json(json); };
    // An empty result means the binding is good. The check gets no resolver and there is no engine
    // here, so it goes by the registered class alone and "Arrow" need not exist.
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
        // Must hold before the message is read, as there is none to read when the check passes.
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, c.error);
    }
}

}  // namespace
