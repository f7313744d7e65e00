/*
 * Computes on the CPU what lets UiRenderer shade and blend fewer pixels, from plain rectangles and
 * RGBA bytes and without GL. The open rectangle comes from the opaque quads gathered for a frame,
 * the alpha tiles from a sprite's pixels, and the baked shadow from a rendered text. Row strides
 * are in pixels, not bytes.
 */
#include "app/desktop/UiCover.h"

#include <algorithm>
#include <cmath>

namespace cs::desktop {

ScreenRect open_area(const ScreenRect& screen, const std::vector<ScreenRect>& opaque) {
    ScreenRect open = screen;
    // A quad may span the open part only after another has narrowed it, so passes repeat until
    // nothing moves. On a 100 by 100 screen, (0,20)-(30,100) does nothing at first; once
    // (0,0)-(100,20) has raised min.y to 20, the second pass moves min.x to 30.
    for (bool moved = true; moved;) {
        moved = false;
        for (const ScreenRect& r : opaque) {
            if (open.min.x >= open.max.x || open.min.y >= open.max.y) return open;
            const bool across_y = r.min.y <= open.min.y && r.max.y >= open.max.y;
            const bool across_x = r.min.x <= open.min.x && r.max.x >= open.max.x;
            // The conditions passed as `in` demand a real move; an edge pushed to where it already
            // is would keep the outer loop running forever.
            const auto push = [&](float& edge, float to, bool in) {
                if (in) edge = to, moved = true;
            };
            if (across_y) {
                push(open.min.x, r.max.x, r.min.x <= open.min.x && r.max.x > open.min.x);
                push(open.max.x, r.min.x, r.max.x >= open.max.x && r.min.x < open.max.x);
            }
            if (across_x) {
                push(open.min.y, r.max.y, r.min.y <= open.min.y && r.max.y > open.min.y);
                push(open.max.y, r.min.y, r.max.y >= open.max.y && r.min.y < open.max.y);
            }
        }
    }
    open.max = glm::max(open.max, open.min);
    return open;
}

AlphaTiles alpha_tiles(const std::uint8_t* rgba, int width, int height, int row_pixels, int tile) {
    AlphaTiles out;
    if (!rgba || width <= 0 || height <= 0 || tile <= 0) return out;
    out.tile = tile;
    out.width = width;
    out.height = height;
    // Rounded up: 100 pixels in tiles of 16 make 115 / 16 = 7 columns, the last one 4 pixels wide.
    out.columns = (width + tile - 1) / tile;
    out.rows = (height + tile - 1) / tile;
    out.tiles.reserve(static_cast<std::size_t>(out.columns) * out.rows);
    for (int row = 0; row < out.rows; ++row)
        for (int column = 0; column < out.columns; ++column) {
            bool clear = true, solid = true;
            // With tiles of 16, column 1 looks at pixels 15 to 32, one more on each side than it
            // owns.
            const int x0 = std::max(0, column * tile - 1), x1 = std::min(width, (column + 1) * tile + 1);
            const int y0 = std::max(0, row * tile - 1), y1 = std::min(height, (row + 1) * tile + 1);
            for (int y = y0; y < y1 && (clear || solid); ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t a = rgba[(static_cast<std::size_t>(y) * row_pixels + x) * 4 + 3];
                    clear = clear && a == 0;
                    solid = solid && a == 255;
                }
            const TileAlpha t = clear ? TileAlpha::clear : solid ? TileAlpha::opaque : TileAlpha::mixed;
            out.worth_it = out.worth_it || t != TileAlpha::mixed;
            out.tiles.push_back(t);
        }
    return out;
}

// White text (its coverage in alpha) over its drop shadow, `shadow` pixels down and right and
// 45 % black, as one picture `pad` pixels wider and taller: drawn once, it blends as the shadow
// and then the text over it would. The shadow's offset may be fractional: its coverage is read
// between pixels, as a linear filter would have.
void with_shadow(const std::uint8_t* rgba, int width, int height, int row_pixels, float shadow, int pad,
                 std::vector<std::uint8_t>& out) {
    const int w = width + pad, h = height + pad;
    out.assign(static_cast<std::size_t>(w) * h * 4, 0);
    const auto alpha = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return static_cast<float>(rgba[(static_cast<std::size_t>(y) * row_pixels + x) * 4 + 3]) / 255.0f;
    };
    // A shadow of 1.5 splits into 1 and 0.5, so column 10 mixes source columns 9 and 8 equally.
    const int whole = static_cast<int>(std::floor(shadow));
    const float part = shadow - static_cast<float>(whole);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x - whole, sy = y - whole;
            // The shadow at (x, y) is the text at (x - shadow, y - shadow), between four pixels.
            const float below = glm::mix(alpha(sx, sy), alpha(sx - 1, sy), part);
            const float above = glm::mix(alpha(sx, sy - 1), alpha(sx - 1, sy - 1), part);
            const float shade = 0.45f * glm::mix(below, above, part);
            const float text = alpha(x, y);
            const float a = text + shade * (1.0f - text);
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            // Colour is stored unmultiplied, so the text's white is divided by the joint alpha
            // that blending multiplies in again. Text 0.5 over shade 0.45 gives alpha 0.725,
            // stored as 185, and grey 176.
            const auto grey = static_cast<std::uint8_t>(std::lround(a > 0.0f ? 255.0f * text / a : 0.0f));
            p[0] = p[1] = p[2] = grey;
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * a));
        }
}

}  // namespace cs::desktop
