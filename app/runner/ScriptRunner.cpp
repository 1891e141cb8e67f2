/*
 * Runs text scripts against a live engine, one line at a time. A line is split into words, and the
 * first word picks a member function from the command table or, failing that, a command registered
 * by a subsystem; expect picks from the check table in the same way. The built-in commands advance
 * frames only through step(), so most of them act between frames. A failure travels as false with
 * its text in error_, and runText stops there and reports the line. The counts of frames and
 * passed checks last as long as the runner.
 */
#include "app/runner/ScriptRunner.h"

// Sections:
//   words and numbers     splitting a line, reading numbers that must be finite and in range
//   the command table     every command and check, with its arguments and a line of help
//   running               scripts, lines, frames
//   commands              driving: scenes, frames, widgets, keys, pointer, time, set, print, hash
//   checks                expect ... (until runs the same checks)

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/runner/StateDigest.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/ScriptCommands.h"
#include "engine/core/WholeFile.h"
#include "engine/core/WidgetHooks.h"
#include "engine/physics/RigidBody.h"

namespace app {

using namespace eng;

// ---- words and numbers -------------------------------------------------------------------------

std::vector<std::string> splitWords(const std::string& line) {
    // Words end at blanks outside quotes, and quoted and bare parts that touch form one word: ab"c
    // d"e gives the single word abc de. An unclosed quote takes the rest of the line. Inside
    // quotes a backslash escapes only a quote or another backslash; outside it is an ordinary
    // character.
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
            continue;
        }
        // any marks that a word has begun even if it has no characters, so "" yields an empty word
        // instead of vanishing.
        if (c == '"') { quoted = true; any = true; continue; }
        // A # outside quotes ends the line even in the middle of a word: frames 5#x reads as
        // frames 5.
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur += c;
        any = true;
    }
    if (any) words.push_back(cur);
    return words;
}

// Zero has to be refused because framesFor divides by the frame time.
bool validFrameTime(float seconds) { return std::isfinite(seconds) && seconds > 0 && seconds <= kMaxFrameTime; }

namespace {

// The longest run one command may ask for: about a year of frames at 60 a second.
constexpr std::int64_t kMaxFrames = 2'000'000'000;

// A finite number (no "nan", no "inf", no overflow) and nothing after it.
bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    // end rests on the first unused character: 1.5m stops at the m and is refused. 1e99 overflows
    // a float and is caught by ERANGE; nan parses without an error and needs the isfinite test.
    if (!end || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A whole number that fits in 32 bits and nothing after it.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // strtoll reads wider than int so that values just outside, such as 2147483648, are seen and
    // refused instead of being cut down by the cast.
    if (!end || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// An optional tolerance at w[at]: a finite number from 0 up; `fallback` when the line has none.
bool parseTolerance(const std::vector<std::string>& w, size_t at, float fallback, float& out) {
    // A line that stops before w[at] gets the fallback. Callers bound the word count first, so at
    // most this one word is left; a negative or malformed tolerance makes the whole check a usage
    // error.
    out = fallback;
    if (w.size() <= at) return true;
    return parseFloat(w[at], out) && out >= 0;
}

// Needs three words from w[at] on. Parts are stored as they are read, so out can be half filled
// when this returns false; callers then give up on it.
bool parseVec3(const std::vector<std::string>& w, size_t at, Vec3& out) {
    return w.size() >= at + 3 && parseFloat(w[at], out.x) && parseFloat(w[at + 1], out.y) &&
           parseFloat(w[at + 2], out.z);
}

std::string vecText(const Vec3& v) {
    std::ostringstream s;
    // + 0 prints -0 as 0
    s << "(" << v.x + 0.0f << ", " << v.y + 0.0f << ", " << v.z + 0.0f << ")";
    return s.str();
}

// "Type.field" → ("Type", "field")
bool splitMember(const std::string& s, std::string& type, std::string& member) {
    auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    type = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

// Puts words back together with single spaces. The blanks between bare words are not kept, so text
// with two spaces in a row must be quoted in the script.
std::string joinFrom(const std::vector<std::string>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); ++i) {
        if (i > from) s += ' ';
        s += w[i];
    }
    return s;
}

// got is the engine's value and want the one parsed from the script. The order matters, since only
// a text on the got side is compared with the printed form of another kind. The tolerance applies
// to numbers, including those inside lists, and pairs that no rule covers fall through to plain
// equality.
bool valuesMatch(const FieldValue& got, const FieldValue& want, double tol) {
    if (got.isNumber() && want.isNumber()) return std::fabs(got.number() - want.number()) <= tol;
    if (got.isBool() && want.isBool()) return got == want;
    if (got.isList() && want.isList()) {
        // Lists match item by item with the same tolerance: with 0.1, the items 1 and 2 match 1.05
        // and 2, but a list of another length does not match.
        if (got.list().size() != want.list().size()) return false;
        for (size_t i = 0; i < got.list().size(); ++i)
            if (!valuesMatch(got.list()[i], want.list()[i], tol)) return false;
        return true;
    }
    // A bare word in a script may parse as a number or a bool while the field holds text, so a
    // text field with 12 in it can still match the word 12.
    if (got.isText() && !want.isText()) return got.text() == want.toString();
    if (got.isRef() && want.isRef()) return got.ref().path == want.ref().path;
    return got == want;
}

// Finds "<path> <Type.member>": the component and, for fields, the field. Fills error when absent.
struct MemberLookup {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    const HandlerInfo* handler = nullptr;
};

// Resolves in steps, object by path, then component by type name, then member, and stops at the
// first that is absent with a message of its own. Callers pass error_ itself, so on false they
// return without calling fail().
bool lookUpMember(Engine& engine, const std::string& path, const std::string& member, bool wantHandler,
                  MemberLookup& out, std::string& error) {
    SceneObject* o = engine.findPath(path);
    if (!o) { error = "no object at '" + path + "'"; return false; }
    std::string type, name;
    if (!splitMember(member, type, name)) {
        error = std::string("write the ") + (wantHandler ? "handler" : "field") + " as Type." + (wantHandler ? "Handler" : "field");
        return false;
    }
    out.component = o->getComponent(type);
    if (!out.component) { error = "'" + path + "' has no " + type; return false; }
    if (wantHandler) {
        out.handler = out.component->type()->handler(name);
        if (!out.handler) { error = type + " has no handler '" + name + "'"; return false; }
    } else {
        out.field = out.component->type()->field(name);
        if (!out.field) { error = type + " has no field '" + name + "'"; return false; }
    }
    return true;
}

// Prints one row of the command table: the command with its arguments, then its line of help.
void printRow(std::ostream& out, const std::string& usage, const std::string& summary) {
    // Usage shorter than 46 characters is padded so that the help lines up: frames <n> has 10, so
    // 36 blanks follow. From 46 on, two blanks keep the texts apart.
    constexpr size_t kColumn = 46;
    out << "  " << usage;
    if (!summary.empty())
        out << (usage.size() < kColumn ? std::string(kColumn - usage.size(), ' ') : std::string("  ")) << summary;
    out << "\n";
}

}  // namespace

// ---- the command table -------------------------------------------------------------------------

const std::vector<ScriptRunner::Command>& ScriptRunner::commands() {
    // Built once and shared by dispatch and the printed help, so a new row is at once runnable and
    // listed. The name must equal the first word of the line, and a row hides a subsystem command
    // of the same name, as runLine searches here first. The args text is for the help only: the
    // functions check their words themselves.
    static const std::vector<Command> table = {
        {"load", "<name|index>", "loads a scene of the build list at once", &ScriptRunner::doLoad},
        {"frames", "<n>", "runs n frames", &ScriptRunner::doFrames},
        {"seconds", "<s>", "runs frames for s seconds of real (unscaled) time", &ScriptRunner::doSeconds},
        {"until", "<s> <check...>", "runs frames until the check holds; fails after s seconds", &ScriptRunner::doUntil},
        {"press", "<path>", "presses and releases a widget over it (a click)", &ScriptRunner::doPress},
        {"hold", "<path>", "pointer down on a widget", &ScriptRunner::doHold},
        {"release", "<path>", "pointer up over the widget", &ScriptRunner::doRelease},
        {"release-off", "<path>", "pointer up elsewhere", &ScriptRunner::doReleaseOff},
        {"call", "<path> <Type.Handler> [arg]", "calls a registered handler of a component", &ScriptRunner::doCall},
        {"key", "down|up|tap <name>", "a key by name; tap lasts one frame", &ScriptRunner::doKey},
        {"pad", "down|up <button> | stick <x> <y>", "a game controller's button (south, east, west, north, back, "
         "start, left-shoulder, right-shoulder, dpad-up, dpad-down, dpad-left, dpad-right) or its left stick, -1..1 "
         "with y up", &ScriptRunner::doPad},
        {"pointer", "<x> <y>", "mouse position, pixels from the bottom left", &ScriptRunner::doPointer},
        {"mouse", "down|up <button>", "a mouse button (0 left, 1 right, 2 middle)", &ScriptRunner::doMouse},
        {"touch", "down|move|up <finger> <x> <y>", "a touch, pixels from the bottom left", &ScriptRunner::doTouch},
        {"screen", "<w> <h>", "the screen size the game sees, pixels", &ScriptRunner::doScreen},
        {"platform", "desktop|phone", "the platform the game sees", &ScriptRunner::doPlatform},
        {"timescale", "<v>", "the global time scale, 0 to 100", &ScriptRunner::doTimescale},
        {"set", "field|state|int|float ...", "a registered field, a game-state field or a stored key", &ScriptRunner::doSet},
        {"expect", "<check...>", "a check (below); the script stops when it fails", &ScriptRunner::doExpect},
        {"print", "log|scene|state|keys|field|transform|int|float ...", "prints what the game holds now",
         &ScriptRunner::doPrint},
        {"hash", "", "prints the digest of the state a replay must reproduce", &ScriptRunner::doHash},
    };
    return table;
}

const std::vector<ScriptRunner::Command>& ScriptRunner::checks() {
    // The name is matched against the second word of an expect line. log and logcontains share one
    // function, which tells them apart by that word.
    static const std::vector<Command> table = {
        {"scene", "<name>", "the active scene has that name", &ScriptRunner::checkScene},
        {"active", "<path> true|false", "the object is active in the hierarchy (or not)", &ScriptRunner::checkActive},
        {"exists", "<path> [true|false]", "the object exists (or not)", &ScriptRunner::checkExists},
        {"text", "<path> <text>", "the widget shows exactly that text", &ScriptRunner::checkText},
        {"interactable", "<path> true|false", "the widget can be pressed (or not)", &ScriptRunner::checkInteractable},
        {"field", "<path> <Type.field> <value> [tolerance]", "the field has that value", &ScriptRunner::checkField},
        {"state", "<name> <value> [tolerance]", "the game-state field has that value", &ScriptRunner::checkState},
        {"int", "<key> <value>", "the stored key has that whole number", &ScriptRunner::checkInt},
        {"float", "<key> <value> [tolerance]", "the stored key has that number", &ScriptRunner::checkFloat},
        {"log", "\"<line>\" [count]", "that many log lines equal the text (no count: at least one)",
         &ScriptRunner::checkLog},
        {"logcontains", "\"<text>\" [count]", "the same for lines containing the text", &ScriptRunner::checkLog},
        {"position", "<path> <x> <y> <z> [tolerance]", "world position in metres (tolerance 0.001)",
         &ScriptRunner::checkPosition},
        {"rotation", "<path> <x> <y> <z> [tolerance]", "world rotation as Euler degrees (tolerance 0.1 degrees)",
         &ScriptRunner::checkRotation},
        {"velocity", "<path> <x> <y> <z> [tolerance]", "the rigid body's world velocity, m/s (tolerance 0.001)",
         &ScriptRunner::checkVelocity},
        {"timescale", "<v> [tolerance]", "the global time scale", &ScriptRunner::checkTimescale},
        {"enabled", "<path> <Type> true|false", "the component is switched on (or off)", &ScriptRunner::checkEnabled},
        {"clip", "<path> <name>|none", "the clip the object's animation or animator plays now", &ScriptRunner::checkClip},
    };
    return table;
}

void ScriptRunner::printCommands(std::ostream& out) {
    out << "Script commands:\n";
    for (const Command& c : commands()) printRow(out, std::string(c.name) + (*c.args ? " " : "") + c.args, c.summary);
    for (const auto& [name, entry] : ScriptCommands::get().all()) {
        // "push open | push delivered <count>": one row per form, the line of help on the first.
        std::string usage = entry.usage;
        const std::string* summary = &entry.summary;
        const std::string none;
        // Cuts at a bar only when the command's own name follows, so a bar between choices inside
        // one form stays. For push open | push delivered <count>, the bar is found at 9, push open
        // is printed, and erasing 12 characters leaves push delivered <count> for the call after
        // the loop. From then on summary points at the empty text.
        for (size_t bar; (bar = usage.find(" | " + name + " ")) != std::string::npos; summary = &none) {
            printRow(out, usage.substr(0, bar), *summary);
            usage.erase(0, bar + 3);
        }
        printRow(out, usage, *summary);
    }
    out << "Checks (after expect, or after until <s>):\n";
    for (const Command& c : checks()) printRow(out, std::string("expect ") + c.name + " " + c.args, c.summary);
    if (!ScriptCommands::get().all().empty())
        printRow(out, "expect <command above>", "a subsystem's command counted as a check: expect link opened <url>");
}

// ---- running -----------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, RunnerOptions options)
    : engine_(engine), out_(out), options_(options) {
    Log::get().startCapture();
}

// Always returns false so that a command can store its reason and leave in one statement. error_
// holds one message, so a caller that wants to add to it, as doUntil does, builds the new text
// from the old.
bool ScriptRunner::fail(const std::string& why) {
    error_ = why;
    return false;
}

// The one place in this file that calls frame(). A requested quit ends the loop early and still
// counts as success, so the script's later lines go on running, with no more frames while the
// request stands.
bool ScriptRunner::step(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) {
        if (engine_.quitRequested()) break;
        engine_.frame(options_.frameTime);
        ++frames_;
        // frames_ counts over the runner's whole life, so the trace follows the run and not the
        // command: with a hash every 10, two lines of frames 7 print one hash, at frame 10.
        if (options_.hashEvery > 0 && frames_ % options_.hashEvery == 0)
            out_ << "hash at frame " << frames_ << ": " << digestState(engine_).describe() << "\n";
    }
    return true;
}

// Turns seconds into a frame count by the fixed frame time; the game's time scale plays no part.
// Rounding is needed as the frame time is a float: 0.5 s at 1/60 divides to just under 30, which a
// plain cast would cut to 29.
bool ScriptRunner::framesFor(const std::string& s, std::int64_t& frames) {
    float seconds = 0;
    if (!parseFloat(s, seconds) || seconds < 0) return fail("'" + s + "' is not a number of seconds from 0 up");
    const double n = std::round(static_cast<double>(seconds) / options_.frameTime);
    // Tested before the cast, since converting a double too large for the integer is undefined.
    if (n > static_cast<double>(kMaxFrames)) return fail(s + " s is more frames than one run may have");
    frames = static_cast<std::int64_t>(n);
    return true;
}

bool ScriptRunner::runFile(const std::string& path) {
    std::string text;
    if (!eng::WholeFile::read(path, text)) {
        error_ = path + ": cannot read the script";
        out_ << "runner: " << error_ << "\n";
        return false;
    }
    return runText(text, path);
}

// Returns false at the first failing line. Line numbers count blank and comment lines too, so they
// match what an editor shows. Since passed_ and frames_ are not reset, the totals printed after a
// second script include those of the first.
bool ScriptRunner::runText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (splitWords(line).empty()) continue;
        if (options_.echo) out_ << "> " << line << "\n";
        if (!runLine(line)) {
            out_ << "runner: " << name << ":" << number << ": FAILED: " << error_ << "\n";
            out_ << "runner: " << passed_ << " checks passed before the failure, " << frames_ << " frames run\n";
            return false;
        }
    }
    out_ << "runner: " << name << ": " << passed_ << " checks passed, " << frames_ << " frames run\n";
    return true;
}

bool ScriptRunner::runLine(const std::string& line) {
    Words w = splitWords(line);
    if (w.empty()) return true;
    // Cleared so that runSubsystem can tell whether the command wrote a message of its own.
    error_.clear();
    for (const Command& c : commands())
        if (w[0] == c.name) return (this->*c.run)(w);
    if (ScriptCommands::get().find(w[0])) return runSubsystem(w[0], Words(w.begin() + 1, w.end()), false);
    return fail("unknown command '" + w[0] + "'");
}

// A subsystem's command; its checks ("expect ads shown C rewardedVideo 1", or a line of its own
// that starts with "expect") count as passed checks.
bool ScriptRunner::runSubsystem(const std::string& name, const Words& args, bool isCheck) {
    const ScriptCommands::Entry* ext = ScriptCommands::get().find(name);
    std::vector<std::string> output;
    bool ok = ext->run(engine_, args, error_, output);
    for (auto& l : output) out_ << l << "\n";
    if (!ok && error_.empty()) error_ = "usage: " + ext->usage;
    // rfind from position 0 can only match at the start, so this asks whether the name begins with
    // expect.
    if (ok && (isCheck || name.rfind("expect", 0) == 0)) ++passed_;
    return ok;
}

// ---- commands ----------------------------------------------------------------------------------

bool ScriptRunner::doLoad(const Words& w) {
    if (w.size() != 2) return fail("usage: load <scene name|build index>");
    int idx = 0;
    // A word that reads as a whole number is taken as a build index, so load 2 never means a scene
    // named 2. A number too large for an int is tried as a name.
    bool ok = parseInt(w[1], idx) ? engine_.loadSceneNow(idx) : engine_.loadSceneNow(w[1]);
    return ok ? true : fail("scene '" + w[1] + "' could not be loaded");
}

bool ScriptRunner::doFrames(const Words& w) {
    int n = 0;
    if (w.size() != 2 || !parseInt(w[1], n) || n < 0)
        return fail("usage: frames <count>, a whole number from 0 to " + std::to_string(INT_MAX));
    return step(n);
}

bool ScriptRunner::doSeconds(const Words& w) {
    if (w.size() != 2) return fail("usage: seconds <real seconds>");
    std::int64_t n = 0;
    return framesFor(w[1], n) && step(n);
}

// until <seconds> <check words...>: frames until the check holds, failing after the time.
bool ScriptRunner::doUntil(const Words& w) {
    if (w.size() < 3) return fail("usage: until <max seconds> <check ...>");
    std::int64_t limit = 0;
    if (!framesFor(w[1], limit)) return fail("until: " + error_);
    Words check(w.begin() + 2, w.end());
    // doExpect looks for the check's name in w[1], so the word expect is put back in front.
    check.insert(check.begin(), "expect");
    // The check runs before the first frame and again after each one, so limit frames give limit +
    // 1 tries: until 0.1 at 1/60 runs up to 6 frames and tries 7 times, and until 0 tries once
    // without a frame.
    for (std::int64_t i = 0; i <= limit; ++i) {
        int before = passed_;
        if (doExpect(check)) return true;
        passed_ = before;
        if (i < limit) step(1);
    }
    // error_ still has the reason of the last try, so the report says what the check saw when time
    // ran out.
    return fail("after " + w[1] + " s: " + error_);
}

// Shared by press, hold and the two releases. over is passed to pointerUp and tells the widget
// whether the pointer is still on it; for a pointer down it is unused. The widget is called
// directly, without a mouse position or touch, so nothing here tests whether something covers it.
bool ScriptRunner::pointerCommand(const Words& w, bool down, bool over) {
    if (w.size() < 2) return fail("usage: " + w[0] + " <object path>");
    SceneObject* o = engine_.findPath(w[1]);
    if (!o) return fail("no object at '" + w[1] + "'");
    Pressable* p = nullptr;
    for (auto& c : o->components())
        if ((p = dynamic_cast<Pressable*>(c.get()))) break;
    if (!p) return fail("'" + w[1] + "' has nothing to press");
    if (!o->activeInHierarchy()) return fail("'" + w[1] + "' is not active");
    if (down) p->pointerDown();
    else p->pointerUp(over);
    return true;
}

// Both halves happen with no frame between them. The object is looked up again for the release, so
// the command fails if handling the pointer down has made it inactive.
bool ScriptRunner::doPress(const Words& w) { return pointerCommand(w, true, true) && pointerCommand(w, false, true); }
bool ScriptRunner::doHold(const Words& w) { return pointerCommand(w, true, true); }
bool ScriptRunner::doRelease(const Words& w) { return pointerCommand(w, false, true); }
bool ScriptRunner::doReleaseOff(const Words& w) { return pointerCommand(w, false, false); }

bool ScriptRunner::doCall(const Words& w) {
    if (w.size() < 3) return fail("usage: call <object path> <Type.Handler> [argument]");
    MemberLookup m;
    if (!lookUpMember(engine_, w[1], w[2], true, m, error_)) return false;
    const HandlerInfo* h = m.handler;
    // Words from the fourth on form one argument, so a sentence needs no quotes. With none the
    // argument is a default FieldValue, which only handlers that take no argument get past the
    // next test with.
    FieldValue arg = w.size() > 3 ? FieldValue::parse(joinFrom(w, 3)) : FieldValue();
    if (h->arg != ArgKind::None && w.size() < 4) return fail(h->name + " needs an argument (" + argKindName(h->arg) + ")");
    FieldContext ctx;
    ctx.findObject = [this](const std::string& p) { return engine_.findPath(p); };
    ctx.assets = &engine_.assets();
    h->invoke(*m.component, arg, ctx);
    return true;
}

// tap runs one frame between setting and clearing the key: without it no frame would see the key
// down. The release is there for the next frame the script runs. Words after the action are
// joined, so a key name may have blanks.
bool ScriptRunner::doKey(const Words& w) {
    if (w.size() < 3) return fail("usage: key down|up|tap <name>");
    std::string name = joinFrom(w, 2);
    if (w[1] == "down") engine_.input().setKey(name, true);
    else if (w[1] == "up") engine_.input().setKey(name, false);
    else if (w[1] == "tap") { engine_.input().setKey(name, true); step(1); engine_.input().setKey(name, false); }
    else return fail("usage: key down|up|tap <name>");
    return true;
}

// The stick form is tried first because it alone has four words. Both axes are read and
// range-checked before either is set, so a bad y does not leave a new x behind.
bool ScriptRunner::doPad(const Words& w) {
    static constexpr const char* kUsage = "usage: pad down|up <button> or pad stick <x> <y>";
    if (w.size() == 4 && w[1] == "stick") {
        float x = 0, y = 0;
        if (!parseFloat(w[2], x) || !parseFloat(w[3], y) || std::fabs(x) > 1 || std::fabs(y) > 1)
            return fail(std::string(kUsage) + " (the stick reads -1 to 1)");
        engine_.input().setPadAxis(eng::PadAxis::LeftX, x);
        engine_.input().setPadAxis(eng::PadAxis::LeftY, y);
        return true;
    }
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) return fail(kUsage);
    static const std::pair<const char*, eng::PadButton> kButtons[] = {
        {"south", eng::PadButton::South},        {"east", eng::PadButton::East},
        {"west", eng::PadButton::West},          {"north", eng::PadButton::North},
        {"back", eng::PadButton::Back},          {"start", eng::PadButton::Start},
        {"left-shoulder", eng::PadButton::LeftShoulder}, {"right-shoulder", eng::PadButton::RightShoulder},
        {"dpad-up", eng::PadButton::DpadUp},     {"dpad-down", eng::PadButton::DpadDown},
        {"dpad-left", eng::PadButton::DpadLeft}, {"dpad-right", eng::PadButton::DpadRight}};
    for (const auto& [name, button] : kButtons) {
        if (w[2] != name) continue;
        engine_.input().setPadButton(button, w[1] == "down");
        return true;
    }
    return fail("pad: no button '" + w[2] + "'; " + kUsage);
}

bool ScriptRunner::doPointer(const Words& w) {
    float x = 0, y = 0;
    if (w.size() != 3 || !parseFloat(w[1], x) || !parseFloat(w[2], y)) return fail("usage: pointer <x> <y>");
    engine_.input().setMousePosition({x, y});
    return true;
}

bool ScriptRunner::doMouse(const Words& w) {
    int b = 0;
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up") || !parseInt(w[2], b) || b < 0 || b > 2)
        return fail("usage: mouse down|up <button 0, 1 or 2>");
    engine_.input().setMouseButton(b, w[1] == "down");
    return true;
}

// The finger number ties the down, move and up of one touch together, so two fingers are driven by
// lines with different numbers. The action word is checked last, after the numbers, and nothing is
// sent if it is unknown.
bool ScriptRunner::doTouch(const Words& w) {
    int id = 0;
    float x = 0, y = 0;
    if (w.size() != 5 || !parseInt(w[2], id) || id < 0 || !parseFloat(w[3], x) || !parseFloat(w[4], y))
        return fail("usage: touch down|move|up <finger> <x> <y>");
    if (w[1] == "down") engine_.input().touchDown(id, {x, y});
    else if (w[1] == "move") engine_.input().touchMove(id, {x, y});
    else if (w[1] == "up") engine_.input().touchUp(id, {x, y});
    else return fail("usage: touch down|move|up <finger> <x> <y>");
    return true;
}

bool ScriptRunner::doScreen(const Words& w) {
    constexpr int kMaxSide = 16384;
    int wd = 0, ht = 0;
    if (w.size() != 3 || !parseInt(w[1], wd) || !parseInt(w[2], ht) || wd < 1 || ht < 1 || wd > kMaxSide ||
        ht > kMaxSide)
        return fail("usage: screen <width> <height>, pixels from 1 to " + std::to_string(kMaxSide));
    engine_.input().setScreenSize(wd, ht);
    return true;
}

bool ScriptRunner::doPlatform(const Words& w) {
    if (w.size() != 2 || (w[1] != "desktop" && w[1] != "phone")) return fail("usage: platform desktop|phone");
    engine_.input().setPlatform(w[1] == "phone" ? Platform::Phone : Platform::Desktop);
    return true;
}

bool ScriptRunner::doTimescale(const Words& w) {
    float s = 0;
    if (w.size() != 2 || !parseFloat(w[1], s) || s < 0 || s > Time::kMaxTimeScale)
        return fail("usage: timescale <value>, a number from 0 to " + std::to_string(static_cast<int>(Time::kMaxTimeScale)));
    engine_.time().setTimeScale(s);
    return true;
}

// The forms differ in how much the value takes: field and state join all the words that are left,
// so a value may have blanks, while int and float want exactly one word. Words that fit no form,
// including a known one with too few words, end at the usage line.
bool ScriptRunner::doSet(const Words& w) {
    if (w.size() >= 5 && w[1] == "field") {
        MemberLookup m;
        if (!lookUpMember(engine_, w[2], w[3], false, m, error_)) return false;
        FieldContext ctx;
        ctx.findObject = [this](const std::string& p) { return engine_.findPath(p); };
        ctx.assets = &engine_.assets();
        if (!m.field->set(*m.component, FieldValue::parse(joinFrom(w, 4)), ctx)) return fail(w[3] + ": " + ctx.error);
        return true;
    }
    if (w.size() >= 4 && w[1] == "state") {
        const GlobalField* g = Registry::get().global(w[2]);
        if (!g) return fail("no game-state field '" + w[2] + "'");
        std::string err;
        if (!g->set(FieldValue::parse(joinFrom(w, 3)), err)) return fail(w[2] + ": " + err);
        return true;
    }
    if (w.size() == 4 && w[1] == "int") {
        int v = 0;
        if (!parseInt(w[3], v)) return fail("'" + w[3] + "' is not a whole number from " + std::to_string(INT_MIN) +
                                            " to " + std::to_string(INT_MAX));
        engine_.prefs().setInt(w[2], v);
        return true;
    }
    if (w.size() == 4 && w[1] == "float") {
        float v = 0;
        if (!parseFloat(w[3], v)) return fail("'" + w[3] + "' is not a finite number");
        engine_.prefs().setFloat(w[2], v);
        return true;
    }
    return fail("usage: set field <path> <Type.field> <value> | set state <name> <value> | set int|float <key> <value>");
}

bool ScriptRunner::doPrint(const Words& w) {
    if (w.size() >= 2 && w[1] == "log") {
        // logMark_ remembers how far the last print log got, so each one prints just the lines
        // added since. It does not affect expect log, which searches the whole capture.
        auto entries = Log::get().captured();
        for (size_t i = logMark_; i < entries.size(); ++i)
            out_ << "log: [" << logLevelName(entries[i].level) << "] " << entries[i].text << "\n";
        logMark_ = entries.size();
        return true;
    }
    if (w.size() >= 2 && w[1] == "scene") {
        out_ << "scene: " << engine_.activeScene().name() << " (build index " << engine_.activeScene().buildIndex() << ")\n";
        // Walks the tree depth first with a stack of its own instead of recursion. Roots and
        // children are pushed in reverse, as the last one pushed is popped first, so a parent
        // comes out before its children and siblings keep their order.
        std::vector<std::pair<const SceneObject*, int>> stack;
        for (auto it = engine_.activeScene().roots().rbegin(); it != engine_.activeScene().roots().rend(); ++it)
            stack.emplace_back(it->get(), 0);
        while (!stack.empty()) {
            auto [o, depth] = stack.back();
            stack.pop_back();
            out_ << std::string(static_cast<size_t>(depth) * 2 + 2, ' ') << o->name() << (o->activeSelf() ? "" : " (inactive)");
            for (auto& c : o->components()) out_ << " [" << c->typeName() << "]";
            out_ << "\n";
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.emplace_back(it->get(), depth + 1);
        }
        return true;
    }
    if (w.size() == 4 && w[1] == "field") {
        MemberLookup m;
        if (!lookUpMember(engine_, w[2], w[3], false, m, error_)) return false;
        out_ << w[2] << " " << w[3] << " = " << m.field->get(*m.component).toString() << "\n";
        return true;
    }
    if (w.size() == 3 && w[1] == "transform") {
        SceneObject* o = engine_.findPath(w[2]);
        if (!o) return fail("no object at '" + w[2] + "'");
        const Transform& t = o->transform();
        out_ << w[2] << ": position " << vecText(t.position()) << ", rotation " << vecText(t.eulerAngles())
             << ", scale " << vecText(t.localScale());
        if (auto* body = o->get<RigidBody>())
            out_ << ", velocity " << vecText(body->velocity()) << ", angular velocity " << vecText(body->angularVelocity());
        out_ << "\n";
        return true;
    }
    if (w.size() == 3 && (w[1] == "int" || w[1] == "float")) {
        if (w[1] == "int") out_ << "\"" << w[2] << "\" = " << engine_.prefs().getInt(w[2]) << "\n";
        else out_ << "\"" << w[2] << "\" = " << engine_.prefs().getFloat(w[2]) << "\n";
        return true;
    }
    if (w.size() == 2 && w[1] == "keys") {
        for (const StoredKey& k : engine_.prefs().storedKeys()) {
            out_ << "key \"" << k.key << "\" = ";
            // Nine digits are enough to tell any two floats apart, so a stored value can be read
            // back exactly. The stream is shared with all other output, so the default of 6 digits
            // is put back.
            if (k.isFloat) out_ << std::setprecision(9) << k.f << std::setprecision(6) << " (float)\n";
            else out_ << k.i << "\n";
        }
        return true;
    }
    if (w.size() == 2 && w[1] == "state") {
        for (auto* g : Registry::get().globals()) out_ << g->name << " = " << g->get().toString() << "\n";
        return true;
    }
    return fail("usage: print log | print scene | print state | print keys | print field <path> <Type.field> | "
                "print transform <path> | print int|float <key>");
}

bool ScriptRunner::doHash(const Words& w) {
    if (w.size() != 1) return fail("usage: hash");
    out_ << "hash: " << digestState(engine_).describe() << "\n";
    return true;
}

// ---- checks ------------------------------------------------------------------------------------

bool ScriptRunner::doExpect(const Words& w) {
    if (w.size() < 2) return fail("usage: expect <what> ...");
    for (const Command& c : checks()) {
        if (w[1] != c.name) continue;
        if (!(this->*c.run)(w)) return false;
        // Reached only once the check held, so a failed one leaves the count alone. Checks get the
        // whole line, which puts their first argument at w[2], one further on than in a command.
        ++passed_;
        return true;
    }
    // Checks of the subsystems: "expect ads shown C rewardedVideo 1" runs the "ads" command's check.
    if (ScriptCommands::get().find(w[1])) return runSubsystem(w[1], Words(w.begin() + 2, w.end()), true);
    return fail("unknown check '" + w[1] + "'");
}

bool ScriptRunner::checkScene(const Words& w) {
    if (w.size() != 3) return fail("usage: expect scene <name>");
    if (engine_.activeScene().name() != w[2])
        return fail("active scene is '" + engine_.activeScene().name() + "', expected '" + w[2] + "'");
    return true;
}

bool ScriptRunner::checkActive(const Words& w) {
    if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) return fail("usage: expect active <path> true|false");
    SceneObject* o = engine_.findPath(w[2]);
    if (!o) return fail("no object at '" + w[2] + "'");
    // Asks for the state in the hierarchy, so an object that is itself switched on counts as
    // inactive under an inactive parent.
    if (o->activeInHierarchy() != (w[3] == "true"))
        return fail("'" + w[2] + "' is " + (o->activeInHierarchy() ? "active" : "inactive"));
    return true;
}

bool ScriptRunner::checkExists(const Words& w) {
    if (w.size() != 3 && !(w.size() == 4 && (w[3] == "true" || w[3] == "false")))
        return fail("usage: expect exists <path> [true|false]");
    // A null result is an answer here and not an error, unlike in the other checks. Without a
    // fourth word the object is expected to exist.
    SceneObject* o = engine_.findPath(w[2]);
    bool want = w.size() == 3 || w[3] == "true";
    if ((o != nullptr) != want) return fail("'" + w[2] + "' " + (o ? "exists" : "does not exist"));
    return true;
}

bool ScriptRunner::checkText(const Words& w) {
    if (w.size() < 4) return fail("usage: expect text <path> <text>");
    SceneObject* o = engine_.findPath(w[2]);
    if (!o) return fail("no object at '" + w[2] + "'");
    for (auto& c : o->components()) {
        // The first component that shows text decides; others on the same object are not looked
        // at. The text has to match in full, and joinFrom lets it be written without quotes when
        // its blanks are single.
        if (auto* t = dynamic_cast<TextSource*>(c.get())) {
            std::string want = joinFrom(w, 3);
            if (t->shownText() != want) return fail("'" + w[2] + "' shows \"" + t->shownText() + "\", expected \"" + want + "\"");
            return true;
        }
    }
    return fail("'" + w[2] + "' has no text");
}

bool ScriptRunner::checkInteractable(const Words& w) {
    if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) return fail("usage: expect interactable <path> true|false");
    SceneObject* o = engine_.findPath(w[2]);
    if (!o) return fail("no object at '" + w[2] + "'");
    // Unlike press, this does not ask whether the object is active, so a true here does not mean
    // that press will go through.
    for (auto& c : o->components()) {
        if (auto* p = dynamic_cast<Pressable*>(c.get())) {
            if (p->interactable() != (w[3] == "true"))
                return fail("'" + w[2] + "' is " + (p->interactable() ? "" : "not ") + "interactable");
            return true;
        }
    }
    return fail("'" + w[2] + "' has no pressable widget");
}

bool ScriptRunner::checkField(const Words& w) {
    float tol = 0;
    // With five words there is no tolerance and numbers must be equal. A sixth word is always the
    // tolerance, so a value with blanks in it must be quoted here, unlike in set field, which
    // joins the words.
    if (w.size() < 5 || w.size() > 6 || !parseTolerance(w, 5, 0, tol))
        return fail("usage: expect field <path> <Type.field> <value> [tolerance]");
    MemberLookup m;
    if (!lookUpMember(engine_, w[2], w[3], false, m, error_)) return false;
    FieldValue got = m.field->get(*m.component);
    FieldValue want = FieldValue::parse(w[4]);
    if (!valuesMatch(got, want, tol)) return fail(w[3] + " is " + got.toString() + ", expected " + want.toString());
    return true;
}

bool ScriptRunner::checkState(const Words& w) {
    float tol = 0;
    if (w.size() < 4 || w.size() > 5 || !parseTolerance(w, 4, 0, tol))
        return fail("usage: expect state <name> <value> [tolerance]");
    const GlobalField* g = Registry::get().global(w[2]);
    if (!g) return fail("no game-state field '" + w[2] + "'");
    FieldValue got = g->get();
    FieldValue want = FieldValue::parse(w[3]);
    if (!valuesMatch(got, want, tol)) return fail(w[2] + " is " + got.toString() + ", expected " + want.toString());
    return true;
}

bool ScriptRunner::checkInt(const Words& w) {
    int want = 0;
    if (w.size() != 4) return fail("usage: expect int <key> <value>");
    if (!parseInt(w[3], want)) return fail("'" + w[3] + "' is not a whole number");
    int got = engine_.prefs().getInt(w[2]);
    if (got != want) return fail("key \"" + w[2] + "\" is " + std::to_string(got) + ", expected " + w[3]);
    return true;
}

bool ScriptRunner::checkFloat(const Words& w) {
    float want = 0, tol = 0;
    if (w.size() < 4 || w.size() > 5 || !parseTolerance(w, 4, 0, tol))
        return fail("usage: expect float <key> <value> [tolerance]");
    if (!parseFloat(w[3], want)) return fail("'" + w[3] + "' is not a finite number");
    float got = engine_.prefs().getFloat(w[2]);
    // Written as not within tolerance, so that a NaN, for which the comparison is false, fails the
    // check instead of passing. The position, rotation, velocity and time scale checks do the
    // same.
    if (!(std::fabs(got - want) <= tol)) return fail("key \"" + w[2] + "\" is " + std::to_string(got) + ", expected " + w[3]);
    return true;
}

// expect log "<line>" [count] and expect logcontains "<text>" [count]: with no count, at least once.
bool ScriptRunner::checkLog(const Words& w) {
    const std::string& what = w[1];
    if (w.size() < 3 || w.size() > 4) return fail("usage: expect " + what + " \"<text>\" [count]");
    // -1 stands for no count given; a script cannot write it, since counts below 0 are refused on
    // the next line.
    int want = -1;
    if (w.size() == 4 && (!parseInt(w[3], want) || want < 0)) return fail("the count must be a whole number from 0 up");
    int got = 0;
    // Counts over the whole capture, each match adding 1. With the count 0 the check says that a
    // line was not logged: expect log "done" 0 fails as soon as one such line exists.
    for (auto& e : Log::get().captured()) got += what == "log" ? e.text == w[2] : e.text.find(w[2]) != std::string::npos;
    if (want < 0 ? got == 0 : got != want)
        return fail("log has " + std::to_string(got) + " line(s) " + (what == "log" ? "equal to" : "containing") + " \"" +
                    w[2] + "\", expected " + (want < 0 ? "at least 1" : std::to_string(want)));
    return true;
}

bool ScriptRunner::checkPosition(const Words& w) {
    Vec3 want{0};
    float tol = 0;
    if (w.size() < 6 || w.size() > 7 || !parseVec3(w, 3, want) || !parseTolerance(w, 6, 0.001f, tol))
        return fail("usage: expect position <path> <x> <y> <z> [tolerance]");
    SceneObject* o = engine_.findPath(w[2]);
    if (!o) return fail("no object at '" + w[2] + "'");
    const Vec3 got = o->transform().position();
    // The tolerance bounds the distance, not each axis: an error of 0.0008 in both x and y is
    // about 0.00113 away and fails at 0.001.
    if (!(glm::length(got - want) <= tol))
        return fail("'" + w[2] + "' is at " + vecText(got) + ", expected " + vecText(want));
    return true;
}

// Compared as turns, not as angle triples: (0, 360, 0) and (0, 0, 0) are the same rotation.
bool ScriptRunner::checkRotation(const Words& w) {
    Vec3 want{0};
    float tol = 0;
    if (w.size() < 6 || w.size() > 7 || !parseVec3(w, 3, want) || !parseTolerance(w, 6, 0.1f, tol))
        return fail("usage: expect rotation <path> <x> <y> <z> [tolerance in degrees]");
    SceneObject* o = engine_.findPath(w[2]);
    if (!o) return fail("no object at '" + w[2] + "'");
    const Quat got = o->transform().rotation();
    // One angle for the whole turn is held against the tolerance. The message converts the
    // rotation back to Euler angles, so the numbers it shows may look unlike the wanted ones even
    // when the turns are close.
    if (!(angleBetween(got, fromEuler(want)) <= tol))
        return fail("'" + w[2] + "' is turned " + vecText(toEuler(got)) + ", expected " + vecText(want));
    return true;
}

bool ScriptRunner::checkVelocity(const Words& w) {
    Vec3 want{0};
    float tol = 0;
    if (w.size() < 6 || w.size() > 7 || !parseVec3(w, 3, want) || !parseTolerance(w, 6, 0.001f, tol))
        return fail("usage: expect velocity <path> <x> <y> <z> [tolerance]");
    SceneObject* o = engine_.findPath(w[2]);
    if (!o) return fail("no object at '" + w[2] + "'");
    auto* body = o->get<RigidBody>();
    // An object without a RigidBody fails instead of counting as at rest, so expecting 0 0 0
    // cannot pass by mistake.
    if (!body) return fail("'" + w[2] + "' has no RigidBody");
    const Vec3 got = body->velocity();
    if (!(glm::length(got - want) <= tol))
        return fail("'" + w[2] + "' moves at " + vecText(got) + " m/s, expected " + vecText(want));
    return true;
}

bool ScriptRunner::checkTimescale(const Words& w) {
    float want = 0, tol = 0;
    if (w.size() < 3 || w.size() > 4 || !parseFloat(w[2], want) || !parseTolerance(w, 3, 0, tol))
        return fail("usage: expect timescale <value> [tolerance]");
    const float got = engine_.time().timeScale();
    if (!(std::fabs(got - want) <= tol))
        return fail("time scale is " + std::to_string(got) + ", expected " + w[2]);
    return true;
}

// A behaviour's own switch; for other components (colliders, renderers) their registered
// "enabled" field when they have one.
bool ScriptRunner::checkEnabled(const Words& w) {
    if (w.size() != 5 || (w[4] != "true" && w[4] != "false")) return fail("usage: expect enabled <path> <Type> true|false");
    SceneObject* o = engine_.findPath(w[2]);
    if (!o) return fail("no object at '" + w[2] + "'");
    Component* c = o->getComponent(w[3]);
    if (!c) return fail("'" + w[2] + "' has no " + w[3]);
    bool got = false;
    // Behaviours are asked directly, and whether the object is active plays no part. For other
    // components the type may be null or lack the field, and then the check fails whatever was
    // expected.
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        got = b->enabled();
    } else if (const FieldInfo* f = c->type() ? c->type()->field("enabled") : nullptr) {
        got = f->get(*c).number() != 0;
    } else {
        return fail(w[3] + " cannot be switched on or off");
    }
    if (got != (w[4] == "true")) return fail(w[3] + " on '" + w[2] + "' is " + (got ? "enabled" : "disabled"));
    return true;
}

// The clip an Animation plays now, or the one an Animator loops while it runs.
bool ScriptRunner::checkClip(const Words& w) {
    if (w.size() != 4) return fail("usage: expect clip <path> <name>|none");
    SceneObject* o = engine_.findPath(w[2]);
    if (!o) return fail("no object at '" + w[2] + "'");
    std::string got;
    // An Animation is preferred when the object has both. A clip counts only while its component
    // is active and enabled; otherwise the name is none, so none also covers a clip set on a
    // component that is switched off.
    if (auto* a = o->get<Animation>()) {
        got = a->current() && a->isActiveAndEnabled() ? a->current()->name : "none";
    } else if (auto* a2 = o->get<Animator>()) {
        got = a2->clip && a2->isActiveAndEnabled() ? a2->clip->name : "none";
    } else {
        return fail("'" + w[2] + "' has no Animation or Animator");
    }
    if (got != w[3]) return fail("'" + w[2] + "' plays " + (got == "none" ? "nothing" : "\"" + got + "\"") + ", expected " + w[3]);
    return true;
}

}  // namespace app
