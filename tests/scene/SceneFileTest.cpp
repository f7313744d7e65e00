// Scene files: a fault names the file and the JSON place, and the running scene stays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;

// Every test works in its own folder of assets, with a campaign of two scenes, one good scene and
// one template. The scene file behind "Bad" is not written here: tests that keep this campaign
// write it before they build an engine. Files have to be in place first, because the engine
// already checks the campaign in its constructor.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen letters over the X's, so the pattern must be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/citystrike-assets-XXXXXX";
        dir = mkdtemp(pattern);
        write("campaigns/test.json",
              R"({"scenes": [{"name": "Good", "file": "good"}, {"name": "Bad", "file": "bad"}]})");
        // The button's target is a path from the top of the scene and here names the button's own
        // object. The last entry is an instance of the template below, with a name and a position
        // of its own.
        write("scenes/good.json", R"({"objects": [
            {"name": "Canvas", "children": [
              {"name": "Label", "components": [{"type": "Text", "text": "hello"}]},
              {"name": "Ok", "components": [{"type": "Button",
                  "on_click": [{"target": "Canvas/Ok", "call": "Button.press"}]}]}]},
            {"name": "Spawned", "template": "thing", "position": [1, 2, 3]}]})");
        write("templates/thing.json", R"({"object": {"name": "Thing", "tag": "Enemy",
            "children": [{"name": "Part"}]}})");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Creates the folders on the way and replaces a file that is already there. The stream is a
    // temporary, so it is flushed and closed by the end of the statement and an engine built next
    // reads the whole text.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories(fs::path(dir + "/" + rel).parent_path());
        std::ofstream(dir + "/" + rel) << text;
    }
    cs::EngineOptions options() const {
        cs::EngineOptions o;
        o.asset_dir = dir;
        o.campaign = "test";
        return o;
    }

    std::string dir;
};

TEST_F(SceneFileTest, a_good_scene_builds_with_templates_and_references) {
    write("scenes/bad.json", R"({"objects": []})");
    cs::Engine engine(options());
    engine.load_scene_now("Good");
    EXPECT_EQ(engine.scene_name(), "Good");
    EXPECT_EQ(engine.find_path("Canvas/Label")->get_component<cs::Text>()->text, "hello");
    cs::SceneObject* spawned = engine.find_path("Spawned");
    ASSERT_NE(spawned, nullptr) << "the instance takes the name it is given";
    EXPECT_EQ(spawned->tag(), "Enemy");
    EXPECT_EQ(spawned->position(), cs::Vec3(1, 2, 3));
    // The scene entry lists no children, so this one can only come from the template.
    EXPECT_NE(spawned->find_child("Part"), nullptr);
    EXPECT_EQ(engine.find_path("Canvas/Ok")->get_component<cs::Button>()->on_click.size(), 1u);
}

TEST_F(SceneFileTest, faults_name_the_file_and_the_place) {
    struct Case {
        std::string scene;
        const char* message;
    };
    // One zero and 99999 more make a list of 100000 numbers. It is put where three are expected,
    // to show that the message quotes only the start of a large value.
    std::string a_hundred_thousand_zeros = "0";
    for (int i = 1; i < 100000; ++i) a_hundred_thousand_zeros += ",0";
    // Each message is looked for inside the error text, so it may leave out the file or the end.
    // Places count list items from 0. The font size 4294967328 is 2^32 + 32: cut to 32 bits it
    // would pass as a plausible 32, so the range must be checked before narrowing.
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 as a signed 64-bit number.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/bad.json: /objects/0/components/0/type: unknown component \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "txt": "x"}]}]})",
         "scenes/bad.json: /objects/0/components/0/txt: unknown field \"txt\" of Text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": 5}]}]})",
         "scenes/bad.json: /objects/0/components/0/text: expected a string, got int 5"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Button",
             "on_click": [{"target": "Ghost", "call": "Button.press"}]}]}]}]})",
         "scenes/bad.json: /objects/0/children/0/components/0/on_click: no object at \"Ghost\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button",
             "on_click": [{"target": "A", "call": "Button.fly"}]}]}]})",
         "/objects/0/components/0/on_click: item 0: Button has no operation \"fly\""},
        {R"({"objects": [{"name": "A", "template": "missing"}]})",
         "/objects/0/template: no template named \"missing\""},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position: expected a list of 3 numbers"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour: unknown key"},
        {R"({"generated_by": 1, "objects": []})", "scenes/bad.json: /generated_by: expected the path of the tool"},
        {R"({"objects": [{"name": "A", "generated_by": "tools/x.py"}]})", "/objects/0/generated_by: unknown key"},
        {R"({"objects": [ {"name": )", "scenes/bad.json: not valid JSON"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "font_size": 4294967328}]}]})",
         "/objects/0/components/0/font_size: expected an int within 32 bits, got int 4294967328"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "font_size": 18446744073709551615}]}]})",
         "/objects/0/components/0/font_size: expected an int within 32 bits"},
        {R"({"objects": [{"name": "A", "template": "../settings/links"}]})",
         "/objects/0/template: \"../settings/links\" is not a template name"},
        // Names past what a file name may hold are refused as names, not by the file system.
        {(R"({"objects": [{"name": "A", "template": ")" + std::string(300, 't') + R"("}]})"),
         "/objects/0/template: \"ttt"},
        {(R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": ")" + std::string(251, 's') +
          R"("}]}]})"),
         "scenes/bad.json: /objects/0/components/0/clip: "},
        {(R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": ")" + std::string(260, 'c') +
          R"("}]}]})"),
         "scenes/bad.json: /objects/0/components/0/controller: "},
        {R"({"objects": [{"name": "A", "position": [)" + a_hundred_thousand_zeros + "]}]}",
         "/objects/0/position: expected a list of 3 numbers, got list [0, "},
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "../../etc/passwd"}]}]})",
         "/objects/0/components/0/mesh: unknown shape \"../../etc/passwd\" (expected box, sphere, capsule"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        write("scenes/bad.json", c.scene);
        // A new engine for each case keeps one broken load from influencing the next. It is built
        // after the broken file is written, and loads the good scene first so that there is a
        // running scene to keep.
        cs::Engine engine(options());
        engine.load_scene_now("Good");
        try {
            engine.load_scene_now("Bad");
            // Records the failure and goes on, so the remaining cases still run. Only an
            // AssetError counts as a refusal; another exception type would leave the loop and fail
            // the test.
            ADD_FAILURE() << "loaded a broken scene";
        } catch (const cs::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_LT(std::string(e.what()).size(), 1000u) << "a fault is a line, however big the value";
        }
        EXPECT_EQ(engine.scene_name(), "Good") << "the running scene stays";
        // The name alone could survive while the objects were already torn down, so an object of
        // the good scene is looked up too.
        EXPECT_NE(engine.find_path("Canvas/Label"), nullptr);
    }
}

// What a campaign names is a scene file under scenes/, and a file, not a folder.
TEST_F(SceneFileTest, a_campaign_reaches_only_scene_files) {
    // The folder carries the full name of a scene file, so neither a check of the name nor one for
    // existence would stop it; only looking at what kind of entry it is does.
    fs::create_directories(dir + "/scenes/folder.json");
    write("campaigns/test.json", R"({"scenes": [{"name": "Good", "file": "good"}, {"name": "F", "file": "folder"}]})");
    cs::Engine engine(options());
    try {
        // The engine was built without complaint: a folder in place of a file is reported when the
        // scene is loaded, while the names further down are already refused by the constructor.
        engine.load_scene_now("F");
        ADD_FAILURE() << "loaded a folder";
    } catch (const cs::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/folder.json: is a folder, not a file"), std::string::npos)
            << e.what();
    }
    // One climbs out at once, one is absolute, and one enters a folder first: a/../../b goes down
    // one level and up two, which ends beside scenes/ and not in it.
    for (const char* file : {"../../outside/evil", "/etc/passwd", "a/../../b"}) {
        SCOPED_TRACE(file);
        write(
            "campaigns/test.json",
            std::string(R"({"scenes": [{"name": "Good", "file": "good"}, {"name": "E", "file": ")") + file + R"("}]})");
        try {
            cs::Engine outside(options());
            ADD_FAILURE() << "a campaign reached outside scenes/";
        } catch (const cs::AssetError& e) {
            // The place ends in 1 because the good scene is entry 0 of the campaign.
            EXPECT_NE(std::string(e.what()).find("campaigns/test.json: /scenes/1/file: \"" + std::string(file) +
                                                 "\" is not a scene file name"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Files that would overflow the stack or fill the memory are refused with a line that says why.
TEST_F(SceneFileTest, nesting_and_multiplying_stop_at_a_limit) {
    // The brackets balance, so depth is the only thing wrong with this file. The limit has to hold
    // even though the nesting sits under a comment and not among the objects.
    std::string deep_comment(50000, '[');
    deep_comment += std::string(50000, ']');
    write("scenes/deep.json", R"({"comment": )" + deep_comment + R"(, "objects": []})");
    // t9 holds ten t8, each ten t7, ...: ten to the ninth objects if nothing stopped it.
    write("templates/t0.json", R"({"object": {"name": "Leaf"}})");
    // Ten small files are enough. A single t5 already comes to 1 + 10 + 100 + 1000 + 10000 +
    // 100000 = 111111 objects, so the limit of 100000 is passed inside the first t5, and the count
    // has to be kept while building, not afterwards.
    for (int k = 1; k <= 9; ++k) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({"template": "t)" + std::to_string(k - 1) + "\"}";
        write("templates/t" + std::to_string(k) + ".json",
              R"({"object": {"name": "N", "children": [)" + children + "]}}");
    }
    write("scenes/many.json", R"({"objects": [{"template": "t9"}]})");
    // A chain of templates, each one level on its own, nested past the limit.
    for (int k = 0; k < 70; ++k)
        write("templates/chain" + std::to_string(k) + ".json",
              R"({"object": {"name": "C", "children": [{"template": "chain)" + std::to_string(k + 1) + "\"}]}}");
    // Ends the chain that chain0 to chain69 form, each naming the next. Without it the last link
    // would name a template that does not exist. Followed to its end the chain is 71 objects deep,
    // past the limit of 64.
    write("templates/chain70.json", R"({"object": {"name": "End"}})");
    write("scenes/tall.json", R"({"objects": [{"template": "chain0"}]})");
    // 8 << 20 is 8388608, exactly the limit, so the few characters around the long string are what
    // take the file over it.
    write("scenes/huge.json", R"({"comment": ")" + std::string(8 << 20, 'x') + R"(", "objects": []})");
    write("campaigns/test.json", R"({"scenes": [{"name": "Good", "file": "good"}, {"name": "Deep", "file": "deep"},
        {"name": "Many", "file": "many"}, {"name": "Tall", "file": "tall"}, {"name": "Huge", "file": "huge"}]})");

    const std::pair<const char*, const char*> cases[] = {
        {"Deep", "scenes/deep.json: not valid JSON: nested deeper than 256 levels"},
        {"Many", "more than 100000 objects in one scene (through templates t9 > t8 > t7 > t6 > t5)"},
        {"Tall", "objects nested more than 64 levels deep (through templates chain0 > chain1"},
        {"Huge", "bytes, more than the 8388608 a file may hold"},
    };
    // One engine serves all the cases, so each refused load must also leave it able to try the
    // next one and still run the good scene.
    cs::Engine engine(options());
    engine.load_scene_now("Good");
    for (const auto& [scene, message] : cases) {
        SCOPED_TRACE(scene);
        try {
            engine.load_scene_now(scene);
            ADD_FAILURE() << "loaded";
        } catch (const cs::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine.scene_name(), "Good");
    }
}

TEST_F(SceneFileTest, scene_names_match_without_letter_case_when_unambiguous) {
    write("scenes/bad.json", R"({"objects": []})");
    cs::Engine engine(options());
    // Asked for in small letters, the scene is still reported with the spelling of the campaign.
    engine.load_scene_now("good");
    EXPECT_EQ(engine.scene_name(), "Good");
    EXPECT_THROW(engine.load_scene_now("Nowhere"), cs::AssetError);
}

// The second scene holds an object of another name, so whatever is found from the first one
// afterwards was carried over.
TEST_F(SceneFileTest, time_scale_and_kept_objects_survive_a_load) {
    write("scenes/bad.json", R"({"objects": [{"name": "Other"}]})");
    cs::Engine engine(options());
    engine.load_scene_now("Good");
    engine.keep_across_loads(*engine.find_path("Spawned"));
    // With time standing still, the step below must still carry out the load, and the new scene
    // must not set the scale back to its default.
    engine.time().time_scale = 0.0f;
    engine.load_scene("Bad");
    // load_scene() is given a step before the result is checked, unlike load_scene_now(), whose
    // result the other tests read as soon as it returns.
    engine.step(1.0 / 60.0);
    EXPECT_EQ(engine.scene_name(), "Bad");
    EXPECT_EQ(engine.time().time_scale, 0.0f);
    EXPECT_NE(engine.find_path("Spawned"), nullptr);
    // Canvas was not marked to be kept, so its absence shows that the old scene was really
    // cleared.
    EXPECT_EQ(engine.find_path("Canvas"), nullptr);
}

}  // namespace
