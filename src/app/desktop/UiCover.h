#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/ui/UiLayout.h"

namespace cs::desktop {

// What opaque UI hides, so that the software renderer shades no pixel nobody sees, and texts
// drawn in one pass.

// The rectangle of `screen` left open by `opaque` quads: each one that spans the open part from
// one side to the other along an edge pushes that edge in (a scope's black rims leave the lens's
// square). Quads that cover only an inner part leave it as it was.
ScreenRect open_area(const ScreenRect& screen, const std::vector<ScreenRect>& opaque);

// A picture's alpha by square tiles of `tile` pixels: clear where every pixel it takes in (with
// the one-pixel border a linear filter reaches) is transparent, opaque where all are opaque,
// mixed otherwise. A quad showing the whole picture skips its clear tiles and draws its opaque
// ones without blending.
enum class TileAlpha : std::uint8_t { clear, opaque, mixed };
struct AlphaTiles {
    int tile = 0, columns = 0, rows = 0;
    int width = 0, height = 0;     // the picture's, in pixels
    std::vector<TileAlpha> tiles;  // row by row, from the picture's first row
    bool worth_it = false;         // some tile is not mixed
    TileAlpha at(int column, int row) const { return tiles[static_cast<std::size_t>(row) * columns + column]; }
    // Where a tile starts, as a share of the picture's width and height: the last column and
    // row are narrower when the picture is not a whole number of tiles.
    Vec2 start(int column, int row) const {
        return {static_cast<float>(std::min(column * tile, width)) / static_cast<float>(width),
                static_cast<float>(std::min(row * tile, height)) / static_cast<float>(height)};
    }
};
AlphaTiles alpha_tiles(const std::uint8_t* rgba, int width, int height, int row_pixels, int tile);

// White text (its coverage in `rgba`'s alpha) over its drop shadow, `shadow` pixels down and
// right (fractional allowed) and 45 % black, as one RGBA picture `pad` pixels wider and taller,
// into `out`: drawn once, it blends as the shadow and then the text over it would.
void with_shadow(const std::uint8_t* rgba, int width, int height, int row_pixels, float shadow, int pad,
                 std::vector<std::uint8_t>& out);

}  // namespace cs::desktop
