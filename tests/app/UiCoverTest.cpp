#include "app/desktop/UiCover.h"

#include <gtest/gtest.h>

namespace cs::desktop {
namespace {

ScreenRect rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

TEST(UiCover, OpenAreaIsWhatOpaqueQuadsLeaveFromEdgeToEdge) {
    const ScreenRect screen = rect(0, 0, 2400, 1080);
    struct Case {
        const char* what;
        std::vector<ScreenRect> opaque;
        ScreenRect open;
    } cases[] = {
        {"nothing over the view", {}, screen},
        {"a scope's four rims, the side ones first",
         {rect(-3000, -1000, 666, 2000), rect(1734, -1000, 5000, 2000), rect(666, 1074, 1734, 4000),
          rect(666, -3000, 1734, 6)},
         rect(666, 6, 1734, 1074)},
        {"the top and bottom rims first: each side rim then reaches across what is left",
         {rect(600, 1074, 1800, 4000), rect(600, -3000, 1800, 6), rect(-3000, 0, 666, 1080), rect(1734, 0, 5000, 1080)},
         rect(666, 6, 1734, 1074)},
        {"a panel in the middle leaves the whole screen open", {rect(400, 300, 2000, 800)}, screen},
        {"a bar short of one end pushes nothing", {rect(-10, 0, 300, 1000)}, screen},
        {"a banner strip across the bottom", {rect(0, 0, 2400, 120)}, rect(0, 120, 2400, 1080)},
        {"a backdrop over everything", {rect(-1, -1, 2401, 1081)}, rect(2401, -1, 2401, -1)},
    };
    for (const Case& c : cases) {
        const ScreenRect open = open_area(screen, c.opaque);
        if (c.open.size().x > 0.0f) {
            EXPECT_EQ(open, c.open) << c.what;
        } else {
            EXPECT_TRUE(open.size().x <= 0.0f || open.size().y <= 0.0f) << c.what;
        }
    }
}

TEST(UiCover, AlphaTilesTellClearOpaqueAndMixedWithTheFiltersBorder) {
    // 8x4 pixels in tiles of 4: the left half clear, the right half opaque; the filter's
    // one-pixel border makes both tiles next to the seam mixed, unless the seam is a tile's edge.
    const auto picture = [](int seam) {
        std::vector<std::uint8_t> rgba(12 * 4 * 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = seam; x < 12; ++x) rgba[(y * 12 + x) * 4 + 3] = 255;
        return rgba;
    };
    const auto on_edge = picture(4);
    const AlphaTiles a = alpha_tiles(on_edge.data(), 12, 4, 12, 4);
    ASSERT_EQ(a.columns, 3);
    ASSERT_EQ(a.rows, 1);
    EXPECT_EQ(a.at(0, 0), TileAlpha::mixed);  // its border column 4 is opaque
    EXPECT_EQ(a.at(1, 0), TileAlpha::mixed);  // its border column 3 is clear
    EXPECT_EQ(a.at(2, 0), TileAlpha::opaque);
    EXPECT_TRUE(a.worth_it);
    const auto inside = picture(6);
    const AlphaTiles b = alpha_tiles(inside.data(), 12, 4, 12, 4);
    EXPECT_EQ(b.at(0, 0), TileAlpha::clear);
    EXPECT_EQ(b.at(1, 0), TileAlpha::mixed);
    EXPECT_EQ(b.at(2, 0), TileAlpha::opaque);
    // A translucent pixel makes its tile mixed; a ragged last tile is classed on what it has.
    std::vector<std::uint8_t> one(5 * 5 * 4, 255);
    one[(2 * 5 + 2) * 4 + 3] = 128;
    const AlphaTiles c = alpha_tiles(one.data(), 5, 5, 5, 4);
    EXPECT_EQ(c.columns, 2);
    EXPECT_EQ(c.at(0, 0), TileAlpha::mixed);
    EXPECT_EQ(c.at(1, 1), TileAlpha::opaque);
    EXPECT_FALSE(alpha_tiles(nullptr, 0, 0, 0, 4).worth_it);
}

// A picture that is not a whole number of tiles (a 600 px lens in tiles of 37): each tile is
// placed where its pixels are, so a clear tile is skipped, and an opaque one drawn, over its own
// pixels rather than a share of the quad that drifts toward the far edges.
TEST(UiCover, RaggedTilesStartWhereTheirPixelsDo) {
    std::vector<std::uint8_t> rgba(600 * 10 * 4, 0);
    const AlphaTiles t = alpha_tiles(rgba.data(), 600, 10, 600, 37);
    ASSERT_EQ(t.columns, 17);
    ASSERT_EQ(t.rows, 1);
    const struct {
        int column, row;
        float x, y;
    } cases[] = {{0, 0, 0.0f, 0.0f}, {1, 0, 37 / 600.0f, 0.0f}, {16, 0, 592 / 600.0f, 0.0f}, {17, 1, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(t.start(c.column, c.row).x, c.x) << c.column;
        EXPECT_FLOAT_EQ(t.start(c.column, c.row).y, c.y) << c.row;
    }
}

// The one-pass text blends over any background as the shadow and then the text did.
TEST(UiCover, TextWithItsShadowBlendsAsTheTwoPasses) {
    const float shadow = 1.5f;  // a fractional offset, as at a canvas scale of 1.5
    const int w = 4, h = 3, pad = 2;
    std::vector<std::uint8_t> text(w * h * 4, 255);
    const std::uint8_t coverage[h][w] = {{0, 255, 128, 0}, {255, 255, 0, 64}, {0, 0, 200, 0}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) text[(y * w + x) * 4 + 3] = coverage[y][x];
    std::vector<std::uint8_t> out;
    with_shadow(text.data(), w, h, w, shadow, pad, out);
    ASSERT_EQ(out.size(), std::size_t{(w + pad) * (h + pad) * 4});
    const auto text_alpha = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : coverage[y][x] / 255.0f;
    };
    // The shadow pass read the text's coverage between pixels, as a linear filter does.
    const auto shadow_alpha = [&](float fx, float fy) {
        const int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
        const float tx = fx - x, ty = fy - y;
        const float top = text_alpha(x, y) * (1 - tx) + text_alpha(x + 1, y) * tx;
        const float bottom = text_alpha(x, y + 1) * (1 - tx) + text_alpha(x + 1, y + 1) * tx;
        return 0.45f * (top * (1 - ty) + bottom * ty);
    };
    for (const float background : {0.0f, 0.4f, 1.0f})
        for (int y = 0; y < h + pad; ++y)
            for (int x = 0; x < w + pad; ++x) {
                const float s = shadow_alpha(x - shadow, y - shadow), t = text_alpha(x, y);
                const float two_passes = (background * (1 - s)) * (1 - t) + t;
                const std::uint8_t* p = &out[((y * (w + pad)) + x) * 4];
                const float a = p[3] / 255.0f;
                const float one_pass = background * (1 - a) + (p[0] / 255.0f) * a;
                EXPECT_NEAR(one_pass, two_passes, 2.5f / 255.0f) << x << "," << y << " over " << background;
            }
}

}  // namespace
}  // namespace cs::desktop
