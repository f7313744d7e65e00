#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.h"
#include "app/desktop/UiCover.h"
#include "platform/core/Math.h"
#include "platform/ui/UiLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace cs {
class World;
class Image;
class Text;
class Button;
}  // namespace cs

namespace cs::desktop {

// What the pointer does to the buttons, for their looks.
struct PointerLook {
    const Button* hovered = nullptr;
};

// Draws the UI canvases over the 3D view: images (colour, sprite, fill from the left) as
// rounded panels, buttons with hovered, pressed and disabled looks, and texts through SDL_ttf
// in the DejaVu font. Quads go out in batches that break only where the texture or the way of
// drawing changes; a text is rendered to a texture when it changes, not every frame.
// On a software renderer every pixel pays for its program and for blending, so a rounded
// quad is cut in pieces: only its four corners work out the rounding, and what is opaque
// (a button's body, a picture, a backdrop) is drawn without blending.
class UiRenderer {
public:
    // Throws std::runtime_error when no font can be found.
    explicit UiRenderer(std::string sprite_dir);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void draw(const World& engine, UiWalker& walker, int width, int height, const PointerLook& pointer);
    // The same in two halves: `prepare` lays the canvases out and gathers their quads without
    // drawing, so that `covers_screen` can tell whether an opaque image in plain colour hides the
    // whole screen (a menu's backdrop), under which nothing need be drawn; `draw_prepared` draws
    // them. `covers_screen` keeps its answer until the next `prepare`.
    void prepare(const World& engine, UiWalker& walker, int width, int height, const PointerLook& pointer);
    bool covers_screen() const { return covers_screen_; }
    // The part of the screen the prepared UI's opaque quads leave open (the banner's strip
    // counted as opaque): all of the 3D view anyone can see.
    ScreenRect open_area() const;
    // A strip across the screen at its top or bottom that the front-end paints opaque itself
    // (the banner ad's): an image covering the rest of the screen then hides it all.
    void set_painted_strip(const std::optional<ScreenRect>& strip) { painted_strip_ = strip; }
    void draw_prepared() { flush(); }

    // Overlays drawn by the front-end itself (the test ad), in screen pixels, y up.
    void begin_overlay(int width, int height);
    void panel(const ScreenRect& r, const Color& color, float radius);
    void label(const ScreenRect& r, const std::string& text, float pixel_size, const Color& color);
    void end_overlay();

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
        Vec2 local;  // from the quad's centre, in pixels
        Vec3 shape;  // half width, half height, corner radius
    };
    struct TextTexture {
        std::weak_ptr<const void> owner;
        std::string text;
        int pixel_size = 0;
        int wrap_width = 0;   // pixels; 0: one line, newlines and all
        int align = 0;        // TTF_WRAPPED_ALIGN_*
        float shadow = 0.0f;  // pixels down and right of the text its drop shadow lies, in the texture
        GLuint texture = 0;
        Vec2 size{0.0f};    // the text's, without the shadow's margin
        Vec2 margin{0.0f};  // what the shadow adds to the texture, right and below
        std::uint64_t seen = 0;
    };
    struct Sprite {
        GLuint texture = 0;
        bool opaque = false;  // every pixel of it is
        bool loaded = false;
        AlphaTiles tiles;  // where it is clear and where opaque
    };
    // The programs, by what a quad needs: a texture lookup, rounded corners.
    enum Kind : int { plain = 0, textured = 1, rounded = 2, kind_count = 4 };
    struct Program {
        GLuint id = 0;
        GLint screen = -1, texture = -1;
    };

    void draw_image(const Image& image, const ScreenRect& r, float scale, const PointerLook& pointer);
    void draw_text(const Text& text, const ScreenRect& r, float scale);
    // `opaque_texture`: the texture has no translucent pixel (plain colour, a picture without alpha).
    // `tiles`: the texture's alpha by tiles, for a quad that shows all of it.
    void quad(const ScreenRect& r, Vec2 uv_min, Vec2 uv_max, const Color& color, float radius, GLuint texture,
              bool opaque_texture, const AlphaTiles* tiles = nullptr);
    // A square-cornered piece of a quad showing a whole tiled texture: its clear tiles left
    // out, its opaque ones unblended.
    void tiled_piece(const ScreenRect& whole, const ScreenRect& part, const Color& color, GLuint texture,
                     const AlphaTiles& tiles);
    // A part of the quad `whole` (its uv and local coordinates follow the whole quad's).
    void piece(const ScreenRect& whole, const ScreenRect& part, Vec2 uv_min, Vec2 uv_max, const Color& color,
               float radius, GLuint texture, int kind, bool blended);
    const Program& program(int kind);
    void flush();
    TextTexture& text_texture(const void* key, const std::shared_ptr<const void>& owner, const std::string& text,
                              int pixel_size, int wrap_width = 0, int align = 0, float shadow = 0.0f);
    void render_text(TextTexture& entry);
    TTF_Font* font(int pixel_size);
    const Sprite& sprite(const std::string& name);
    void forget_unseen_texts();
    void begin(int width, int height);

    std::string sprite_dir_;
    std::string font_path_;
    GLuint vao_ = 0, buffer_ = 0, white_ = 0;
    // Compiled the first time a quad needs it (the splash's first frame needs one or two).
    Program programs_[kind_count];
    std::size_t capacity_ = 0;
    // Quads gathered until the next flush: runs of vertices that share a texture, a program
    // and blending.
    struct Run {
        GLuint texture;
        int kind;
        bool blended;
        GLint first;
        GLsizei count;
    };
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    int width_ = 0, height_ = 0;
    // Until the first `prepare` nothing is known: the first frame lays its UI out before it
    // decides whether to draw the view (a splash that covers the screen needs none).
    bool covers_screen_ = true;
    std::optional<ScreenRect> painted_strip_;
    std::vector<ScreenRect> opaque_rects_;  // the prepared UI's, for `open_area`
    std::vector<std::uint8_t> shadowed_;    // a text with its shadow, before its upload
    std::unordered_map<const void*, TextTexture> texts_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Sprite> sprites_;
    std::uint64_t frame_ = 0;
};

}  // namespace cs::desktop
