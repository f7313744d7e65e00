/*
 * Turns the UI's images and texts into textured triangles and draws them with OpenGL in few calls.
 * prepare() walks the UI and gathers quads, which are cut into pieces whose vertices go to
 * vertices_ and whose draw state goes to runs_; flush() uploads and draws both in order and
 * empties them. Overlays use the same two lists, so begin_overlay() drops anything gathered but
 * not flushed. Textures and fonts are cached by the renderer and released in its destructor, which
 * needs the GL context as much as drawing does.
 */
#include "app/desktop/UiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "app/desktop/Png.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cs::desktop {

namespace {

// Positions are window pixels with y up: x = 640 on a 1280 wide window lands at 0 in clip space.
// a_local is the offset from the quad's centre, and a_shape holds its half size and corner radius,
// which the rounded fragment code measures against.
const char* vertex_body = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec3 a_shape;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec3 v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_shape = a_shape;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Rounded corners from a signed distance to the box, one pixel of smoothing; only the corner
// pieces of a rounded quad take that program. Plain quads (panels, shadows, colour fills) take
// the body without the texture: a software rasterizer pays more for a texture lookup than for
// the rest of the quad.
const char* fragment_body = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec3 v_shape;
#ifdef TEXTURED
uniform sampler2D u_texture;
#endif
out vec4 o_color;
void main() {
#ifdef TEXTURED
    vec4 c = texture(u_texture, v_uv) * v_color;
#else
    vec4 c = v_color;
#endif
#ifdef ROUNDED
    vec2 q = abs(v_local) - v_shape.xy + v_shape.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_shape.z;
    c.w *= clamp(0.5 - d, 0.0, 1.0);
#endif
    o_color = c;
}
)";

const char* font_candidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
};

std::string find_font() {
    // The first path that exists wins, so the order of the list is the order of preference. With
    // none present the exception leaves the UiRenderer constructor, before any GL object is made.
    for (const char* path : font_candidates)
        if (std::filesystem::exists(path)) return path;
    throw std::runtime_error("no DejaVu font found (install fonts-dejavu-core)");
}

GLuint make_texture(int width, int height, const void* rgba, int row_pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Counted in pixels, not bytes: it lets GL step over the padding at the end of a surface's
    // rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, row_pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // This is state of the whole context, and a leftover row length would skew later uploads that
    // expect tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // No mipmaps are uploaded, and GL's default minifying filter needs them; without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Whether every pixel of `rows` rows of `width` RGBA pixels, `row_pixels` apart, is opaque.
bool all_opaque(const std::uint8_t* rgba, int width, int rows, int row_pixels) {
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            if (rgba[(static_cast<std::size_t>(y) * row_pixels + x) * 4 + 3] != 255) return false;
    return true;
}

// Tiles of about a sixteenth of a sprite's side, at least 8 pixels: few enough pieces, fine
// enough to leave out most of a scope's clear lens.
int sprite_tile(int width, int height) { return std::max(8, std::max(width, height) / 16); }

// A surface in the byte order GL reads (R, G, B, A), uploaded as a texture; `tiles` (with
// `opaque`) gets its alpha by tiles unless it is opaque throughout.
GLuint texture_from(SDL_Surface* surface, bool* opaque = nullptr, AlphaTiles* tiles = nullptr) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // On this path `opaque` and `tiles` keep the values the caller gave them.
    if (!rgba) return 0;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    if (opaque) *opaque = all_opaque(pixels, rgba->w, rgba->h, rgba->pitch / 4);
    if (opaque && tiles && !*opaque)
        *tiles = alpha_tiles(pixels, rgba->w, rgba->h, rgba->pitch / 4, sprite_tile(rgba->w, rgba->h));
    const GLuint texture = make_texture(rgba->w, rgba->h, rgba->pixels, rgba->pitch / 4);
    SDL_FreeSurface(rgba);
    return texture;
}

// The states are tested in order of weight: a button that cannot be pressed looks greyed even
// under the pointer, and a held one looks dark even when hovered.
Color button_look(Color c, const Button& button, bool hovered) {
    if (!button.pressable()) {
        // The weighted sum approximates brightness. Pure red gives grey 0.3, and the mix and
        // dimming below turn it into about (0.38, 0.18, 0.18) with alpha times 0.6.
        const float grey = 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
        return {glm::mix(Vec3(c), Vec3(grey), 0.75f) * 0.8f, c.w * 0.6f};
    }
    if (button.held()) return {Vec3(c) * 0.72f, c.w};
    if (hovered) return {glm::min(Vec3(c) * 1.15f + 0.03f, Vec3(1.0f)), c.w};
    return c;
}

}  // namespace

UiRenderer::UiRenderer(std::string sprite_dir) : sprite_dir_(std::move(sprite_dir)), font_path_(find_font()) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex);
    // The locations and component counts have to match the layout lines in vertex_body; a field
    // added to Vertex needs an entry here and an input there.
    const struct {
        GLuint location;
        GLint size;
        std::size_t offset;
    } attributes[] = {{0, 2, offsetof(Vertex, position)},
                      {1, 2, offsetof(Vertex, uv)},
                      {2, 4, offsetof(Vertex, color)},
                      {3, 2, offsetof(Vertex, local)},
                      {4, 3, offsetof(Vertex, shape)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        // The vertex array remembers the buffer bound at this moment, so flush() can refill
        // buffer_ or give it new storage without setting the attributes again.
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
    }
    glBindVertexArray(0);

    // This single pixel is also a marker: quad() compares textures with white_ to choose the
    // program without a texture lookup, and draw_image() uses it for images without a sprite.
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = make_texture(1, 1, white, 1);
    vertices_.reserve(6 * 256);
    runs_.reserve(64);
}

UiRenderer::~UiRenderer() {
    for (auto& [key, entry] : texts_) glDeleteTextures(1, &entry.texture);
    for (auto& [name, s] : sprites_)
        if (s.texture) glDeleteTextures(1, &s.texture);
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    for (const Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
}

const UiRenderer::Program& UiRenderer::program(int kind) {
    // `kind` is a combination of the bits textured and rounded and at the same time the index into
    // programs_. Each variant is compiled the first time a run needs it.
    Program& p = programs_[kind];
    if (p.id) return p;
    static const char* names[kind_count] = {"plain ui", "ui", "rounded plain ui", "rounded ui"};
    std::string defines;
    if (kind & textured) defines += "#define TEXTURED\n";
    if (kind & rounded) defines += "#define ROUNDED\n";
    p.id = make_program(names[kind], vertex_body, defines + fragment_body);
    p.screen = glGetUniformLocation(p.id, "u_screen");
    // The variants without TEXTURED do not declare this uniform, so the location is -1 there and
    // flush() leaves it alone.
    p.texture = glGetUniformLocation(p.id, "u_texture");
    return p;
}

void UiRenderer::begin(int width, int height) {
    // The size is kept for flush(), which sets the viewport and the u_screen uniform from it.
    width_ = width, height_ = height;
    vertices_.clear();
    runs_.clear();
}

void UiRenderer::draw(const World& engine, UiWalker& walker, int width, int height, const PointerLook& pointer) {
    prepare(engine, walker, width, height, pointer);
    flush();
}

// Gathers the frame without drawing it, so open_area() and covers_screen_ can be consulted before
// flush(). Quads keep the order in which the walker visits objects, and within one object the
// order of its components: later ones are painted over earlier ones.
void UiRenderer::prepare(const World& engine, UiWalker& walker, int width, int height, const PointerLook& pointer) {
    ++frame_;
    begin(width, height);
    covers_screen_ = false;
    opaque_rects_.clear();
    // A strip that is already painted hides the view like an opaque quad, so it takes part in
    // open_area().
    if (painted_strip_) opaque_rects_.push_back(*painted_strip_);
    walker.walk(engine, {static_cast<float>(width), static_cast<float>(height)},
                [&](SceneObject& o, const ScreenRect& r, float scale) {
                    for (const auto& c : o.components()) {
                        if (!c->enabled()) continue;
                        if (auto* image = dynamic_cast<const Image*>(c.get()))
                            draw_image(*image, r, scale, pointer);
                        else if (auto* text = dynamic_cast<const Text*>(c.get()))
                            draw_text(*text, r, scale);
                    }
                });
    // Runs after the walk, when every text drawn in this frame already carries the current frame
    // number.
    forget_unseen_texts();
}

void UiRenderer::draw_image(const Image& image, const ScreenRect& r, float scale, const PointerLook& pointer) {
    Color color = image.color;
    ScreenRect rect = r;
    const auto* button = image.object().get_component<Button>();
    const bool full_screen = image.object().get_component<UiRect>() && image.object().get_component<UiRect>()->stretch;
    // The radius is held to half the shorter side, so the corners of a small image cannot overlap.
    // Stretched images stay square-cornered, which the covers_screen_ test at the end relies on.
    const float radius = full_screen ? 0.0f : std::min(12.0f * scale, 0.5f * std::min(r.size().x, r.size().y));
    if (button) {
        color = button_look(color, *button, pointer.hovered == button);
        if (button->pressable()) {  // a soft shadow lifts it off the view
            const Vec2 drop{0.0f, -4.0f * scale};
            // Gathered before the image itself, so the image lies over it. It uses the unshrunk
            // rectangle and fades with the image's alpha.
            quad({rect.min + drop, rect.max + drop}, {0, 0}, {1, 1}, {0, 0, 0, 0.28f * color.w}, radius, white_, true);
        }
        if (button->held()) {
            // Held buttons shrink by 3 % of their size on each side: one 200 pixels wide loses 6
            // left and right and shows at 188.
            const Vec2 inset = r.size() * 0.03f;
            rect = {r.min + inset, r.max - inset};
        }
    }
    const float fill = image.shown_fill();
    if (fill <= 0.0f || color.w <= 0.0f) return;
    // The right edge moves in and the texture's u range ends at the same share, so a partly filled
    // picture is cut off rather than squeezed. A fill of 0.25 on 200 pixels shows the first
    // quarter of the picture 50 pixels wide.
    rect.max.x = rect.min.x + (rect.max.x - rect.min.x) * fill;
    const Sprite plain{white_, true, true, {}};
    const Sprite& look = image.sprite.empty() ? plain : sprite(image.sprite);
    // A sprite that failed to load has texture 0 and is drawn as a plain quad in the image's
    // colour.
    const GLuint texture = look.texture ? look.texture : white_;
    const bool opaque = look.texture ? look.opaque : true;
    // Tiles are passed only for a full picture, because tiled_piece() spreads texture coordinates
    // 0 to 1 over the whole quad and a partial fill would squeeze it.
    quad(rect, {0, 0}, {fill, 1}, color, radius, texture, opaque,
         look.tiles.worth_it && fill >= 1.0f ? &look.tiles : nullptr);
    if (opaque && color.w >= 1.0f) {
        // What hides the view: a rounded quad's body without its corners, as two crossed bars.
        const float R = std::min(radius, 0.5f * std::min(rect.size().x, rect.size().y));
        // For a 100 by 60 quad with radius 12 the bars are 76 by 60 and 100 by 36, so only the
        // four corner squares are not counted as hiding anything.
        opaque_rects_.push_back({{rect.min.x + R, rect.min.y}, {rect.max.x - R, rect.max.y}});
        opaque_rects_.push_back({{rect.min.x, rect.min.y + R}, {rect.max.x, rect.max.y - R}});
    }
    float low = 0.0f, high = static_cast<float>(height_);  // the rows it must cover
    // A painted strip across the full width at the bottom or top takes its rows off the image's
    // duty. With a strip over rows 0 to 60 of 720, low becomes 60, and an image from 60 to 720
    // covers the rest.
    if (const auto& s = painted_strip_; s && s->min.x <= 0.0f && s->max.x >= static_cast<float>(width_)) {
        if (s->min.y <= 0.0f)
            low = std::min(s->max.y, high);
        else if (s->max.y >= high)
            high = std::max(s->min.y, low);
    }
    // Only an opaque, square-cornered colour fill counts as covering the screen; a sprite does
    // not, even when all its pixels are opaque.
    if (texture == white_ && color.w >= 1.0f && radius <= 0.0f && rect.min.x <= 0.0f && rect.min.y <= low &&
        rect.max.x >= static_cast<float>(width_) && rect.max.y >= high)
        covers_screen_ = true;
}

void UiRenderer::draw_text(const Text& text, const ScreenRect& r, float scale) {
    if (text.text.empty() || text.color.w <= 0.0f) return;
    // The clamp keeps very small or large scales within font sizes 6 to 300; font() opens a font
    // for each distinct size, so rounding to whole pixels also limits how many are opened.
    const int pixel_size =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(text.font_size) * scale)), 6, 300);
    // Lines break at newlines and wrap at the box's width; what still does not fit (a long word,
    // too many lines) is shrunk into the box rather than spilling out.
    const int align = text.align == "left"    ? TTF_WRAPPED_ALIGN_LEFT
                      : text.align == "right" ? TTF_WRAPPED_ALIGN_RIGHT
                                              : TTF_WRAPPED_ALIGN_CENTER;
    const int wrap = std::max(1, static_cast<int>(r.size().x));
    // The drop shadow is in the text's texture, so a text costs its pixels once.
    const float shadow = std::max(1.0f, 1.5f * scale);
    TextTexture& t = text_texture(&text, text.shared_from_this(), text.text, pixel_size, wrap, align, shadow);
    if (!t.texture) return;
    // The factor never exceeds 1, so text is shrunk but not enlarged. A 300 by 40 text in a 200 by
    // 50 box gets 2/3 and is drawn about 200 by 27. The shadow's margin is left out of this
    // measure.
    const float fit = std::min({1.0f, std::max(r.size().x, 1.0f) / std::max(t.size.x, 1.0f),
                                std::max(r.size().y, 1.0f) / std::max(t.size.y, 1.0f)});
    const Vec2 size = t.size * fit;
    float x = r.min.x + (r.size().x - size.x) * 0.5f;
    if (text.align == "left")
        x = r.min.x;
    else if (text.align == "right")
        x = r.max.x - size.x;
    // Screen pixels with y up: "top" puts the first line at the box's upper edge.
    float y = r.min.y + (r.size().y - size.y) * 0.5f;
    if (text.valign == "top")
        y = r.max.y - size.y;
    else if (text.valign == "bottom")
        y = r.min.y;
    // Starting on a whole pixel keeps unshrunk glyphs aligned with the screen, so linear filtering
    // does not blur them.
    const ScreenRect box{{std::round(x), std::round(y)}, {std::round(x) + size.x, std::round(y) + size.y}};
    const Vec2 margin = t.margin * fit;
    // The texture is larger than the text by the shadow's margin on the right and below, so the
    // quad grows by the same amount there. Without that the text would be squeezed and shifted
    // inside its box.
    quad({{box.min.x, box.min.y - margin.y}, {box.max.x + margin.x, box.max.y}}, {0, 0}, {1, 1}, text.color, 0.0f,
         t.texture, false);
}

ScreenRect UiRenderer::open_area() const {
    // Works from the rectangles collected by the latest prepare(); quads drawn through the overlay
    // calls do not add to them.
    return desktop::open_area({{0.0f, 0.0f}, {static_cast<float>(width_), static_cast<float>(height_)}}, opaque_rects_);
}

void UiRenderer::quad(const ScreenRect& r, Vec2 uv_min, Vec2 uv_max, const Color& color, float radius, GLuint texture,
                      bool opaque_texture, const AlphaTiles* tiles) {
    const int kind = texture == white_ ? plain : textured;
    // An opaque texture still needs blending when the tint is translucent.
    const bool blended = !opaque_texture || color.w < 1.0f;
    const float R = std::min(radius, 0.5f * std::min(r.size().x, r.size().y));
    // The square-cornered pieces of a tiled texture go tile by tile.
    const auto body = [&](const ScreenRect& part) {
        if (tiles)
            tiled_piece(r, part, color, texture, *tiles);
        else
            piece(r, part, uv_min, uv_max, color, 0.0f, texture, kind, blended);
    };
    // Under half a pixel, rounding would hardly show, so the quad stays one piece and avoids the
    // rounded program.
    if (R < 0.5f) {
        body(r);
        return;
    }
    // The middle column and the two side strips between the corners are square-cornered; the
    // corners alone are rounded (and blended, for their soft edge). None of the pieces overlap,
    // so their order does not matter.
    const Vec2 lo = r.min, hi = r.max;
    // A 100 by 60 quad with radius 12 becomes a 76 by 60 column, two 12 by 36 strips and four 12
    // by 12 corners. When the radius is half of a side, the matching pieces would be empty and are
    // left out.
    if (hi.x - lo.x > 2.0f * R) body({{lo.x + R, lo.y}, {hi.x - R, hi.y}});
    if (hi.y - lo.y > 2.0f * R) {
        body({{lo.x, lo.y + R}, {lo.x + R, hi.y - R}});
        body({{hi.x - R, lo.y + R}, {hi.x, hi.y - R}});
    }
    for (const Vec2 corner : {lo, Vec2{hi.x - R, lo.y}, Vec2{lo.x, hi.y - R}, hi - R})
        piece(r, {corner, corner + R}, uv_min, uv_max, color, R, texture, kind | rounded, true);
}

void UiRenderer::tiled_piece(const ScreenRect& whole, const ScreenRect& part, const Color& color, GLuint texture,
                             const AlphaTiles& tiles) {
    // Tile edges in screen pixels, from where each tile starts in the picture (the last ones may
    // be narrower); the texture's first row is the quad's top.
    const Vec2 size = whole.size();
    for (int row = 0; row < tiles.rows; ++row) {
        const float top = whole.max.y - size.y * tiles.start(0, row).y;
        // The lower edge uses the same formula as the next row's upper edge, so neighbouring rows
        // meet without a gap or an overlap that would blend twice.
        const float bottom = whole.max.y - size.y * tiles.start(0, row + 1).y;
        // Rows are cut to `part`, because quad() hands over only the square-cornered pieces and
        // draws the corners itself.
        const float y0 = std::max(bottom, part.min.y), y1 = std::min(top, part.max.y);
        if (y1 <= y0) continue;
        for (int column = 0; column < tiles.columns;) {
            // A run of tiles of one kind in the row is one piece.
            const TileAlpha kind = tiles.at(column, row);
            int end = column + 1;
            while (end < tiles.columns && tiles.at(end, row) == kind) ++end;
            const float x0 = std::max(whole.min.x + size.x * tiles.start(column, 0).x, part.min.x);
            const float x1 = std::min(whole.min.x + size.x * tiles.start(end, 0).x, part.max.x);
            column = end;
            if (kind == TileAlpha::clear || x1 <= x0) continue;
            // Texture coordinates are taken from `whole`, so the cut pieces show the picture as
            // one quad would. Opaque tiles blend only when the tint is translucent.
            piece(whole, {{x0, y0}, {x1, y1}}, {0, 0}, {1, 1}, color, 0.0f, texture, textured,
                  kind == TileAlpha::mixed || color.w < 1.0f);
        }
    }
}

void UiRenderer::piece(const ScreenRect& whole, const ScreenRect& part, Vec2 uv_min, Vec2 uv_max, const Color& color,
                       float radius, GLuint texture, int kind, bool blended) {
    // Only neighbours with the same state share a run. Runs are not sorted by texture, since that
    // would change which of two overlapping quads is painted last.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().kind != kind ||
        runs_.back().blended != blended)
        runs_.push_back({texture, kind, blended, static_cast<GLint>(vertices_.size()), 0});
    runs_.back().count += 6;
    // The tiny minimum avoids dividing by zero for a quad without width or height.
    const Vec2 size = glm::max(whole.size(), Vec2(1e-6f));
    const Vec2 half = whole.size() * 0.5f, centre = whole.min + half;
    const Vec3 shape{half, radius};
    // Image rows run top-down, so the top edge reads v = uv_min.y.
    const auto at = [&](Vec2 p) {
        // Measured against the whole quad, not the piece, so pictures continue across cuts and
        // each corner is rounded around the full shape.
        const Vec2 t = (p - whole.min) / size;
        const Vec2 uv{glm::mix(uv_min.x, uv_max.x, t.x), glm::mix(uv_max.y, uv_min.y, t.y)};
        return Vertex{p, uv, color, p - centre, shape};
    };
    const Vertex bl = at(part.min), br = at({part.max.x, part.min.y}), tr = at(part.max),
                 tl = at({part.min.x, part.max.y});
    // Two triangles sharing the diagonal from bottom left to top right; the six vertices match the
    // count added to the run above.
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

// Draws what was gathered: one upload, one draw per run.
void UiRenderer::flush() {
    if (vertices_.empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // The buffer grows to twice the need, with 64 KiB as the least, and never shrinks: 100000
    // bytes reserve 200000, so a slightly fuller next frame fits without new storage.
    if (bytes > capacity_) {
        capacity_ = std::max<std::size_t>(bytes * 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    // Each program gets its uniforms once per flush, at its first run. They cannot be set once for
    // good, as the window size may differ at the next flush.
    bool set[kind_count] = {};
    int kind = -1;
    bool blending = false;
    // Brings GL in line with `blending`, so the loop needs to switch only on a change.
    glDisable(GL_BLEND);
    for (const Run& run : runs_) {
        if (run.kind != kind) {
            const Program& p = program(kind = run.kind);
            glUseProgram(p.id);
            if (!set[kind]) {
                glUniform2f(p.screen, screen.x, screen.y);
                if (p.texture >= 0) glUniform1i(p.texture, 0);
                set[kind] = true;
            }
        }
        if (run.blended != blending) (blending = run.blended) ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        // Plain runs sample nothing, so their texture is not bound.
        if (kind & textured) glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Emptied after drawing, so a second flush() without new quads returns at once.
    vertices_.clear();
    runs_.clear();
}

UiRenderer::TextTexture& UiRenderer::text_texture(const void* key, const std::shared_ptr<const void>& owner,
                                                  const std::string& text, int pixel_size, int wrap_width, int align,
                                                  float shadow) {
    // The key is an address, which a new object may get after the old one is gone; the owner check
    // below notices that. Labels pass no owner, and for them two empty pointers compare equal.
    TextTexture& entry = texts_[key];
    entry.seen = frame_;
    if (entry.texture && entry.pixel_size == pixel_size && entry.wrap_width == wrap_width && entry.align == align &&
        entry.shadow == shadow && entry.text == text && entry.owner.lock() == owner)
        return entry;
    // The new values go in before render_text(), which reads them from the entry. If rendering
    // fails the texture stays 0, so the next call tries again.
    entry.owner = owner;
    entry.text = text;
    entry.pixel_size = pixel_size;
    entry.wrap_width = wrap_width;
    entry.align = align;
    entry.shadow = shadow;
    render_text(entry);
    return entry;
}

namespace {

// A text wraps when it has line breaks, or when it is wider than its box and has a space between
// words to break at; a number with trailing spaces stays one line and is shrunk instead.
bool wraps(TTF_Font* font, const std::string& text, int width) {
    if (width <= 0) return false;
    if (text.find('\n') != std::string::npos) return true;
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    // The search starts at the first word, and a space found only after the last character is no
    // break. "12  " has its last digit at 1 and a space at 2, so it stays on one line; "a b" can
    // wrap.
    if (first == std::string::npos || text.find(' ', first) >= last) return false;
    int w = 0;
    int h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w > width;
}

int widest_line(TTF_Font* font, const std::string& text) {
    int widest = 0;
    std::string line;
    for (std::size_t start = 0; start <= text.size();) {
        // Without another newline find() returns npos, and the minimum turns that into the end of
        // the text, so the last line is measured too.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        line.assign(text, start, end - start);
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        start = end + 1;
    }
    return widest;
}

// One paragraph per blank line: the single line breaks inside become spaces.
std::string as_paragraphs(const std::string& text) {
    std::string out = text;
    // A newline next to another one is kept, so "a\nb\n\nc" becomes "a b\n\nc". Changing the copy
    // in place is fine: kept newlines are never altered, and so the neighbour tests stay right.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\n' && (i + 1 >= out.size() || out[i + 1] != '\n') && (i == 0 || out[i - 1] != '\n'))
            out[i] = ' ';
    return out;
}

}  // namespace

void UiRenderer::render_text(TextTexture& entry) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
    // Set to 0 at once, so an early return below leaves an entry that callers skip rather than the
    // name of a deleted texture.
    entry.texture = 0;
    TTF_Font* f = font(entry.pixel_size);
    if (!f) return;
    const std::string* text = &entry.text;
    std::string reflowed;
    // Authored line breaks stay while the lines fit, shrunk by up to a fifth if need be; a break
    // inside an authored line leaves a word on its own, so past that the text flows as paragraphs.
    if (entry.wrap_width > 0 && entry.text.find('\n') != std::string::npos) {
        const int widest = widest_line(f, entry.text);
        if (widest > entry.wrap_width) {
            // At size 40 with 300 pixels of room, a widest line of 360 gives 33, and 165 >= 160
            // accepts it. A line of 400 gives 30, where 150 falls short, so the text is reflowed.
            const int fitted = entry.pixel_size * entry.wrap_width / widest;
            TTF_Font* smaller = fitted * 5 >= entry.pixel_size * 4 ? font(fitted) : nullptr;
            // Measured again, because glyph widths do not scale exactly with the font size.
            if (smaller && widest_line(smaller, entry.text) <= entry.wrap_width) {
                f = smaller;
            } else {
                reflowed = as_paragraphs(entry.text);
                text = &reflowed;
            }
        }
    }
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wraps(f, *text, entry.wrap_width)) {
        // Alignment is a setting of the font object, which all texts of this size share, so it is
        // set before each wrapped rendering.
        TTF_SetFontWrappedAlign(f, entry.align);
        surface = TTF_RenderUTF8_Blended_Wrapped(f, text->c_str(), white, static_cast<Uint32>(entry.wrap_width));
    } else {
        surface = TTF_RenderUTF8_Blended(f, text->c_str(), white);
    }
    if (!surface) return;
    // The size is that of the bare text, which draw_text() fits and aligns by; the shadow's extra
    // pixels are kept apart in margin.
    entry.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    entry.margin = Vec2(0.0f);
    SDL_Surface* rgba = entry.shadow > 0.0f ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba) {
        // Rounded up so that a fractional offset has room: a shadow of 1.5 gets 2 extra pixels.
        const int pad = static_cast<int>(std::ceil(entry.shadow));
        with_shadow(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch / 4, entry.shadow,
                    pad, shadowed_);
        entry.texture = make_texture(rgba->w + pad, rgba->h + pad, shadowed_.data(), rgba->w + pad);
        entry.margin = Vec2(static_cast<float>(pad));
        SDL_FreeSurface(rgba);
    } else {
        entry.texture = texture_from(surface);
    }
    SDL_FreeSurface(surface);
}

TTF_Font* UiRenderer::font(int pixel_size) {
    auto it = fonts_.find(pixel_size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(font_path_.c_str(), pixel_size);
    // A font that could not be opened is stored as null, so that size is not tried again, and
    // callers have to check the result.
    fonts_.emplace(pixel_size, f);
    return f;
}

const UiRenderer::Sprite& UiRenderer::sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        Sprite s;
        // A sprite is a PNG (the page packs them so) or a plain bitmap.
        const std::string path = sprite_dir_ + "/" + name;
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        std::string error;
        // A name containing ".." is not looked up on disk and gets an entry without a texture.
        const bool safe = name.find("..") == std::string::npos;
        if (safe && std::filesystem::is_regular_file(path + ".png")) {
            if (read_png(path + ".png", w, h, rgba, error)) {
                s.texture = make_texture(w, h, rgba.data(), w);
                s.opaque = all_opaque(rgba.data(), w, h, w);
                if (!s.opaque) s.tiles = alpha_tiles(rgba.data(), w, h, w, sprite_tile(w, h));
            } else {
                std::fprintf(stderr, "citystrike: sprite %s\n", error.c_str());
            }
        } else if (SDL_Surface* surface = safe ? SDL_LoadBMP((path + ".bmp").c_str()) : nullptr) {
            // The bitmap is tried only when there is no PNG file; a PNG that cannot be read is
            // reported and does not fall back to it.
            s.texture = texture_from(surface, &s.opaque, &s.tiles);
            SDL_FreeSurface(surface);
        }
        s.loaded = true;
        // Failures are stored as well, so a missing sprite costs one disk lookup and not one per
        // frame.
        it = sprites_.emplace(name, s).first;
    }
    return it->second;
}

void UiRenderer::forget_unseen_texts() {
    // A text that was not drawn for a few seconds gives its texture back.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // The age counts prepare() calls, as only they advance frame_. Overlay labels share this
        // cache and are dropped by the same rule.
        if (frame_ - it->second.seen > 300) {
            glDeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::begin_overlay(int width, int height) { begin(width, height); }

void UiRenderer::panel(const ScreenRect& r, const Color& color, float radius) {
    quad(r, {0, 0}, {1, 1}, color, radius, white_, true);
}

// The address of `text` is the cache key, so callers should pass a string that lives on between
// frames. A temporary could bring a new key each time, and with it a newly rendered texture.
void UiRenderer::label(const ScreenRect& r, const std::string& text, float pixel_size, const Color& color) {
    // Too wide for its box (a card on a screen taller than wide): drawn smaller, on one line.
    int size = static_cast<int>(pixel_size);
    int w = 0, h = 0;
    const float room = r.size().x * 0.92f;
    // Text may take 92 % of the box's width. At size 30, a text 300 wide with 200 of room is drawn
    // at 20; the size is not reduced below 8, even if the text then sticks out.
    if (TTF_Font* f = font(size); f && room > 0.0f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 && w > room)
        size = std::max(8, static_cast<int>(static_cast<float>(size) * room / static_cast<float>(w)));
    TextTexture& t = text_texture(&text, nullptr, text, size);
    if (!t.texture) return;
    const Vec2 origin = r.min + (r.size() - t.size) * 0.5f;
    // Both corners start from the rounded origin, so the quad keeps the texture's exact size and
    // its pixels match the screen's.
    quad({glm::round(origin), glm::round(origin) + t.size}, {0, 0}, {1, 1}, color, 0.0f, t.texture, false);
}

void UiRenderer::end_overlay() { flush(); }

}  // namespace cs::desktop
