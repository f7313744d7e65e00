/*
 * Checks where ImpactMarks puts its marks, how it recycles them and when they fade. Each test
 * calls the static leave, which builds a tagged pool object in the engine on first use, then looks
 * at the pool's children, stepping time where age matters. A mark counts as shown while its
 * renderer is enabled, so spare children are left out.
 */
#include "platform/services/ImpactMarks.h"

#include <gtest/gtest.h>

#include "Steps.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"

namespace {

using cs::ImpactMarks;
using cs::Vec3;

struct ImpactMarksTest : ::testing::Test {
    cs::Engine engine;

    // Null until a first mark has been left, so shown() must not be called before that.
    cs::SceneObject* pool() { return engine.find_with_tag("ImpactMarks"); }
    // The marks drawn now, in the pool's order.
    std::vector<const cs::MeshRenderer*> shown() {
        std::vector<const cs::MeshRenderer*> out;
        for (const auto& child : pool()->children())
            if (const auto* r = child->get_component<cs::MeshRenderer>(); r && r->enabled()) out.push_back(r);
        return out;
    }
};

TEST_F(ImpactMarksTest, a_mark_lies_flat_on_the_surface_hit_just_off_it) {
    struct Case {
        const char* surface;
        Vec3 point, normal;
    };
    const Case cases[] = {{"ground", {1, 0, 2}, {0, 1, 0}},
                          {"wall facing -x", {5, 2, 0}, {-1, 0, 0}},
                          {"ceiling", {0, 3, 0}, {0, -1, 0}},
                          {"slanted, normal not unit", {0, 0, 4}, {0, 3, 3}}};
    // The cases share one engine and their marks pile up. back() is the newest only while the pool
    // fills in child order without wrapping, so keep the cases within its size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surface);
        ImpactMarks::leave(engine, c.point, c.normal);
        cs::test::frames(engine, 1);
        const auto marks = shown();
        ASSERT_FALSE(marks.empty());
        const cs::SceneObject& mark = marks.back()->object();
        const Vec3 n = glm::normalize(c.normal);
        EXPECT_GT(glm::dot(mark.up(), n), 0.999f);  // the disc's axis along the normal
        // Signed distance along the normal, so a mark sunk into the surface fails as well as one
        // floating too far off.
        const float off = glm::dot(mark.position() - c.point, n);
        EXPECT_GT(off, 0.0f);
        EXPECT_LT(off, 0.05f);
        EXPECT_LT(mark.lossy_scale().y, 0.05f);  // thin: a scorch, not a puck
    }
}

TEST_F(ImpactMarksTest, the_pool_is_bounded_and_reuses_the_oldest_mark) {
    ImpactMarks::leave(engine, {0, 0, 0}, {0, 1, 0});
    const ImpactMarks& marks = *pool()->get_component<ImpactMarks>();
    const auto size = pool()->children().size();
    EXPECT_EQ(size, static_cast<std::size_t>(marks.count));
    const cs::SceneObject* first = pool()->children().front().get();
    // Starts at 1 because one mark is already down. No frame is stepped here, so none can fade
    // before the pool is full.
    for (int i = 1; i < marks.count; ++i) ImpactMarks::leave(engine, {static_cast<float>(i), 0, 0}, {0, 1, 0});
    EXPECT_EQ(shown().size(), size);
    // One more: the first mark moves to the new place; nothing new is made.
    ImpactMarks::leave(engine, {0, 0, 50}, {0, 1, 0});
    EXPECT_EQ(pool()->children().size(), size);
    EXPECT_NEAR(first->position().z, 50.0f, 1e-4f);
    EXPECT_EQ(engine.find_all_with_tag("ImpactMarks").size(), 1u);
}

TEST_F(ImpactMarksTest, a_mark_fades_then_goes) {
    ImpactMarks::leave(engine, {0, 0, 0}, {0, 1, 0});
    const ImpactMarks& marks = *pool()->get_component<ImpactMarks>();
    cs::test::frames(engine, 1);
    const float full = shown().at(0)->color.w;
    EXPECT_NEAR(full, marks.color.w, 1e-4f);
    // 0.85 and then 0.2 of the life make 1.05: the first look falls late in the fade, the second
    // just past its end.
    cs::test::seconds(engine, marks.life * 0.85);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_LT(shown()[0]->color.w, full * 0.6f);
    EXPECT_GT(shown()[0]->color.w, 0.0f);
    cs::test::seconds(engine, marks.life * 0.2);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ImpactMarksTest, no_normal_leaves_no_mark) {
    ImpactMarks::leave(engine, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(pool(), nullptr);
}

}  // namespace
