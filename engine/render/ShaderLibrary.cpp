/*
 * Turns shader files or source texts into Shader objects and keeps them by name. Whether it starts
 * at find(), loadFile() or fromSource(), a text goes through make(), which has expand() paste in
 * the includes, sorts the lines into stages and lets applyPragma() take out render state and
 * defaults. The two finished stages get a fixed prelude each. find() answers a failure with the
 * shared error shader and remembers it, while loadFile() and fromSource() return null with a
 * message.
 */
#include "engine/render/ShaderLibrary.h"

#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "engine/render/PropertyName.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// GLSL ES accepts #version only at the very start of a text, so the preludes carry it and expand()
// blanks any such line in the files. The define lets shared code tell which stage it is compiled
// for.
const char* kVertexPrelude =
    "#version 300 es\n#define SEA_VERTEX 1\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\nprecision highp samplerCube;\n";
const char* kFragmentPrelude =
    "#version 300 es\n#define SEA_FRAGMENT 1\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\nprecision highp samplerCube;\n";

// Needs nothing but the position and the matrix, so it can stand in for any shader whatever the
// material sets.
const char* kErrorVertex =
    "in vec3 a_position;\nuniform mat4 eng_MVP;\n"
    "void main() { gl_Position = eng_MVP * vec4(a_position, 1.0); }\n";
const char* kErrorFragment =
    "out vec4 o_colour;\nvoid main() { o_colour = vec4(1.0, 0.0, 1.0, 1.0); }\n";

// Spaces, tabs and carriage returns go from both ends, so directives are recognised when indented
// and in files with CRLF line ends. A blank line gives an empty string.
std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Reads the pragmas that set render state and defaults; false with error for a bad one.
bool applyPragma(const std::vector<std::string>& w, ShaderState& st, std::vector<ShaderDefault>& defaults,
                 std::string& error) {
    const std::string& what = w[1];
    const std::string arg = w.size() > 2 ? w[2] : "";
    auto bad = [&] {
        error = "bad '#pragma " + what + (arg.empty() ? "" : " " + arg) + "'";
        return false;
    };
    if (what == "queue") {
        if (arg == "background") st.queue = kQueueBackground;
        else if (arg == "opaque") st.queue = kQueueOpaque;
        else if (arg == "transparent") st.queue = kQueueTransparent;
        else if (arg == "overlay") st.queue = kQueueOverlay;
        else {
            // A number must fill the whole word: "2450" is taken, while "2000x" stops after 4 of 5
            // characters and fails. An empty word makes stoi throw, which ends as the same error.
            try {
                size_t used = 0;
                st.queue = std::stoi(arg, &used);
                if (used != arg.size() || st.queue < 0 || st.queue > 5000) return bad();
            } catch (...) {
                return bad();
            }
        }
    } else if (what == "blend") {
        if (arg == "off") st.blend = BlendMode::Off;
        else if (arg == "alpha") st.blend = BlendMode::Alpha;
        else if (arg == "add") st.blend = BlendMode::Additive;
        else if (arg == "premultiplied") st.blend = BlendMode::Premultiplied;
        else if (arg == "multiply") st.blend = BlendMode::Multiply;
        else return bad();
    } else if (what == "cull") {
        if (arg == "back") st.cull = CullMode::Back;
        else if (arg == "front") st.cull = CullMode::Front;
        else if (arg == "off") st.cull = CullMode::Off;
        else return bad();
    } else if (what == "zwrite") {
        if (arg == "on") st.depthWrite = true;
        else if (arg == "off") st.depthWrite = false;
        else return bad();
    } else if (what == "ztest") {
        static const std::pair<const char*, DepthTest> tests[] = {
            {"lequal", DepthTest::LessEqual}, {"less", DepthTest::Less}, {"equal", DepthTest::Equal},
            {"gequal", DepthTest::GreaterEqual}, {"greater", DepthTest::Greater},
            {"notequal", DepthTest::NotEqual}, {"always", DepthTest::Always}};
        bool found = false;
        for (auto& [n, t] : tests)
            if (arg == n) { st.depthTest = t; found = true; }
        if (!found) return bad();
    } else if (what == "default") {
        if (w.size() < 4) return bad();
        ShaderDefault d;
        d.id = PropertyName::id(w[2]);
        const std::string& v = w[3];
        if (v == "white" || v == "black" || v == "grey" || v == "normal") {
            d.isTexture = true;
            d.texture = v == "white" ? DefaultTexture::White
                      : v == "black" ? DefaultTexture::Black
                      : v == "grey"  ? DefaultTexture::Grey
                                     : DefaultTexture::Normal;
        } else {
            if (w.size() > 7) return bad();
            for (size_t i = 3; i < w.size(); ++i) {
                try {
                    size_t used = 0;
                    d.value[static_cast<int>(i - 3)] = std::stof(w[i], &used);
                    if (used != w[i].size()) return bad();
                } catch (...) {
                    return bad();
                }
            }
        }
        defaults.push_back(d);
    } else {
        return true;  // other pragmas go to the GLSL compiler untouched
    }
    return true;
}

}  // namespace

struct ShaderLibrary::Parsed {
    std::string common, vertex, fragment;
    ShaderState state;
    std::vector<ShaderDefault> defaults;
};

ShaderLibrary::ShaderLibrary(Resolver resolve) : resolve_(std::move(resolve)) {
    error_ = std::make_shared<Shader>("Hidden/Error", std::string(kVertexPrelude) + kErrorVertex,
                                      std::string(kFragmentPrelude) + kErrorFragment, ShaderState{},
                                      std::vector<ShaderDefault>{}, true);
}

// Success shows in fullPath, not in the text: it is empty after a failed read, while an empty file
// gives an empty text with its path set. Callers test the path for that reason.
std::string ShaderLibrary::readRelative(const std::string& relative, std::string& fullPath) const {
    // A library without a folder knows only the shaders handed to it.
    fullPath = resolve_ ? resolve_("shaders/" + relative) : std::string();
    std::string text;
    if (!WholeFile::read(fullPath, text)) fullPath.clear();
    return text;
}

// Copies the text to out line by line, pasting each include in place by calling itself. out and
// seen are shared by the whole recursion; dir is the folder of the text at hand, relative to the
// shader folder. On failure out holds a partial text, which make() drops.
bool ShaderLibrary::expand(const std::string& text, const std::string& dir, std::string& out,
                           std::set<std::string>& seen, int depth, std::string& error) {
    if (depth > 16) {
        error = "includes nest too deeply";
        return false;
    }
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string t = trim(line);
        if (t.rfind("#include", 0) == 0) {
            const auto q1 = t.find('"'), q2 = t.rfind('"');
            // Equal positions mean a single quote mark, so that fails as well as a line with none,
            // such as one in angle brackets.
            if (q1 == std::string::npos || q2 <= q1) {
                error = "bad include line '" + t + "'";
                return false;
            }
            const std::string file = t.substr(q1 + 1, q2 - q1 - 1);
            // An include names a file beside the including one or from the shader folder's top,
            // and never one outside the shader folder.
            auto inside = [](const fs::path& p) {
                // Normalising a relative path leaves any '..' it can't resolve at the front, so
                // looking at the first part is enough: "lib/../x" becomes "x" and passes,
                // "lib/../../x" becomes "../x" and fails.
                const fs::path n = p.lexically_normal();
                return !n.empty() && n.is_relative() && *n.begin() != "..";
            };
            const fs::path beside = dir.empty() ? fs::path() : fs::path(dir) / file;
            // One acceptable reading is enough. From the folder "Undalia2", "../noise.glsl" is
            // "noise.glsl" beside the includer and passes, though taken from the top it would lead
            // outside.
            if (!inside(beside) && !inside(file)) {
                error = "include \"" + file + "\" lies outside the shader folder";
                return false;
            }
            std::string full, body, rel;
            // The neighbour comes first: in "Undalia2", "noise.glsl" means "Undalia2/noise.glsl",
            // and the one at the top is read only when that can't be. rel is normalised, so
            // different spellings of one path share an entry in seen.
            if (inside(beside)) {
                rel = beside.lexically_normal().generic_string();
                body = readRelative(rel, full);
            }
            if (full.empty() && inside(file)) {
                rel = fs::path(file).lexically_normal().generic_string();
                body = readRelative(rel, full);
            }
            if (full.empty()) {
                error = "include \"" + file + "\" not found";
                return false;
            }
            // Each file once, so headers need no guards.
            if (seen.insert(rel).second) {
                // The included file's own folder becomes dir, so its includes resolve beside it.
                // Its name is already in seen here, which ends include cycles.
                if (!expand(body, fs::path(rel).parent_path().generic_string(), out, seen, depth + 1, error)) return false;
            }
            out += '\n';
            continue;
        }
        if (t.rfind("#version", 0) == 0) {
            out += '\n';
            continue;
        }
        out += line;
        out += '\n';
    }
    return true;
}

// Builds a shader from one .glsl text or from a vertex and fragment pair; returns null with error
// set on the first problem. fileDir is where relative includes start. Storing the result is left
// to the caller.
std::shared_ptr<Shader> ShaderLibrary::make(const std::string& name, const std::string& vertexText,
                                            const std::string& fragmentText, bool singleFile,
                                            const std::string& fileDir, std::string& error) {
    Parsed p;
    // split: a .glsl text whose stages follow "#pragma stage"; otherwise the whole text goes to
    // `whole`.
    auto process = [&](const std::string& text, bool split, std::string* whole) -> bool {
        std::string expanded;
        std::set<std::string> seen;
        if (!expand(text, fileDir, expanded, seen, 0, error)) return false;
        std::string* target = split ? &p.common : whole;
        std::istringstream in(expanded);
        for (std::string line; std::getline(in, line);) {
            const std::string t = trim(line);
            if (t.rfind("#pragma", 0) == 0) {
                const auto w = words(t);
                if (w.size() >= 2 && w[1] == "stage") {
                    if (!split) {
                        error = "'#pragma stage' belongs in a .glsl file";
                        return false;
                    }
                    if (w.size() < 3 || (w[2] != "vertex" && w[2] != "fragment")) {
                        error = "'#pragma stage' takes vertex or fragment";
                        return false;
                    }
                    target = w[2] == "vertex" ? &p.vertex : &p.fragment;
                    *target += '\n';
                    continue;
                }
                if (w.size() >= 2) {
                    // This list has to match the branches of applyPragma(): a name missing here
                    // goes on to the GLSL compiler as an ordinary line.
                    const bool known = w[1] == "queue" || w[1] == "blend" || w[1] == "cull" || w[1] == "zwrite" ||
                                       w[1] == "ztest" || w[1] == "default";
                    if (known) {
                        if (!applyPragma(w, p.state, p.defaults, error)) return false;
                        *target += '\n';
                        continue;
                    }
                }
            }
            *target += line;
            *target += '\n';
        }
        return true;
    };
    if (singleFile) {
        if (!process(vertexText, true, nullptr)) return nullptr;
        if (p.vertex.empty() || p.fragment.empty()) {
            error = "a .glsl shader needs '#pragma stage vertex' and '#pragma stage fragment'";
            return nullptr;
        }
    } else {
        if (!process(vertexText, false, &p.vertex) || !process(fragmentText, false, &p.fragment)) return nullptr;
    }
    auto shader = std::make_shared<Shader>(name, kVertexPrelude + p.common + p.vertex,
                                           kFragmentPrelude + p.common + p.fragment, p.state, std::move(p.defaults));
    // Runs before the shader is stored under its name, and also for fromSource() shaders, which
    // are never stored. The error shader doesn't pass through here.
    if (onMade) onMade(*shader);
    return shader;
}

// Looks a name up once: the result is stored even when it is the error shader, so a missing shader
// is logged a single time and its files aren't tried again here. add() or loadFile() can replace
// that entry later.
std::shared_ptr<Shader> ShaderLibrary::find(std::string_view nameView) {
    if (auto it = byName_.find(nameView); it != byName_.end()) return it->second;
    const std::string name(nameView);
    const std::string dir = fs::path(name).parent_path().generic_string();
    std::string full, error;
    std::shared_ptr<Shader> shader;
    bool safe = !name.empty() && name.front() != '/';
    // Any '..' part rules the name out, even in "a/../b", which would stay inside the folder.
    for (const auto& part : fs::path(name))
        if (part == "..") safe = false;
    if (safe) {
        std::string text = readRelative(name + ".glsl", full);
        // A readable .glsl settles the matter: if it has an error, the .vert and .frag pair isn't
        // tried.
        if (!full.empty()) {
            shader = make(name, text, "", true, dir, error);
        } else {
            std::string vfull, ffull;
            std::string vtext = readRelative(name + ".vert", vfull);
            std::string ftext = readRelative(name + ".frag", ffull);
            if (!vfull.empty() && !ffull.empty()) shader = make(name, vtext, ftext, false, dir, error);
            else error = "not found";
        }
    } else {
        error = "not a shader name";
    }
    if (!shader) {
        // Only the exact text set above counts as missing. A shader whose include is absent
        // reports 'include "x" not found' and is logged as an error.
        if (error == "not found") logWarning("shader '" + name + "' not found; the error shader draws in its place");
        else logError("shader '" + name + "': " + error + "; the error shader draws in its place");
        shader = error_;
    }
    byName_.emplace(name, shader);
    return shader;
}

// The empty folder makes includes resolve from the top of the shader folder. The result isn't
// entered under its name, so find() won't return it unless it is passed to add().
std::shared_ptr<Shader> ShaderLibrary::fromSource(const std::string& name, const std::string& text, std::string* error) {
    std::string err;
    auto s = make(name, text, "", true, "", err);
    if (!s && error) *error = "shader '" + name + "': " + err;
    return s;
}

// Replaces whatever the name held, including a remembered failure; holders of the old shader keep
// it.
void ShaderLibrary::add(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    byName_[shader->name()] = std::move(shader);
}

std::shared_ptr<Shader> ShaderLibrary::loadFile(const std::string& fullPath, std::string& error) {
    fs::path p(fullPath);
    // The name is the path under the shaders folder without its extension, when it lies there.
    std::string name = p.stem().string();
    if (resolve_) {
        const fs::path root = fs::path(resolve_("shaders")).lexically_normal();
        const fs::path rel = p.lexically_normal().lexically_relative(root);
        // "Unlit/Colour.glsl" under the shader folder becomes "Unlit/Colour", the key find() uses.
        // A file elsewhere keeps just its stem, "Colour", and so has no folder for includes to
        // start from.
        if (!rel.empty() && *rel.begin() != "..") name = (rel.parent_path() / rel.stem()).generic_string();
    }
    // A remembered failure doesn't count as loaded, so a file that find() missed earlier is read
    // now.
    if (auto it = byName_.find(name); it != byName_.end() && !it->second->isError()) return it->second;
    const std::string ext = p.extension().string();
    std::string text, other;
    std::shared_ptr<Shader> shader;
    const std::string dir = fs::path(name).parent_path().generic_string();
    if (ext == ".glsl") {
        if (!WholeFile::read(fullPath, text)) {
            error = "shader file '" + fullPath + "' cannot be read";
            return nullptr;
        }
        shader = make(name, text, "", true, dir, error);
    } else if (ext == ".vert" || ext == ".frag") {
        // Either file of the pair may be named; the other is found by swapping the extension.
        fs::path v = p, f = p;
        v.replace_extension(".vert");
        f.replace_extension(".frag");
        if (!WholeFile::read(v.string(), text) || !WholeFile::read(f.string(), other)) {
            error = "shader '" + name + "' needs both " + v.filename().string() + " and " + f.filename().string();
            return nullptr;
        }
        shader = make(name, text, other, false, dir, error);
    } else {
        error = "'" + fullPath + "' is not a shader file (.glsl, .vert, .frag)";
        return nullptr;
    }
    if (!shader) {
        error = "shader '" + name + "': " + error;
        return nullptr;
    }
    // Assignment rather than emplace, so that the shader takes the place of an error entry left by
    // find(). Failures return before this and leave the table as it was.
    byName_[name] = shader;
    return shader;
}

}  // namespace eng
