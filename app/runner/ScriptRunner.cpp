#include "app/runner/ScriptRunner.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/ScriptCommands.h"
#include "engine/core/WholeFile.h"
#include "engine/core/WidgetHooks.h"

namespace app {

using namespace eng;

std::vector<std::string> splitWords(const std::string& line) {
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
        if (c == '"') { quoted = true; any = true; continue; }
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

namespace {

bool parseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty();
}

bool parseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || s.empty()) return false;
    out = static_cast<int>(v);
    return true;
}

// "Type.field" → ("Type", "field")
bool splitMember(const std::string& s, std::string& type, std::string& member) {
    auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    type = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

std::string joinFrom(const std::vector<std::string>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); ++i) {
        if (i > from) s += ' ';
        s += w[i];
    }
    return s;
}

bool valuesMatch(const FieldValue& got, const FieldValue& want, double tol) {
    if (got.isNumber() && want.isNumber()) return std::fabs(got.number() - want.number()) <= tol;
    if (got.isBool() && want.isBool()) return got == want;
    if (got.isList() && want.isList()) {
        if (got.list().size() != want.list().size()) return false;
        for (size_t i = 0; i < got.list().size(); ++i)
            if (!valuesMatch(got.list()[i], want.list()[i], tol)) return false;
        return true;
    }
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

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out, RunnerOptions options)
    : engine_(engine), out_(out), options_(options) {
    Log::get().startCapture();
}

bool ScriptRunner::fail(const std::string& why) {
    error_ = why;
    return false;
}

bool ScriptRunner::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (engine_.quitRequested()) break;
        engine_.frame(options_.frameTime);
        ++frames_;
    }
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

bool ScriptRunner::pointerCommand(const std::vector<std::string>& w, bool down, bool over) {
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

bool ScriptRunner::runLine(const std::string& line) {
    std::vector<std::string> w = splitWords(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    error_.clear();

    if (cmd == "load") {
        if (w.size() != 2) return fail("usage: load <scene name|build index>");
        int idx = 0;
        bool ok = parseInt(w[1], idx) ? engine_.loadSceneNow(idx) : engine_.loadSceneNow(w[1]);
        return ok ? true : fail("scene '" + w[1] + "' could not be loaded");
    }
    if (cmd == "frames") {
        int n = 0;
        if (w.size() != 2 || !parseInt(w[1], n) || n < 0) return fail("usage: frames <count>");
        return step(n);
    }
    if (cmd == "seconds") {
        float s = 0;
        if (w.size() != 2 || !parseFloat(w[1], s) || s < 0) return fail("usage: seconds <real seconds>");
        return step(static_cast<int>(std::lround(s / options_.frameTime)));
    }
    if (cmd == "until") {
        // until <seconds> <expect words...>: frames until the check holds, failing after the time.
        float s = 0;
        if (w.size() < 3 || !parseFloat(w[1], s)) return fail("usage: until <max seconds> <check ...>");
        std::vector<std::string> check(w.begin() + 2, w.end());
        check.insert(check.begin(), "expect");
        int limit = static_cast<int>(std::lround(s / options_.frameTime));
        for (int i = 0; i <= limit; ++i) {
            int before = passed_;
            if (doExpect(check)) return true;
            passed_ = before;
            if (i < limit) step(1);
        }
        return fail("after " + w[1] + " s: " + error_);
    }
    if (cmd == "press") {
        if (!pointerCommand(w, true, true)) return false;
        return pointerCommand(w, false, true);
    }
    if (cmd == "hold") return pointerCommand(w, true, true);
    if (cmd == "release") return pointerCommand(w, false, true);
    if (cmd == "release-off") return pointerCommand(w, false, false);
    if (cmd == "call") {
        if (w.size() < 3) return fail("usage: call <object path> <Type.Handler> [argument]");
        MemberLookup m;
        if (!lookUpMember(engine_, w[1], w[2], true, m, error_)) return false;
        Component* c = m.component;
        const HandlerInfo* h = m.handler;
        const std::string& handler = h->name;
        FieldValue arg = w.size() > 3 ? FieldValue::parse(joinFrom(w, 3)) : FieldValue();
        if (h->arg != ArgKind::None && w.size() < 4) return fail(handler + " needs an argument (" + argKindName(h->arg) + ")");
        FieldContext ctx;
        ctx.findObject = [this](const std::string& p) { return engine_.findPath(p); };
        ctx.assets = &engine_.assets();
        h->invoke(*c, arg, ctx);
        return true;
    }
    if (cmd == "key") {
        if (w.size() < 3) return fail("usage: key down|up|tap <name>");
        std::string name = joinFrom(w, 2);
        if (w[1] == "down") engine_.input().setKey(name, true);
        else if (w[1] == "up") engine_.input().setKey(name, false);
        else if (w[1] == "tap") { engine_.input().setKey(name, true); step(1); engine_.input().setKey(name, false); }
        else return fail("usage: key down|up|tap <name>");
        return true;
    }
    if (cmd == "pointer" || cmd == "mouse") {
        float x = 0, y = 0;
        int b = 0;
        if (w.size() == 3 && parseFloat(w[1], x) && parseFloat(w[2], y)) {
            engine_.input().setMousePosition({x, y});
            return true;
        }
        if (w.size() == 3 && (w[1] == "down" || w[1] == "up") && parseInt(w[2], b)) {
            engine_.input().setMouseButton(b, w[1] == "down");
            return true;
        }
        return fail("usage: pointer <x> <y> | mouse down|up <button>");
    }
    if (cmd == "touch") {
        int id = 0;
        float x = 0, y = 0;
        if (w.size() != 5 || !parseInt(w[2], id) || !parseFloat(w[3], x) || !parseFloat(w[4], y))
            return fail("usage: touch down|move|up <finger> <x> <y>");
        if (w[1] == "down") engine_.input().touchDown(id, {x, y});
        else if (w[1] == "move") engine_.input().touchMove(id, {x, y});
        else if (w[1] == "up") engine_.input().touchUp(id, {x, y});
        else return fail("usage: touch down|move|up <finger> <x> <y>");
        return true;
    }
    if (cmd == "screen") {
        int wd = 0, ht = 0;
        if (w.size() != 3 || !parseInt(w[1], wd) || !parseInt(w[2], ht)) return fail("usage: screen <width> <height>");
        engine_.input().setScreenSize(wd, ht);
        return true;
    }
    if (cmd == "platform") {
        if (w.size() != 2 || (w[1] != "desktop" && w[1] != "phone")) return fail("usage: platform desktop|phone");
        engine_.input().setPlatform(w[1] == "phone" ? Platform::Phone : Platform::Desktop);
        return true;
    }
    if (cmd == "timescale") {
        float s = 0;
        if (w.size() != 2 || !parseFloat(w[1], s)) return fail("usage: timescale <value>");
        engine_.time().setTimeScale(s);
        return true;
    }
    if (cmd == "set") return doSet(w);
    if (cmd == "expect") return doExpect(w);
    if (cmd == "print") return doPrint(w);

    if (const ScriptCommands::Entry* ext = ScriptCommands::get().find(cmd)) {
        std::vector<std::string> args(w.begin() + 1, w.end());
        std::vector<std::string> output;
        bool ok = ext->run(engine_, args, error_, output);
        for (auto& l : output) out_ << l << "\n";
        if (ok && cmd.rfind("expect", 0) == 0) ++passed_;
        if (!ok && error_.empty()) error_ = "usage: " + ext->usage;
        return ok;
    }
    return fail("unknown command '" + cmd + "'");
}

bool ScriptRunner::doSet(const std::vector<std::string>& w) {
    if (w.size() >= 5 && w[1] == "field") {
        MemberLookup m;
        if (!lookUpMember(engine_, w[2], w[3], false, m, error_)) return false;
        Component* c = m.component;
        const FieldInfo* f = m.field;
        FieldContext ctx;
        ctx.findObject = [this](const std::string& p) { return engine_.findPath(p); };
        ctx.assets = &engine_.assets();
        if (!f->set(*c, FieldValue::parse(joinFrom(w, 4)), ctx)) return fail(w[3] + ": " + ctx.error);
        return true;
    }
    if (w.size() >= 4 && w[1] == "state") {
        const GlobalField* g = Registry::get().global(w[2]);
        if (!g) return fail("no game-state field '" + w[2] + "'");
        std::string err;
        if (!g->set(FieldValue::parse(joinFrom(w, 3)), err)) return fail(w[2] + ": " + err);
        return true;
    }
    if (w.size() == 4 && (w[1] == "int" || w[1] == "float")) {
        if (w[1] == "int") {
            int v = 0;
            if (!parseInt(w[3], v)) return fail("expected a whole number");
            engine_.prefs().setInt(w[2], v);
        } else {
            float v = 0;
            if (!parseFloat(w[3], v)) return fail("expected a number");
            engine_.prefs().setFloat(w[2], v);
        }
        return true;
    }
    return fail("usage: set field <path> <Type.field> <value> | set state <name> <value> | set int|float <key> <value>");
}

bool ScriptRunner::doExpect(const std::vector<std::string>& w) {
    if (w.size() < 2) return fail("usage: expect <what> ...");
    const std::string& what = w[1];
    auto pass = [this] { ++passed_; return true; };

    if (what == "scene") {
        if (w.size() != 3) return fail("usage: expect scene <name>");
        if (engine_.activeScene().name() != w[2]) return fail("active scene is '" + engine_.activeScene().name() + "', expected '" + w[2] + "'");
        return pass();
    }
    if (what == "active" || what == "exists") {
        if (w.size() != 4 && !(what == "exists" && w.size() == 3)) return fail("usage: expect active <path> true|false");
        SceneObject* o = engine_.findPath(w[2]);
        if (what == "exists") {
            bool want = w.size() == 3 || w[3] == "true";
            if ((o != nullptr) != want) return fail("'" + w[2] + "' " + (o ? "exists" : "does not exist"));
            return pass();
        }
        if (!o) return fail("no object at '" + w[2] + "'");
        bool want = w[3] == "true";
        if (o->activeInHierarchy() != want)
            return fail("'" + w[2] + "' is " + (o->activeInHierarchy() ? "active" : "inactive"));
        return pass();
    }
    if (what == "text" || what == "interactable") {
        if (w.size() < 4) return fail("usage: expect " + what + " <path> <value>");
        SceneObject* o = engine_.findPath(w[2]);
        if (!o) return fail("no object at '" + w[2] + "'");
        for (auto& c : o->components()) {
            if (what == "text") {
                if (auto* t = dynamic_cast<TextSource*>(c.get())) {
                    std::string want = joinFrom(w, 3);
                    if (t->shownText() != want) return fail("'" + w[2] + "' shows \"" + t->shownText() + "\", expected \"" + want + "\"");
                    return pass();
                }
            } else if (auto* p = dynamic_cast<Pressable*>(c.get())) {
                bool want = w[3] == "true";
                if (p->interactable() != want) return fail("'" + w[2] + "' is " + (p->interactable() ? "" : "not ") + "interactable");
                return pass();
            }
        }
        return fail("'" + w[2] + "' has no " + (what == "text" ? "text" : "pressable widget"));
    }
    if (what == "field") {
        if (w.size() < 5) return fail("usage: expect field <path> <Type.field> <value> [tolerance]");
        MemberLookup m;
        if (!lookUpMember(engine_, w[2], w[3], false, m, error_)) return false;
        Component* c = m.component;
        const FieldInfo* f = m.field;
        float tol = 0;
        if (w.size() >= 6) parseFloat(w[5], tol);
        FieldValue got = f->get(*c);
        FieldValue want = FieldValue::parse(w[4]);
        if (!valuesMatch(got, want, tol)) return fail(w[3] + " is " + got.toString() + ", expected " + want.toString());
        return pass();
    }
    if (what == "state") {
        if (w.size() < 4) return fail("usage: expect state <name> <value> [tolerance]");
        const GlobalField* g = Registry::get().global(w[2]);
        if (!g) return fail("no game-state field '" + w[2] + "'");
        float tol = 0;
        if (w.size() >= 5) parseFloat(w[4], tol);
        FieldValue got = g->get();
        FieldValue want = FieldValue::parse(w[3]);
        if (!valuesMatch(got, want, tol)) return fail(w[2] + " is " + got.toString() + ", expected " + want.toString());
        return pass();
    }
    if (what == "int" || what == "float") {
        if (w.size() < 4) return fail("usage: expect int|float <key> <value> [tolerance]");
        if (what == "int") {
            int want = 0;
            if (!parseInt(w[3], want)) return fail("expected a whole number");
            int got = engine_.prefs().getInt(w[2]);
            if (got != want) return fail("key \"" + w[2] + "\" is " + std::to_string(got) + ", expected " + w[3]);
        } else {
            float want = 0, tol = 0;
            if (!parseFloat(w[3], want)) return fail("expected a number");
            if (w.size() >= 5) parseFloat(w[4], tol);
            float got = engine_.prefs().getFloat(w[2]);
            if (std::fabs(got - want) > tol) return fail("key \"" + w[2] + "\" is " + std::to_string(got) + ", expected " + w[3]);
        }
        return pass();
    }
    if (what == "log" || what == "logcontains") {
        // expect log "<line>" [count]: with no count, at least once.
        if (w.size() < 3 || w.size() > 4) return fail("usage: expect " + what + " \"<text>\" [count]");
        int want = -1;
        if (w.size() == 4 && !parseInt(w[3], want)) return fail("the count must be a whole number");
        int got = 0;
        for (auto& e : Log::get().captured())
            got += what == "log" ? e.text == w[2] : e.text.find(w[2]) != std::string::npos;
        if (want < 0 ? got == 0 : got != want)
            return fail("log has " + std::to_string(got) + " line(s) " + (what == "log" ? "equal to" : "containing") +
                        " \"" + w[2] + "\", expected " + (want < 0 ? "at least 1" : std::to_string(want)));
        return pass();
    }
    // Checks of the subsystems: "expect ads shown C rewardedVideo 1" runs the "ads" command's check.
    if (const ScriptCommands::Entry* ext = ScriptCommands::get().find(what)) {
        std::vector<std::string> args(w.begin() + 2, w.end());
        std::vector<std::string> output;
        bool ok = ext->run(engine_, args, error_, output);
        for (auto& l : output) out_ << l << "\n";
        if (!ok) return error_.empty() ? fail("usage: " + ext->usage) : false;
        return pass();
    }
    return fail("unknown check '" + what + "'");
}

bool ScriptRunner::doPrint(const std::vector<std::string>& w) {
    if (w.size() >= 2 && w[1] == "log") {
        auto entries = Log::get().captured();
        for (size_t i = logMark_; i < entries.size(); ++i)
            out_ << "log: [" << logLevelName(entries[i].level) << "] " << entries[i].text << "\n";
        logMark_ = entries.size();
        return true;
    }
    if (w.size() >= 2 && w[1] == "scene") {
        out_ << "scene: " << engine_.activeScene().name() << " (build index " << engine_.activeScene().buildIndex() << ")\n";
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
    if (w.size() == 3 && (w[1] == "int" || w[1] == "float")) {
        if (w[1] == "int") out_ << "\"" << w[2] << "\" = " << engine_.prefs().getInt(w[2]) << "\n";
        else out_ << "\"" << w[2] << "\" = " << engine_.prefs().getFloat(w[2]) << "\n";
        return true;
    }
    if (w.size() == 2 && w[1] == "state") {
        for (auto* g : Registry::get().globals()) out_ << g->name << " = " << g->get().toString() << "\n";
        return true;
    }
    return fail("usage: print log | print scene | print state | print field <path> <Type.field> | print int|float <key>");
}

}  // namespace app
