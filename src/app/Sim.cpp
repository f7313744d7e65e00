/*
 * Runs a text script against the game engine, one command or query to a line, and turns the
 * outcome into an exit code. run_sim takes the setup lines at the top, builds a Sim that owns its
 * engine, and loads the first scene; run_sim_script puts a Sim on an engine the caller already
 * has. Sim::run_line looks the first word up in a command table and otherwise hands the line to
 * the query table, which the checks in `expect` and `until` use as well. Frames pass through
 * Sim::step, where the pointer router goes before the engine. A bad line throws ScriptError, and
 * run_numbered turns that into an error line and a code.
 */
#include "app/Sim.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Compat.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/scene/Assets.h"
#include "platform/store/ProgressStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"

namespace cs {

namespace {

// A query's answer may be a long value, so it is cut later than a log or error line; a path
// echoed from the script is escaped all the same.
constexpr std::size_t kMaxAnswerBytes = 1 << 20;

// The two ways a script stops early.
struct ScriptError {
    // This becomes the program's exit code through run_numbered. ScriptError does not derive from
    // std::exception, so code that runs script lines has to catch it by name; a handler for
    // std::exception lets it pass.
    int code;  // 1 a failed check, 2 a malformed script
    std::string message;
};

// For a line that could not work however the game stands: bad syntax, an unknown type, a number
// out of range. A check that the game's state did not meet goes to failed() instead, so a caller
// can tell a broken script (2) from a broken expectation (1).
[[noreturn]] void malformed(const std::string& message) { throw ScriptError{2, message}; }
[[noreturn]] void failed(const std::string& message) { throw ScriptError{1, message}; }

// One word of a line with its quotes and escapes already removed. `quoted` keeps what that loses:
// `call` reads "3" in quotes as a string and a bare 3 as a number. An empty pair of quotes still
// gives a token, with empty text.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits on spaces; "double quoted" tokens may hold spaces and \" escapes.
std::vector<Token> tokenize(const std::string& line) {
    // For example, `press "Main Menu/Play"` gives two tokens, press and Main Menu/Play, the second
    // marked quoted. A quote opens a quoted token only at the token's start; inside a bare word it
    // is an ordinary character. after_tokens walks the raw line by the same rules, so a change
    // here has to be made there too.
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // A backslash is dropped and the character after it is taken as it stands, so an
                // escaped quote does not end the token and a doubled backslash gives one.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t.text += line[i++];
            }
            if (i >= line.size()) malformed("unclosed quote");
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Every blank the tokenizer splits on, \v and \f included: a line of blanks is an empty line.
constexpr const char* kBlanks = " \t\r\n\v\f";

std::string trim(const std::string& s) {
    // The first and last characters that are not blanks bound the result. A string with nothing
    // but blanks has no such character and gives an empty string, which is tested before the
    // subtraction below could use npos.
    const auto a = s.find_first_not_of(kBlanks);
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(kBlanks);
    return s.substr(a, b - a + 1);
}

// NaN and infinity are never meant: a wait of NaN seconds would never end.
double parse_number(const std::string& text, const char* what) {
    double v = 0.0;
    const auto r = compat::parse_double(text.data(), text.data() + text.size(), v);
    // The whole text has to be the number: with "12s" the parse stops at the s, short of the end,
    // and the line is refused instead of being read as 12.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        malformed(std::string("expected ") + what + ", got \"" + text + "\"");
    return v;
}

// Positions and float prefs are floats: a number past float's range would be stored as infinity.
float parse_float(const std::string& text, const char* what) {
    const double v = parse_number(text, what);
    // The test is made on the double, before the cast, since 1e39 is a fine double that a float
    // cannot hold. Digits beyond a float's precision are not an error; the cast rounds them.
    if (std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        malformed(std::string(what) + " is beyond a float's range, got " + text);
    return static_cast<float>(v);
}

// A day of play is more than any script needs; beyond it a typo would run for hours.
constexpr double kMaxSeconds = 86400.0;

double parse_seconds(const std::string& text) {
    const double s = parse_number(text, "seconds");
    // Both ends are allowed. Zero is useful: `seconds 0` runs no frame, and `until ... within 0`
    // tests its query once without stepping.
    if (s < 0.0 || s > kMaxSeconds)
        malformed("seconds must be from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) + ", got " + text);
    return s;
}

long long parse_integer(const std::string& text, const char* what) {
    long long v = 0;
    // std::from_chars skips no blanks and takes no plus sign, so "+5" is refused, as are "5.0" and
    // empty text. A number too large for long long comes back as an error code and gets the same
    // message, so nothing wraps round.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        malformed(std::string("expected ") + what + ", got \"" + text + "\"");
    return v;
}

// WxH, as --screen takes it.
std::pair<int, int> parse_screen(const std::string& text) {
    // "1280x720" splits at the first x into 1280 and 720. Without an x both sizes stay 0 and fall
    // to the range check below, which gives the message about the form. In "1280x720x2" the second
    // part is "720x2", which parse_integer refuses as a height.
    const auto x = text.find('x');
    const long long w = x == std::string::npos ? 0 : parse_integer(text.substr(0, x), "a width");
    const long long h = x == std::string::npos ? 0 : parse_integer(text.substr(x + 1), "a height");
    if (w < 160 || h < 120 || w > 8192 || h > 8192) malformed("a screen is WxH from 160x120 to 8192x8192, got " + text);
    return {static_cast<int>(w), static_cast<int>(h)};
}

// VALUE in a check: JSON, or a bare word standing for a string.
Value parse_expected(const std::string& text) {
    if (auto v = Value::parse_json(text)) return *v;
    return Value(text);
}

// Plays one script on one engine at a time. The engine is either its own, which boot() makes and
// `restart` may replace, or a borrowed one that it must not destroy; owned_ is null in the second
// case. It is also the RefResolver that fields use to turn paths and names in JSON into objects
// and templates.
class Sim : public RefResolver {
public:
    Sim(const SimOptions& options, std::ostream& out) : options_(options), out_(out) { boot(); }

    // A new engine on the options, as a launch of the program makes.
    void boot() {
        // Everything the new engine starts with comes from options_, so a change that has to
        // outlast `restart` must be kept there. `dt` does so; `screen`, `safearea` and `axis`
        // write to the engine's input, which goes away with the old engine.
        EngineOptions eo;
        eo.campaign = options_.campaign;
        eo.store_path = options_.store;
        eo.seed = options_.seed;
        eo.asset_dir = options_.asset_dir;
        eo.ad_settings = options_.ads;
        owned_ = std::make_unique<Engine>(eo);
        engine_ = owned_.get();
        engine_->input().screen_size = {static_cast<float>(options_.screen_width),
                                        static_cast<float>(options_.screen_height)};
        // Assigning here replaces any earlier router. The router works on the engine it was made
        // with, so it has to be made anew whenever engine_ changes.
        router_ = std::make_unique<PointerRouter>(*engine_, walker_);
        // The sim's screen is a touch screen: the on-screen controls are there in every run.
        engine_->input().touch_screen = true;
        Log& log = engine_->log();
        // What the engine said while it started (the store, the campaign) comes first.
        for (std::uint64_t i = log.first_index(); i < log.next_index(); ++i) out_ << "log: " << log.line(i) << '\n';
        // Added after the loop has printed the lines already there, so the start-up lines come out
        // first and later ones follow as they are written. The listener holds `this`, which is why
        // a Sim has to stay at one address for as long as its engine may log.
        log.add_listener([this](const std::string& line) { out_ << "log: " << line << '\n'; });
        // Starting at the oldest line kept lets the script's first `expect log` match something
        // the engine said while starting. On a borrowed engine the cursor starts at the end
        // instead, so lines from before the script do not count.
        log_cursor_ = log.first_index();
    }

    // On an engine that lives on after the script, whose owner prints its log.
    Sim(Engine& engine, double dt, long long max_frames, std::ostream& out)
        : out_(out), engine_(&engine), max_frames_(max_frames) {
        options_.dt = dt;
        log_cursor_ = engine_->log().next_index();
        router_ = std::make_unique<PointerRouter>(*engine_, walker_);
        engine_->input().touch_screen = true;
    }

    // Kept apart from boot() so that run_sim can run the script's `stored` and `touchscreen` lines
    // on the new engine before a scene reads what they set. With no scene named in the options,
    // the campaign's first one is loaded, so the campaign's scene list must not be empty then.
    void start() {
        std::string first = options_.scene;
        if (first.empty()) first = engine_->assets().campaign().scenes.front().first;
        engine_->load_scene_now(first);
    }

    // One script line: a command from the table, or else a query that prints its line.
    void run_line(const std::string& raw);

    // A script line's tokens, without its comment.
    static std::vector<Token> tokens_of(const std::string& raw) {
        // Static, because run_sim needs a line's tokens while it is still choosing the options and
        // no Sim exists yet. It cuts comments and blanks as run_line does, so both see the same
        // words.
        std::string text = raw;
        if (const auto hash = find_comment(text); hash != std::string::npos) text = text.substr(0, hash);
        return tokenize(trim(text));
    }

    // RefResolver, for `set` on reference fields.
    std::shared_ptr<SceneObject> object_at(const std::string& path) override {
        // Takes the same paths as the commands, such as @TYPE[K] and #TAG. Where those end the
        // script on a missing object, this throws AssetError, as a field's setter may be running;
        // set_field turns it into a malformed line.
        SceneObject* o = resolve(path);
        if (!o) throw AssetError("no object at \"" + path + "\"");
        return o->shared_from_this();
    }
    Template template_named(const std::string& name) override { return engine_->assets().template_named(name); }
    Assets& assets() override { return engine_->assets(); }

private:
    // A query's answer in two forms: `value` is what checks compare, `line` is what is printed and
    // quoted in a failure. With `absent` set there is no value to compare, but `line` is filled in
    // all the same.
    struct Result {
        bool absent = false;
        Value value;
        std::string line;
    };

    // A script line without its comment: the text, its tokens and what follows the first token.
    struct Line {
        // `text` and `rest` keep their quotes and escapes, unlike the tokens. `set` reads its JSON
        // from `text`, and `until` and `expect` pass parts of `rest` on to query(), which splits
        // them into tokens itself.
        std::string text;
        std::vector<Token> tokens;
        std::string rest;
    };

    // A row of the command table: how a line starting with `name` runs, and what `sim --help` says.
    struct SimCommand {
        std::string_view name;
        std::string_view usage;
        std::string_view effect;
        void (Sim::*run)(const Line&);
    };

    // A row of the query table: `name` followed by `args` tokens; the result's line is what it prints.
    struct SimQuery {
        std::string_view name;
        std::size_t args;
        std::string_view usage;
        std::string_view effect;
        void (Sim::*run)(const std::vector<Token>&, Result&);
    };

    // Two tables, because a name may stand in both: `pref`, `stored` and `campaign` write or ask
    // depending on their arguments. run_line tries the commands first, so the handlers of those
    // three names pass the asking form on to query().
    static const SimCommand kCommands[];
    static const SimQuery kQueries[];
    // The help function reads these private tables. The leading :: names the function in cs, not a
    // new one in this unnamed namespace, and the parentheses are needed because without them the
    // :: would join onto std::vector<SimCommandHelp> as a member of it.
    friend std::vector<SimCommandHelp>(::cs::sim_command_help)();

    // A scene that cannot be loaded counts as a failed check, exit code 1, and not as a malformed
    // line.
    void load_command(const Line& l) {
        need(l.tokens, 2, "load NAME");
        try {
            engine_->load_scene_now(l.tokens[1].text);
        } catch (const AssetError& e) {
            failed(e.what());
        }
    }

    void frames_command(const Line& l) {
        need(l.tokens, 2, "frames N");
        const long long n = parse_integer(l.tokens[1].text, "a frame count");
        // The limit is for a single command: several `frames` lines may add up to more. 0 is
        // accepted and runs nothing, and a negative count is refused here, before the loop could
        // quietly skip it.
        if (n < 0 || n > max_frames_)
            malformed("a frame count is from 0 to " + std::to_string(max_frames_) + ", got " + l.tokens[1].text);
        run_frames(n);
    }

    void seconds_command(const Line& l) {
        need(l.tokens, 2, "seconds S");
        run_frames(frames_for(parse_seconds(l.tokens[1].text)));
    }

    // Serves `press`, `down` and `up`. The three table rows point here, and the command's own name
    // travels on to pointer(), which picks the action by it.
    void pointer_command(const Line& l) {
        const std::string& command = l.tokens[0].text;
        need(l.tokens, 2, command + " PATH");
        pointer(command, l.tokens[1].text);
    }

    void key_command(const Line& l) {
        need(l.tokens, 3, "key NAME down|up");
        if (l.tokens[2].text != "down" && l.tokens[2].text != "up") malformed("key NAME down|up");
        engine_->input().set_button(l.tokens[1].text, l.tokens[2].text == "down");
    }

    // The program ends as a killed one does (a page closed, an app swiped away: nothing more is
    // saved, so only what the game saved itself survives) and starts again on the same store.
    void restart_command(const Line& l) {
        // Needs an engine of its own, since a borrowed one belongs to the caller, and a store in a
        // file, since an in-memory store would leave nothing to read back. Both are checked before
        // anything is torn down, so a refused restart leaves the run as it was.
        need(l.tokens, 1, "restart");
        if (!owned_) malformed("restart: this engine is not the sim's own");
        if (options_.store == ":memory:")
            malformed("restart needs --store FILE: a restart reads the progress file again");
        // The order matters from here on. The store is abandoned while the old engine still
        // stands, so that taking the engine down adds nothing to the file; the router goes before
        // the engine it works on; and the old engine is gone before boot() opens the same store
        // again.
        owned_->store().abandon();
        router_.reset();
        engine_ = nullptr;
        owned_.reset();
        boot();
        start();
    }

    void call_command(const Line& l) {
        // Sets only the lower bound: PATH and TYPE.OP have to be there. call() reads the optional
        // ARG and refuses anything after it.
        if (l.tokens.size() < 3) malformed("call PATH TYPE.OP [ARG]");
        call(l.tokens);
    }

    void set_command(const Line& l) {
        if (l.tokens.size() < 4) malformed("set PATH TYPE.FIELD JSON");
        // The JSON is cut from the raw text, as the tokens have lost their quotes and been split
        // at blanks. `set Door Lock.codes [1, 2]` has five tokens, but skipping three in the text
        // leaves [1, 2] whole. That is also why the count above has no upper limit.
        set_field(l.tokens[1].text, l.tokens[2].text, after_tokens(l.text, 3));
    }

    void move_command(const Line& l) {
        need(l.tokens, 5, "move PATH X Y Z");
        SceneObject& o = object_or_exit(l.tokens[1].text);
        o.set_position({parse_float(l.tokens[2].text, "X"), parse_float(l.tokens[3].text, "Y"),
                        parse_float(l.tokens[4].text, "Z")});
    }

    void look_command(const Line& l) {
        need(l.tokens, 3, "look PATH TARGET");
        SceneObject& o = object_or_exit(l.tokens[1].text);
        o.look_at(object_or_exit(l.tokens[2].text).position());
    }

    // `pref set` and `pref save` write; `pref KEY` is the query.
    void pref_line(const Line& l) {
        // The second word decides, so after a bare `pref` the words set and save are always verbs.
        // A key with one of those names can still be read in a check, as `expect` goes straight to
        // query().
        if (l.tokens.size() >= 2 && (l.tokens[1].text == "set" || l.tokens[1].text == "save"))
            pref_command(l.tokens);
        else
            out_ << printable(query(l.text).line, kMaxAnswerBytes) << '\n';
    }

    // dt SECONDS: the unscaled time of each frame from here on (a recorded session's frames vary).
    void dt_command(const Line& l) {
        need(l.tokens, 2, "dt SECONDS");
        const double dt = parse_number(l.tokens[1].text, "seconds");
        // Zero has to be refused: frames_for divides by the frame time, and `until` adds it up to
        // know when to give up, so with 0 it might never end.
        if (!(dt > 0.0 && dt <= kMaxSimDt))
            malformed("a frame lasts above 0 and at most 10 s, got " + l.tokens[1].text);
        options_.dt = dt;
    }

    // A point X Y in pixels from the screen's top-left corner, as the router takes it (y up).
    Vec2 screen_point(const Token& tx, const Token& ty) {
        // Scripts count Y down from the top and the router counts it up from the bottom, so Y is
        // taken from the height: on a 1280x720 screen the point 100 20 becomes (100, 700). Points
        // on the edges are accepted, X equal to the width and Y equal to the height included. The
        // size is the current one, so an earlier `screen` line counts.
        const Vec2 screen = engine_->input().screen_size;
        const double x = parse_number(tx.text, "X");
        const double y = parse_number(ty.text, "Y");
        if (x < 0.0 || y < 0.0 || x > screen.x || y > screen.y)
            malformed("(" + tx.text + ", " + ty.text + ") is off the " + std::to_string(static_cast<int>(screen.x)) +
                      "x" + std::to_string(static_cast<int>(screen.y)) + " screen");
        return {static_cast<float>(x), screen.y - static_cast<float>(y)};
    }

    // mouse down|move|up X Y: the mouse's left button, routed as a finger is but not a touch.
    void mouse_command(const Line& l) {
        static const char* usage = "mouse down|move|up X Y";
        need(l.tokens, 4, usage);
        const std::string& phase = l.tokens[1].text;
        // The point is worked out before the phase is looked at, so a point off the screen is
        // refused for `move` and `up` as well as for `down`.
        const Vec2 point = screen_point(l.tokens[2], l.tokens[3]);
        if (phase == "down")
            router_->down(PointerRouter::mouse_pointer, point, false);
        else if (phase == "move")
            router_->move(PointerRouter::mouse_pointer, point, false);
        else if (phase == "up")
            router_->up(PointerRouter::mouse_pointer, point, false);
        else
            malformed(std::string("usage: ") + usage);
    }

    // drag DX DY: turning pixels (right, down) from outside the router, as the right mouse button's.
    void drag_command(const Line& l) {
        need(l.tokens, 3, "drag DX DY");
        // DY is negated for the same reason as in screen_point, since the script's Y grows
        // downwards: `drag 10 5` adds (10, -5). A drag needs no point on the screen, so its
        // amounts are bounded just by a float's range and may be negative.
        router_->add_drag({parse_float(l.tokens[1].text, "DX"), -parse_float(l.tokens[2].text, "DY")});
    }

    void axis_command(const Line& l) {
        need(l.tokens, 3, "axis NAME VALUE");
        engine_->input().set_axis(l.tokens[1].text, parse_float(l.tokens[2].text, "a value"));
    }

    void screen_command(const Line& l) {
        need(l.tokens, 2, "screen WxH");
        const auto [w, h] = parse_screen(l.tokens[1].text);
        // Changes the running engine's screen and leaves options_ as it is, so an engine made by a
        // later `restart` starts at the size the run was given.
        engine_->input().screen_size = {static_cast<float>(w), static_cast<float>(h)};
    }

    // A notch or a home bar, as a phone reports it: the HUD is laid out inside what is left.
    void safearea_command(const Line& l) {
        need(l.tokens, 5, "safearea LEFT TOP RIGHT BOTTOM");
        float inset[4];
        static constexpr const char* names[] = {"LEFT", "TOP", "RIGHT", "BOTTOM"};
        for (int i = 0; i < 4; ++i) {
            // The loop reads the insets in the order the line gives them, with names[i] saying
            // which one is wrong. The token index is one higher because token 0 is the command.
            inset[i] = parse_float(l.tokens[i + 1].text, names[i]);
            if (inset[i] < 0.0f)
                malformed(std::string(names[i]) + " is a width in pixels, 0 or more, got " + l.tokens[i + 1].text);
        }
        const Vec2 screen = engine_->input().screen_size;
        // The insets have to leave at least some width and some height: on a 1280x720 screen, left
        // 640 with right 640 is refused, as their sum equals the width.
        if (inset[0] + inset[2] >= screen.x || inset[1] + inset[3] >= screen.y)
            malformed("the safe area leaves nothing of the " + std::to_string(static_cast<int>(screen.x)) + "x" +
                      std::to_string(static_cast<int>(screen.y)) + " screen");
        // The order changes here from the script's left, top, right, bottom to left, right, top,
        // bottom. `safearea 10 20 30 40` is stored as {10, 30, 20, 40}.
        engine_->input().safe_area = {inset[0], inset[2], inset[1], inset[3]};
    }

    // The host's own full-screen switch (the page's): full-screen buttons show on the scenes made
    // from here on.
    void fullscreenswitch_command(const Line& l) {
        need(l.tokens, 2, "fullscreenswitch true|false");
        if (l.tokens[1].text != "true" && l.tokens[1].text != "false") malformed("usage: fullscreenswitch true|false");
        engine_->input().full_screen_switch = l.tokens[1].text == "true";
    }

    void touchscreen_command(const Line& l) {
        need(l.tokens, 2, "touchscreen true|false");
        // Just these two exact words are taken. Without this test the comparison below would read
        // a misspelt "ture" as false and the script would go on.
        if (l.tokens[1].text != "true" && l.tokens[1].text != "false") malformed("usage: touchscreen true|false");
        engine_->input().touch_screen = l.tokens[1].text == "true";
    }

    // `stored KEY TYPE VALUE` writes a key as the store's file keeps it; `stored KEY` is the query.
    void stored_line(const Line& l) {
        // Four tokens make a write, and any other count goes to the query. `stored KEY` is
        // answered there; a write with its value left out has three tokens, matches no row and
        // ends as an unknown command or query.
        if (l.tokens.size() != 4) {
            out_ << query(l.text).line << '\n';
            return;
        }
        const std::string& kind = l.tokens[2].text;
        const std::string& value = l.tokens[3].text;
        auto& store = engine_->store();
        if (kind == "int") {
            const long long v = parse_integer(value, "an int");
            // The store keeps 32-bit ints. 2147483647 fits, and 2147483648 is refused here,
            // because the cast below would change its value without a word.
            if (v < INT32_MIN || v > INT32_MAX) malformed("int out of range: " + value);
            store.set_stored(l.tokens[1].text, static_cast<std::int32_t>(v));
        } else if (kind == "float") {
            store.set_stored(l.tokens[1].text, static_cast<float>(parse_number(value, "a float")));
        } else if (kind == "string") {
            store.set_stored(l.tokens[1].text, value);
        } else {
            malformed("stored KEY int|float|string VALUE");
        }
    }

    void campaign_line(const Line& l) {
        // `campaign` alone asks. With a name it is a setup line, and run_sim takes those before
        // the engine exists, so one that arrives here came too late. A script given to
        // run_sim_script has no setup stage, so there `seed N` and `campaign NAME` are refused
        // wherever they stand.
        if (l.tokens.size() == 1)
            out_ << query(l.text).line << '\n';
        else
            setup_only(l);
    }

    void setup_only(const Line& l) {
        malformed(l.tokens[0].text + " comes at the top of a script, before every other command");
    }

    void until_command(const Line& l) { until(l.rest); }
    void expect_command(const Line& l) { expect(l.rest); }

    // A comment is '#' followed by a blank or the line's end; '#' before a name is a tag path.
    static std::size_t find_comment(const std::string& line) {
        // In `press #Door # open it` the first # has a letter after it and stays as a path, while
        // the second has a blank after it and starts the comment. A # between quotes never starts
        // one, and a quote with a backslash before it does not open or close a quoted part.
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
            if (line[i] == '#' && !quoted &&
                (i + 1 == line.size() || std::isspace(static_cast<unsigned char>(line[i + 1]))))
                return i;
        }
        return std::string::npos;
    }

    static void need(const std::vector<Token>& tokens, std::size_t count, const std::string& usage) {
        // `count` includes the command's own name, so `frames N` needs 2.
        if (tokens.size() != count) malformed("usage: " + usage);
    }

    // The raw text after the first `n` tokens.
    static std::string after_tokens(const std::string& line, std::size_t n) {
        // Steps over n tokens without building them, by the tokenizer's rules: a quoted token ends
        // at its closing quote, and a backslash takes the next character with it. Such a step may
        // carry i past the end, which the test at the bottom turns into an empty string.
        std::size_t i = 0;
        for (std::size_t t = 0; t < n; ++t) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
                ++i;
            } else {
                while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            }
        }
        return trim(i < line.size() ? line.substr(i) : std::string());
    }

    long long frames_for(double seconds) const {
        // Rounds up, so a partial frame is run as a whole one: 3.1 frames become 4. Taking off
        // 1e-6 first keeps a rounding error in the division from costing an extra frame, so
        // 3.0000000001 gives 3. The limit is tested on the double, before the cast to an integer.
        const double n = std::ceil(seconds / options_.dt - 1e-6);
        if (n > static_cast<double>(max_frames_))
            malformed("more than " + std::to_string(max_frames_) + " frames at this frame time");
        return static_cast<long long>(n);
    }

    void run_frames(long long n) {
        for (long long i = 0; i < n; ++i) step();
    }

    void step() {
        // Drags turn by the frame and panels own the input, as in the window.
        router_->begin_frame(options_.dt);
        // `frames`, `seconds` and `until` all advance through here, so what has to happen once a
        // frame belongs in this method and not in the commands.
        engine_->step(options_.dt);
    }

    // touch ID down|move|up X Y: pixels from the top-left corner of the sim's screen.
    void touch_command(const Line& l) {
        const std::vector<Token>& tokens = l.tokens;
        static const char* usage = "touch ID down|move|up X Y";
        need(tokens, 5, usage);
        const long long id = parse_integer(tokens[1].text, "a finger id");
        if (id < 0 || id > 1000) malformed("a finger id is from 0 to 1000, got " + tokens[1].text);
        const std::string& phase = tokens[2].text;
        const Vec2 screen = engine_->input().screen_size;
        const double x = parse_number(tokens[3].text, "X");
        const double y = parse_number(tokens[4].text, "Y");
        if (x < 0.0 || y < 0.0 || x > screen.x || y > screen.y)
            malformed("(" + tokens[3].text + ", " + tokens[4].text + ") is off the " +
                      std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)) +
                      " screen");
        const Vec2 point{static_cast<float>(x), screen.y - static_cast<float>(y)};
        if (phase == "down")
            router_->down(id, point, true);
        else if (phase == "move")
            router_->move(id, point, true);
        else if (phase == "up")
            router_->up(id, point, true);
        else
            malformed(std::string("usage: ") + usage);
    }

    const ClassInfo& class_or_exit(const std::string& type) {
        // The exit is a thrown ScriptError, not a call that ends the program, so a caller that
        // gets a reference back can use it without a test. object_or_exit works the same way.
        const ClassInfo* info = Registry::instance().find(type);
        if (!info) malformed("unknown type \"" + type + "\"");
        return *info;
    }

    Component* component_of(SceneObject& o, const ClassInfo& info) {
        // Types are compared by the address of their ClassInfo, and the first match wins: with two
        // components of one type on an object, commands and queries reach the first.
        for (const auto& c : o.components())
            if (&c->info() == &info) return c.get();
        return nullptr;
    }

    // PATH: names from a root joined by '/'; or @TYPE, @TYPE[K], @+TYPE[K] (active objects only),
    // @TYPE.FIELD, #TAG, #TAG[K] (active objects with that tag); each optionally followed by
    // /child/names.
    SceneObject* resolve(const std::string& path) {
        // Takes a path apart from the outside in. For `@+Door[2].target/Handle`, the head is
        // Door[2].target and the tail Handle; the field is target, the index 2 and the type Door.
        // The third active object with a Door is found, its target is followed, and then the child
        // Handle is looked up. A path that starts with neither @ nor # goes to the engine whole.
        if (path.empty() || (path[0] != '@' && path[0] != '#')) return engine_->find_path(path);
        const bool by_tag = path[0] == '#';
        // A tag counts active objects without a plus sign, while a type counts inactive ones too
        // unless it has one. The plus also moves the start of the name from 1 to 2 below.
        const bool active_only = by_tag || (path.size() > 1 && path[1] == '+');
        const auto slash = path.find('/');
        const std::size_t start = by_tag || !active_only ? 1 : 2;
        std::string head = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const std::string tail = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        std::string field;
        long long index = 0;
        // The dot is split off before the bracket, so the index goes with the type, as in
        // @TYPE[K].FIELD. In a tag a dot is part of the name, as a tag has no fields to follow.
        if (const auto dot = head.find('.'); dot != std::string::npos && !by_tag) {
            field = head.substr(dot + 1);
            head = head.substr(0, dot);
        }
        if (const auto bracket = head.find('['); bracket != std::string::npos) {
            if (head.back() != ']') malformed("bad path \"" + path + "\"");
            index = parse_integer(head.substr(bracket + 1, head.size() - bracket - 2), "an index");
            head = head.substr(0, bracket);
        }
        if (head.empty()) malformed("bad path \"" + path + "\"");
        // A misspelt type or field ends the script here, while an object that is merely not there
        // gives null further down. That lets queries answer "absent" without hiding a typing
        // error.
        const ClassInfo* info = by_tag ? nullptr : &class_or_exit(head);
        const FieldInfo* fi = nullptr;
        if (!field.empty()) {
            fi = info->field(field);
            if (!fi) malformed(info->name + " has no field \"" + field + "\"");
        }
        SceneObject* found = nullptr;
        long long seen = 0;
        // Returning true asks for the next object, so the walk goes on until one is found. `seen`
        // goes up only for objects that count, since && stops before it for the others: index 0 is
        // the first match, and an index past the last match leaves null.
        engine_->for_each_object([&](SceneObject& o) {
            const bool counts = (by_tag ? o.tag() == head : component_of(o, *info) != nullptr) &&
                                (!active_only || o.active_in_hierarchy());
            if (counts && seen++ == index) found = &o;
            return found == nullptr;
        });
        if (found && fi) {
            // A reference field reads as the path of the object it points to, so it is looked up
            // again by that path. A value that is not a string, such as the null of an unset
            // reference, gives no object.
            const Value v = fi->get(*component_of(*found, *info));
            found = v.is_string() ? engine_->find_path(v.as_string()) : nullptr;
        }
        if (found && !tail.empty()) found = found->find_child(tail);
        return found;
    }

    SceneObject& object_or_exit(const std::string& path) {
        SceneObject* o = resolve(path);
        if (!o) malformed("no object at \"" + path + "\"");
        return *o;
    }

    // The object has to have a Button whatever the action. `press` does the whole click, while
    // `down` and `up` are its halves, so a script can run frames between them.
    void pointer(const std::string& command, const std::string& path) {
        SceneObject& o = object_or_exit(path);
        Button* b = o.get_component<Button>();
        if (!b) malformed("\"" + path + "\" has no Button");
        // A tap on a button that is shown but shut (a locked mission) is refused, as a player's
        // tap is; a press on one the player cannot see is a broken script.
        if (command == "press" && !b->pressable() && o.active_in_hierarchy()) {
            // The line succeeds although the button did not act, so a script that cares about the
            // outcome has to check it with `expect`.
            b->refuse();
            return;
        }
        // `up` is let through on a button that cannot be pressed, so one that was held when it was
        // disabled or hidden can still be let go. For the other two this is a failed check, code
        // 1, because it depends on how the game stands.
        if (command != "up" && !b->pressable())
            failed("\"" + path + "\" cannot be pressed now (inactive, disabled or not interactable)");
        if (command == "press")
            b->press();
        else if (command == "down")
            b->pointer_down();
        else
            b->pointer_up();
    }

    std::pair<const ClassInfo*, std::string> split_member(const std::string& text) {
        // Splits at the first dot, so the name may hold dots of its own: Panel.size.x gives the
        // type Panel and the name size.x.
        const auto dot = text.find('.');
        if (dot == std::string::npos) malformed("expected TYPE.NAME, got \"" + text + "\"");
        return {&class_or_exit(text.substr(0, dot)), text.substr(dot + 1)};
    }

    void call(const std::vector<Token>& tokens) {
        SceneObject& o = object_or_exit(tokens[1].text);
        auto [info, name] = split_member(tokens[2].text);
        // The operation is looked up on the type before the component is looked for on the object,
        // so a misspelt operation is reported as such even when the object lacks the component.
        const OperationInfo* op = info->operation(name);
        if (!op) malformed(info->name + " has no operation \"" + name + "\"");
        // Without an ARG this stays a default Value, and coerce_arg below decides whether the
        // operation can be called with that.
        Value arg;
        if (tokens.size() == 4) {
            if (tokens[3].quoted) {
                arg = Value(tokens[3].text);
            } else {
                auto parsed = Value::parse_json(tokens[3].text);
                if (!parsed || parsed->is_string()) malformed("ARG is an int, float, bool or quoted string");
                arg = *parsed;
            }
        } else if (tokens.size() > 4) {
            malformed("call PATH TYPE.OP [ARG]");
        }
        if (!coerce_arg(op->arg, arg)) malformed(info->name + "." + name + " takes " + arg_kind_name(op->arg));
        Component* c = component_of(o, *info);
        if (!c) malformed("\"" + tokens[1].text + "\" has no " + info->name);
        engine_->call(*c, *op, arg);
    }

    void set_field(const std::string& path, const std::string& member, const std::string& json) {
        SceneObject& o = object_or_exit(path);
        auto [info, name] = split_member(member);
        std::string why;
        auto value = Value::parse_json(json, &why);
        if (!value) malformed("not JSON (" + why + "): " + (json.size() > 80 ? json.substr(0, 80) + "..." : json));
        Component* c = component_of(o, *info);
        if (!c) malformed("\"" + path + "\" has no " + info->name);
        // A declared field comes first and dynamic_set is tried just for names the type does not
        // declare. check() runs before set(), so a value of the wrong kind is refused with the
        // field's name and the component is left untouched.
        if (const FieldInfo* f = info->field(name)) {
            if (auto error = f->check(*value)) malformed(info->name + "." + name + ": " + *error);
            try {
                // `*this` is passed as the RefResolver, so a reference field can turn the path in
                // its JSON into an object through object_at. Its AssetError, for a path with
                // nothing at it, becomes a malformed line below.
                f->set(*c, *value, *this);
            } catch (const AssetError& e) {
                malformed(e.what());
            }
            return;
        }
        // A type without dynamic_set, or one whose dynamic_set returns false for this name, falls
        // through to the unknown-field message.
        if (info->dynamic_set && info->dynamic_set(*c, name, *value)) return;
        malformed(info->name + " has no field \"" + name + "\"");
    }

    void pref_command(const std::vector<Token>& tokens) {
        auto& store = engine_->store();
        if (tokens[1].text == "save") {
            need(tokens, 2, "pref save");
            store.save();
            return;
        }
        need(tokens, 5, "pref set KEY int|float|string VALUE");
        const std::string& key = tokens[2].text;
        const std::string& kind = tokens[3].text;
        const std::string& value = tokens[4].text;
        if (kind == "int") {
            // The same 32-bit limit as for `stored`; the two commands differ in the store calls
            // they use, here set_int and its like, there set_stored.
            const long long v = parse_integer(value, "an int");
            if (v < INT32_MIN || v > INT32_MAX) malformed("int out of range: " + value);
            store.set_int(key, static_cast<std::int32_t>(v));
        } else if (kind == "float") {
            store.set_float(key, parse_float(value, "a float"));
        } else if (kind == "string") {
            store.set_string(key, value);
        } else {
            malformed("pref set KEY int|float|string VALUE");
        }
    }

    // A query from the table, or else `PATH TYPE.FIELD`.
    Result query(const std::string& text);

    void scene_query(const std::vector<Token>&, Result& r) {
        r.value = Value(engine_->scene_name());
        r.line = "scene " + engine_->scene_name();
    }

    void campaign_query(const std::vector<Token>&, Result& r) {
        r.value = Value(engine_->assets().campaign().name);
        r.line = "campaign " + engine_->assets().campaign().name;
    }

    void timescale_query(const std::vector<Token>&, Result& r) {
        r.value = Value(engine_->time().time_scale);
        r.line = "timescale = " + r.value.to_json();
    }

    void volume_query(const std::vector<Token>&, Result& r) {
        r.value = Value(engine_->audio().volume);
        r.line = "volume = " + r.value.to_json();
    }

    void audiopaused_query(const std::vector<Token>&, Result& r) {
        r.value = Value(engine_->audio().paused);
        r.line = "audiopaused = " + r.value.to_json();
    }

    void pref_query(const std::vector<Token>& tokens, Result& r) {
        const auto v = engine_->store().get(tokens[1].text);
        // A missing key is an answer, not an error, so `expect pref KEY == absent` can check that
        // nothing was written.
        if (!v) {
            r.absent = true;
            r.line = "pref " + tokens[1].text + " absent";
            return;
        }
        // The stored value holds one type at a time, so at most one of these three lines takes
        // effect. The int is widened to 64 bits.
        if (const auto* i = std::get_if<std::int32_t>(&*v)) r.value = Value(std::int64_t{*i});
        if (const auto* f = std::get_if<float>(&*v)) r.value = Value(*f);
        if (const auto* s = std::get_if<std::string>(&*v)) r.value = Value(*s);
        r.line = "pref " + tokens[1].text + " = " + r.value.to_json();
    }

    void stored_query(const std::vector<Token>& tokens, Result& r) {
        // Looks the key up in the store's own map of values, so it has to be written in full, with
        // the campaign's name where the key carries one. `pref` asks through get() instead.
        const auto& values = engine_->store().values();
        const auto it = values.find(tokens[1].text);
        if (it == values.end()) {
            r.absent = true;
            r.line = "stored " + tokens[1].text + " absent";
            return;
        }
        if (const auto* i = std::get_if<std::int32_t>(&it->second)) r.value = Value(std::int64_t{*i});
        if (const auto* f = std::get_if<float>(&it->second)) r.value = Value(*f);
        if (const auto* t = std::get_if<std::string>(&it->second)) r.value = Value(*t);
        r.line = "stored " + tokens[1].text + " = " + r.value.to_json();
    }

    void played_query(const std::vector<Token>& tokens, Result& r) {
        r.value = Value(static_cast<std::int64_t>(engine_->audio().play_count(tokens[1].text)));
        r.line = "played " + tokens[1].text + " = " + r.value.to_json();
    }

    void tagged_query(const std::vector<Token>& tokens, Result& r) {
        r.value = Value(static_cast<std::int64_t>(engine_->find_all_with_tag(tokens[1].text).size()));
        r.line = "tagged " + tokens[1].text + " = " + r.value.to_json();
    }

    // Token 0, the query's name, goes along because five rows of the table share this handler and
    // object_query chooses by it.
    void object_row(const std::vector<Token>& tokens, Result& r) { object_query(tokens[0].text, tokens[1].text, r); }

    void rect_row(const std::vector<Token>& tokens, Result& r) { rect_query(tokens[1].text, r); }
    void enabled_row(const std::vector<Token>& tokens, Result& r) { enabled_query(tokens[1].text, tokens[2].text, r); }

    // Answers `active`, `text`, `fill`, `position` and `rotation`. `absent` covers two cases: no
    // object at the path, or an object without the Text or Image asked about. The last branch
    // takes any name but the first three and reads it as rotation unless it is `position`, so a
    // new row that comes here needs a branch of its own.
    void object_query(const std::string& q, const std::string& path, Result& r) {
        SceneObject* o = resolve(path);
        const std::string head = q + " " + path;
        std::optional<Value> value;
        if (!o) {
            r.absent = true;
            r.line = path + " absent";
            return;
        }
        if (q == "active") {
            value = Value(o->active_in_hierarchy());
        } else if (q == "text") {
            if (Text* t = o->get_component<Text>()) value = Value(t->text);
        } else if (q == "fill") {
            if (Image* i = o->get_component<Image>()) value = Value(i->shown_fill());
        } else {
            // + 0: a -0.0 angle prints as 0.0
            const Vec3 p = q == "position" ? o->position() : o->euler_angles() + Vec3(0.0f);
            value = Value(Value::List{Value(p.x), Value(p.y), Value(p.z)});
        }
        r.absent = !value;
        if (value) r.value = *value;
        r.line = head + (value ? " = " + value->to_json() : std::string(" absent"));
    }

    // Where the object's UI rectangle lies on the screen now, in pixels from the top-left corner.
    void rect_query(const std::string& path, Result& r) {
        SceneObject* o = resolve(path);
        std::optional<ScreenRect> found;
        if (o && o->get_component<UiRect>()) {
            // The layout is brought up to date first, so the answer fits changes made since the
            // last frame, such as a new screen size. An object the walk does not visit is reported
            // as absent even though it exists.
            router_->lay_out();
            const Vec2 screen = engine_->input().screen_size;
            walker_.walk(*engine_, screen, [&](SceneObject& at, const ScreenRect& rect, float) {
                if (&at == o) found = rect;
            });
            if (found) {
                // The walk's rectangles have Y going up, so the top edge is max.y. On a screen 720
                // high, a rectangle from y 600 to 700 is given as Y 20 and height 100.
                const Vec2 size = found->size();
                r.value = Value(
                    Value::List{Value(found->min.x), Value(screen.y - found->max.y), Value(size.x), Value(size.y)});
            }
        }
        r.absent = !found;
        r.line = found ? "rect " + path + " = " + r.value.to_json() : path + " absent";
    }

    // The component's own flag, whether or not its object is active.
    void enabled_query(const std::string& path, const std::string& type, Result& r) {
        // The type is checked before the object is looked for, so a misspelt type ends the script
        // and cannot pass for "absent".
        const ClassInfo& info = class_or_exit(type);
        SceneObject* o = resolve(path);
        const Component* c = o ? component_of(*o, info) : nullptr;
        r.line = "enabled " + path + " " + type;
        if (!c) {
            r.absent = true;
            r.line += " absent";
            return;
        }
        r.value = Value(c->enabled());
        r.line += " = " + r.value.to_json();
    }

    void field_query(const std::string& path, const std::string& member, Result& r) {
        auto [info, name] = split_member(member);
        const FieldInfo* f = info->field(name);
        // A name the type does not declare is refused at once unless the type has dynamic_get.
        // Then it depends on the component itself whether the name exists, so the question waits
        // until one has been found.
        if (!f && !info->dynamic_get) malformed(info->name + " has no field \"" + name + "\"");
        SceneObject* o = resolve(path);
        const std::string head = path + " " + member;
        Component* c = o ? component_of(*o, *info) : nullptr;
        if (!c) {
            r.absent = true;
            r.line = head + " absent";
            return;
        }
        if (f) {
            r.value = f->get(*c);
        } else if (auto v = info->dynamic_get(*c, name)) {
            r.value = *v;
        } else {
            malformed(info->name + " on \"" + path + "\" has no field \"" + name + "\"");
        }
        r.line = head + " = " + r.value.to_json();
    }

    // "QUERY == VALUE"
    std::pair<std::string, std::string> split_check(const std::string& text) {
        // Splits at the first " == ", blanks included, so the expected value may hold another one
        // but the query may not.
        const auto eq = text.find(" == ");
        if (eq == std::string::npos) malformed("expected QUERY == VALUE");
        return {trim(text.substr(0, eq)), trim(text.substr(eq + 4))};
    }

    // Leaves the answer in `r` either way, so the caller can say what was found. The word absent
    // is compared in its raw form, so a text that really reads absent can be checked by putting it
    // in quotes. An absent answer equals nothing else.
    bool holds(const std::string& query_text, const std::string& expected_text, Result& r) {
        r = query(query_text);
        if (expected_text == "absent") return r.absent;
        if (r.absent) return false;
        return r.value.loosely_equals(parse_expected(expected_text));
    }

    void expect(const std::string& text) {
        if (text.rfind("log ", 0) == 0 || text == "log") {
            // Cutting three characters drops the word log and leaves the wanted text, which is
            // compared with whole lines as it stands, quotes included. This form is taken before
            // split_check, so the text may hold " == " itself.
            expect_log(trim(text.substr(3)));
            return;
        }
        auto [q, expected] = split_check(text);
        Result r;
        if (!holds(q, expected, r)) failed("expected " + q + " == " + expected + ", but " + r.line);
    }

    void expect_log(const std::string& wanted) {
        Log& log = engine_->log();
        // The cursor moves just past the match, so one logged line cannot satisfy two checks and
        // successive checks have to match in the order the lines were written. Lines passed over
        // on the way cannot be matched later. Taking the larger start skips lines the log no
        // longer keeps.
        for (std::uint64_t i = std::max(log_cursor_, log.first_index()); i < log.next_index(); ++i)
            if (log.line(i) == wanted) {
                log_cursor_ = i + 1;
                return;
            }
        failed("no log line \"" + wanted + "\" since the last expect log");
    }

    void until(const std::string& text) {
        // The last " within " counts, so the expected value may contain that word.
        const auto within = text.rfind(" within ");
        if (within == std::string::npos) malformed("until QUERY == VALUE within S");
        const double limit = parse_seconds(trim(text.substr(within + 8)));
        // Called for its check alone: a wait that would need too many frames is refused before the
        // first one runs. The count is not used, as the loop below keeps its own time.
        frames_for(limit);
        auto [q, expected] = split_check(text.substr(0, within));
        Result r;
        double waited = 0.0;
        while (!holds(q, expected, r)) {
            // The query is tested before each step and once more after the last one. The small
            // tolerance absorbs the error of adding up frame times: eight frames of 0.1 add up to
            // slightly less than 0.8, and without it a limit of 0.8 would run a ninth.
            if (waited >= limit - 1e-9)
                failed("until " + q + " == " + expected + ": not within " + trim(text.substr(within + 8)) + " s; " +
                       r.line);
            step();
            waited += options_.dt;
        }
    }

    // For a Sim on a borrowed engine these keep their defaults except dt, which that constructor
    // sets.
    SimOptions options_;
    std::ostream& out_;
    // Null on a borrowed engine, which is how `restart` knows that it may not replace it. engine_
    // is the pointer to use everywhere else, as it is set in both cases.
    std::unique_ptr<Engine> owned_;
    Engine* engine_ = nullptr;
    // The index of the first log line that `expect log` has not yet passed.
    std::uint64_t log_cursor_ = 0;
    long long max_frames_ = kMaxSimFrames;  // per command
    UiWalker walker_;
    // Declared after the engine and the walker it is built on, so it is destroyed before them.
    // Keep that order when adding members.
    std::unique_ptr<PointerRouter> router_;
};

// clang-format off
const Sim::SimCommand Sim::kCommands[] = {
    {"load",    "load NAME",                "load a scene by name, as the scene loader does",               &Sim::load_command},
    {"frames",  "frames N",                 "run N frames",                                                 &Sim::frames_command},
    {"seconds", "seconds S",                "run frames for S seconds of unscaled time",                    &Sim::seconds_command},
    {"press",   "press PATH",               "full press on a UI object: pointer down, up, click",           &Sim::pointer_command},
    {"down",    "down PATH",                "pointer down on a UI object (a held button)",                  &Sim::pointer_command},
    {"up",      "up PATH",                  "pointer up on a UI object",                                    &Sim::pointer_command},
    {"touch",   "touch ID down|move|up X Y", "finger ID at pixel (X, Y) of the screen (--screen, origin top-left), routed as a window's touch: UI hit tests, panels blocking what lies under them, then drags", &Sim::touch_command},
    {"key",     "key NAME down|up",         "a virtual button or key, e.g. Fire3",                          &Sim::key_command},
    {"restart", "restart",                  "end as a killed program does (nothing more is saved) and start again from the first scene on the same --store FILE", &Sim::restart_command},
    {"call",    "call PATH TYPE.OP [ARG]",  "call a public operation; ARG is an int, float, bool or quoted string", &Sim::call_command},
    {"set",     "set PATH TYPE.FIELD JSON", "set a field",                                                  &Sim::set_command},
    {"move",    "move PATH X Y Z",          "set an object's world position",                               &Sim::move_command},
    {"look",    "look PATH TARGET",         "turn an object's forward axis to TARGET's position, world up kept up", &Sim::look_command},
    {"pref",    "pref set KEY int|float|string VALUE", "write a progress key (pref save: save the store)",  &Sim::pref_line},
    {"dt",      "dt SECONDS",               "the unscaled time of each frame from here on (as --dt, for a session whose frames vary)", &Sim::dt_command},
    {"mouse",   "mouse down|move|up X Y",   "the mouse's left button at pixel (X, Y), origin top-left: routed as a finger, not a touch", &Sim::mouse_command},
    {"drag",    "drag DX DY",               "turning pixels (right, down), as a drag with the right mouse button", &Sim::drag_command},
    {"axis",    "axis NAME VALUE",          "set a virtual axis, e.g. a game controller's Horizontal", &Sim::axis_command},
    {"screen",  "screen WxH",               "the screen's size from here on (as --screen)", &Sim::screen_command},
    {"safearea", "safearea LEFT TOP RIGHT BOTTOM", "the device's safe-area insets in pixels (a notch, a home bar): the HUD keeps inside; none unless set", &Sim::safearea_command},
    {"touchscreen", "touchscreen true|false", "whether the screen takes touches (the on-screen controls show); true unless set", &Sim::touchscreen_command},
    {"fullscreenswitch", "fullscreenswitch true|false", "whether the host has a full-screen switch of its own (the page): full-screen buttons show on scenes made from here on; false unless set", &Sim::fullscreenswitch_command},
    {"stored",  "stored KEY int|float|string VALUE", "write a key as the store's file keeps it (a campaign's keys carry its name: hero/level)", &Sim::stored_line},
    {"seed",    "seed N",                   "at the top only: the random source's seed (as --seed)", &Sim::setup_only},
    {"campaign", "campaign NAME",           "at the top only: the campaign to play (as --campaign); alone, the query", &Sim::campaign_line},
    {"until",   "until QUERY == VALUE within S", "run frames until the query holds; fails after S seconds", &Sim::until_command},
    {"expect",  "expect QUERY == VALUE",    "fails unless the query holds now; expect log TEXT: unless that log line was written since the last expect log", &Sim::expect_command},
};

// A row matches by name and by number of arguments together, so one name could have rows of
// different lengths. A handler has to fill `value` and `line`, or else set `absent` and `line`; it
// may index tokens up to `args` without a test, because query() has counted them.
const Sim::SimQuery Sim::kQueries[] = {
    {"scene",       0, "scene",              "scene NAME",                                              &Sim::scene_query},
    {"campaign",    0, "campaign",           "campaign NAME: the running campaign",                     &Sim::campaign_query},
    {"timescale",   0, "timescale",          "timescale = X",                                           &Sim::timescale_query},
    {"volume",      0, "volume",             "volume = X: the master volume",                           &Sim::volume_query},
    {"audiopaused", 0, "audiopaused",        "audiopaused = true or false: the global audio pause",     &Sim::audiopaused_query},
    {"pref",        1, "pref KEY",           "pref KEY = VALUE, or pref KEY absent",                    &Sim::pref_query},
    {"stored",      1, "stored KEY",         "stored KEY = VALUE, or stored KEY absent: the key as the store's file keeps it", &Sim::stored_query},
    {"played",      1, "played CLIP",        "played CLIP = N: how many times that sound clip was played in the run", &Sim::played_query},
    {"tagged",      1, "tagged TAG",         "tagged TAG = N: active objects with that tag",            &Sim::tagged_query},
    {"active",      1, "active PATH",        "active PATH = true or false (active in the hierarchy)",   &Sim::object_row},
    {"text",        1, "text PATH",          "text PATH = \"...\": what the UI text on that object shows", &Sim::object_row},
    {"fill",        1, "fill PATH",          "fill PATH = X: the fill amount of the UI image on that object", &Sim::object_row},
    {"position",    1, "position PATH",      "position PATH = [X, Y, Z] in world space",                &Sim::object_row},
    {"rotation",    1, "rotation PATH",      "rotation PATH = [X, Y, Z]: world Euler angles in degrees", &Sim::object_row},
    {"rect",        1, "rect PATH",          "rect PATH = [X, Y, W, H]: the object's UI rectangle on the screen in pixels, origin top-left", &Sim::rect_row},
    {"enabled",     2, "enabled PATH TYPE",  "enabled PATH TYPE = true or false: that component's own enabled flag", &Sim::enabled_row},
};
// clang-format on

void Sim::run_line(const std::string& raw) {
    std::string text = raw;
    // The comment is cut before the line is split, so a stray quote inside a comment cannot make
    // the line malformed.
    if (const auto hash = find_comment(text); hash != std::string::npos) text = text.substr(0, hash);
    text = trim(text);
    if (text.empty()) return;
    Line line{text, tokenize(text), {}};
    if (line.tokens.empty()) return;
    const std::string& name = line.tokens[0].text;
    line.rest = trim(text.substr(text.find(name) + name.size()));
    // Names have to match exactly. A name not in this table is tried as a query below, so a
    // misspelt command ends with the message for an unknown command or query.
    for (const SimCommand& c : kCommands)
        if (c.name == name) {
            (this->*c.run)(line);
            return;
        }
    out_ << printable(query(text).line, kMaxAnswerBytes) << '\n';
}

Sim::Result Sim::query(const std::string& text) {
    const auto tokens = tokenize(text);
    if (tokens.empty()) malformed("empty query");
    Result r;
    // The extra 1 is for the name itself. The table goes before the field form, so `pref a.b` asks
    // for the key a.b and not for a field b on an object called pref.
    for (const SimQuery& q : kQueries)
        if (q.name == tokens[0].text && q.args + 1 == tokens.size()) {
            (this->*q.run)(tokens, r);
            return r;
        }
    // Two tokens with a dot in the second can still be PATH TYPE.FIELD. The rest, such as a known
    // query with the wrong number of arguments, is refused as unknown.
    if (tokens.size() == 2 && tokens[1].text.find('.') != std::string::npos)
        field_query(tokens[0].text, tokens[1].text, r);
    else
        malformed("unknown command or query \"" + text + "\"");
    return r;
}

// Runs line `number` of a script; the exit code when it ends the script.
std::optional<int> run_numbered(Sim& sim, const std::string& line, int number, std::ostream& out, std::ostream& err) {
    try {
        sim.run_line(line);
    } catch (const ScriptError& e) {
        // The output is flushed before the error is written, so that when both streams go to one
        // place the error comes after what the line printed.
        out.flush();
        err << "error: line " << number << ": " << printable(e.message) << std::endl;
        return e.code;
    } catch (const AssetError& e) {
        out.flush();
        err << "error: line " << number << ": " << printable(e.what()) << std::endl;
        return 1;
    } catch (const std::exception& e) {
        // Whatever else a line set off ends the script with a line, not an abort that would
        // lose the store's unsaved writes.
        out.flush();
        err << "error: line " << number << ": " << printable(e.what()) << std::endl;
        return 2;
    }
    // Flushed after each line, so a program reading the output sees an answer before the next line
    // runs. An empty result means the script goes on.
    out.flush();
    return std::nullopt;
}

// The lines after `number`.
int run_lines(Sim& sim, std::istream& script, std::ostream& out, std::ostream& err, int number = 0) {
    std::string line;
    // Numbers are counted for blank and comment lines too, so an error names the line as an editor
    // shows it. The first line that fails ends the script, and the ones after it are not read.
    while (std::getline(script, line))
        if (const auto code = run_numbered(sim, line, ++number, out, err)) return *code;
    return 0;
}

std::uint64_t parse_seed(const std::string& text) {
    std::uint64_t v = 0;
    // Read as an unsigned 64-bit number, so a minus sign is refused and the largest seed is
    // 18446744073709551615.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        malformed("expected a seed (a whole number), got \"" + text + "\"");
    return v;
}

}  // namespace

// Commands come first and queries after, the last one being the PATH TYPE.FIELD form, which has no
// row in the table. write_sim_commands relies on that order to print its second heading once.
std::vector<SimCommandHelp> sim_command_help() {
    std::vector<SimCommandHelp> rows;
    for (const auto& c : Sim::kCommands) rows.push_back({c.usage, c.effect, false});
    for (const auto& q : Sim::kQueries) rows.push_back({q.usage, q.effect, true});
    rows.push_back(
        {"PATH TYPE.FIELD", "PATH TYPE.FIELD = JSON; a reference prints as its object's path, or null", true});
    return rows;
}

// The text column starts two blanks after the longest usage: if that is 40 characters, a usage of
// 10 is followed by 32 blanks. The width is measured over both groups, so their columns line up.
void write_sim_commands(std::ostream& out) {
    const auto rows = sim_command_help();
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.usage.size());
    bool queries = false;
    out << "commands:\n";
    for (const auto& r : rows) {
        if (r.query && !queries) out << "queries, each printing one line:\n";
        queries = r.query;
        out << "  " << r.usage << std::string(width + 2 - r.usage.size(), ' ') << r.effect << '\n';
    }
}

int run_sim(const SimOptions& options, std::istream& script, std::ostream& out, std::ostream& err) {
    // The top of a script may set the run up before the engine starts, as a recorded session's
    // does: seed, campaign and screen choose how it starts; stored and touchscreen lines run on
    // the engine before its first scene loads.
    SimOptions start_options = options;
    // Each line is kept with its number, so an error found when it runs later still points at its
    // place in the script.
    std::vector<std::pair<int, std::string>> before_start;
    std::string first;
    int number = 0;
    bool more = false;
    while (std::getline(script, first)) {
        ++number;
        try {
            // Reading these lines by tokens alone means nothing runs yet. When a setting is given
            // twice, the later line wins.
            const std::vector<Token> t = Sim::tokens_of(first);
            if (t.empty()) continue;
            const std::string& c = t[0].text;
            if (c == "seed" && t.size() == 2) {
                start_options.seed = parse_seed(t[1].text);
            } else if (c == "campaign" && t.size() == 2) {
                start_options.campaign = t[1].text;
            } else if (c == "screen" && t.size() == 2) {
                // Needed before the engine starts because boot() copies the size from the options.
                // After the first ordinary command, a `screen` line goes to the command table
                // instead and changes the running engine.
                std::tie(start_options.screen_width, start_options.screen_height) = parse_screen(t[1].text);
            } else if ((c == "stored" && t.size() == 4) || c == "touchscreen") {
                // Set aside and not yet checked: a wrong type or value, or a `touchscreen` without
                // its word, is reported when the line runs. A `stored` line with another number of
                // tokens is a query and ends the setup part.
                before_start.emplace_back(number, first);
            } else {
                // The first line that is not setup has already been read from the stream, so
                // `first` and `number` keep it until the scene is loaded. If the script ends
                // before such a line, `more` stays false and nothing is left to run.
                more = true;
                break;
            }
        } catch (const ScriptError& e) {
            err << "error: line " << number << ": " << printable(e.message) << std::endl;
            return e.code;
        }
    }
    std::unique_ptr<Sim> sim;
    try {
        sim = std::make_unique<Sim>(start_options, out);
        // These run after the engine is made and before start(), so the first scene loads with the
        // keys and the touch setting already in place.
        for (const auto& [at, line] : before_start)
            if (const auto code = run_numbered(*sim, line, at, out, err)) return *code;
        sim->start();
    } catch (const AssetError& e) {
        out.flush();
        err << "error: " << printable(e.what()) << std::endl;
        return 1;
    } catch (const std::exception& e) {
        // Anything else while starting is a line and an exit code, never an abort.
        out.flush();
        err << "error: " << printable(e.what()) << std::endl;
        return 2;
    }
    out.flush();
    // The line that ended the setup part runs first, under its own number, and run_lines counts on
    // from there.
    if (more)
        if (const auto code = run_numbered(*sim, first, number, out, err)) return *code;
    return run_lines(*sim, script, out, err, number);
}

int run_sim_script(Engine& engine, double dt, std::istream& script, std::ostream& out, std::ostream& err,
                   long long max_frames) {
    // The caller keeps the engine and has loaded what it wants: no scene is loaded here, and the
    // engine lives on after the Sim is gone. Lines are counted from 1, setup lines and `restart`
    // are refused, and max_frames takes the place of the usual limit for one command.
    Sim sim(engine, dt, max_frames, out);
    return run_lines(sim, script, out, err);
}

}  // namespace cs
