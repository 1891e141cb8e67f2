/*
 * Reads and writes the text mesh format. parse cuts the text into lines and the lines into words
 * without copying them, gathers the records into separate arrays, and moves those into a Mesh that
 * must pass valid before it is returned. load wraps parse with the file reading, and save writes
 * what format produces through a temporary file. Faults found in a record are reported with their
 * line number, those of the mesh as a whole without one.
 */
#include "engine/render/MeshFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace eng {

namespace {
// Whitespace-separated words of one line, read in place: meshes run to hundreds of thousands of
// lines, and a string stream per line made loading the sea take most of a second.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}
    // Gives the next word and moves past it; at the end of the line word is empty and the result
    // false. The word points into the caller's text, which must outlive it.
    bool next(std::string_view& word) {
        size_t i = 0;
        while (i < rest_.size() && isSpace(rest_[i])) ++i;
        size_t j = i;
        while (j < rest_.size() && !isSpace(rest_[j])) ++j;
        word = rest_.substr(i, j - i);
        rest_.remove_prefix(j);
        return !word.empty();
    }
    // Takes a word if there is one, so call it last.
    bool done() {
        std::string_view w;
        return !next(w);
    }

private:
    static bool isSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }
    std::string_view rest_;
};

// A whole word as a number; a leading '+' is allowed, as streams allow it.
template <class T>
bool wholeNumber(std::string_view w, T& out) {
    // from_chars does not accept a '+', so one is removed here. "+-5" keeps its plus and is
    // therefore refused, as is "++5", which still has one left.
    if (w.size() > 1 && w[0] == '+' && w[1] != '-') w.remove_prefix(1);
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    // Both tests are needed: from_chars reads "12abc" as 12 and reports success, but stops before
    // the end of the word.
    return ec == std::errc() && end == w.data() + w.size();
}

bool readFloats(Words& in, float* out, int n) {
    std::string_view w;
    // from_chars also accepts "inf" and "nan", which would spoil the bounds and normals, hence the
    // isfinite test. Having exactly n words is part of the format, so extra ones fail as well.
    for (int i = 0; i < n; ++i)
        if (!in.next(w) || !wholeNumber(w, out[i]) || !std::isfinite(out[i])) return false;
    return in.done();
}
}  // namespace

std::shared_ptr<Mesh> MeshFile::load(const std::string& path, std::string& error) {
    std::string text;
    if (!WholeFile::read(path, text)) {
        error = "mesh '" + path + "' cannot be read";
        return nullptr;
    }
    auto mesh = parse(text, path, error);
    // parse used the whole path as the name, for its messages; the finished mesh is called "rock"
    // for "meshes/rock.mesh".
    if (mesh) mesh->name = std::filesystem::path(path).stem().string();
    return mesh;
}

std::shared_ptr<Mesh> MeshFile::parse(const std::string& text, const std::string& name, std::string& error) {
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<Colour> c;
    std::vector<std::uint32_t> idx;
    std::string_view rest(text);
    int lineNo = 0;
    bool header = false;
    auto fail = [&](const std::string& why) {
        error = "mesh '" + name + "' line " + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        // The last line may lack a newline; the whole rest is then taken, which ends the loop.
        rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the one in a text editor.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        Words in(line);
        std::string_view tag;
        if (!in.next(tag)) continue;
        if (!header) {
            std::string_view word;
            int version = 0;
            if (tag != "sea-mesh" || !in.next(word)) return fail("expected 'sea-mesh 1' first");
            const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), version);
            if (ec != std::errc() || end == word.data()) return fail("expected 'sea-mesh 1' first");
            if (version != 1) return fail("version " + std::to_string(version) + " is not known");
            header = true;
            continue;
        }
        float f[4];
        if (tag == "v") {
            if (!readFloats(in, f, 3)) return fail("'v' takes three numbers");
            p.emplace_back(f[0], f[1], f[2]);
        } else if (tag == "vn") {
            if (!readFloats(in, f, 3)) return fail("'vn' takes three numbers");
            n.emplace_back(f[0], f[1], f[2]);
        } else if (tag == "vt") {
            if (!readFloats(in, f, 2)) return fail("'vt' takes two numbers");
            uv.emplace_back(f[0], f[1]);
        } else if (tag == "vc") {
            if (!readFloats(in, f, 4)) return fail("'vc' takes four numbers");
            c.emplace_back(f[0], f[1], f[2], f[3]);
        } else if (tag == "f") {
            std::uint32_t v[3];
            std::string_view w;
            bool ok = true;
            // Parsing as unsigned refuses "-1". Whether an index names a vertex can't be tested
            // yet, as 'v' records may still follow; valid does that at the end.
            for (std::uint32_t& i : v) ok = ok && in.next(w) && wholeNumber(w, i);
            if (!ok || !in.done()) return fail("'f' takes three vertex indices");
            idx.insert(idx.end(), {v[0], v[1], v[2]});
        } else {
            return fail("unknown record '" + std::string(tag) + "'");
        }
    }
    if (!header) {
        lineNo = 0;
        return fail("empty file");
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // Noted now because n is moved from below and can't be asked afterwards.
    const bool computeNormals = n.empty();
    mesh->setPositions(std::move(p));
    mesh->setNormals(std::move(n));
    mesh->setUvs(std::move(uv));
    mesh->setColours(std::move(c));
    mesh->setIndices(std::move(idx));
    std::string why;
    if (!mesh->valid(&why)) {
        error = "mesh '" + name + "': " + why;
        return nullptr;
    }
    // Runs after valid, so the triangles it uses are known to have indices in range.
    if (computeNormals) mesh->recalculateNormals();
    return mesh;
}

std::string MeshFile::format(const Mesh& mesh) {
    std::ostringstream out;
    // Nine significant digits are enough for a float to read back as exactly the same value.
    out.precision(9);
    out << "sea-mesh 1\n";
    if (!mesh.name.empty()) out << "# " << mesh.name << "\n";
    for (const Vec3& v : mesh.positions()) out << "v " << v.x << ' ' << v.y << ' ' << v.z << '\n';
    for (const Vec3& v : mesh.normals()) out << "vn " << v.x << ' ' << v.y << ' ' << v.z << '\n';
    for (const Vec2& v : mesh.uvs()) out << "vt " << v.x << ' ' << v.y << '\n';
    for (const Colour& v : mesh.colours()) out << "vc " << v.r << ' ' << v.g << ' ' << v.b << ' ' << v.a << '\n';
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) out << "f " << idx[i] << ' ' << idx[i + 1] << ' ' << idx[i + 2] << '\n';
    return out.str();
}

bool MeshFile::save(const Mesh& mesh, const std::string& path) {
    // The new text goes to a file beside the target and replaces it only once complete, so a full
    // disk can't leave half a mesh under the real name.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << format(mesh);
        // Pushes buffered text out now, so that a write error shows in the test below and not
        // unseen in the destructor.
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            logWarning("cannot write mesh '" + path + "'");
            return false;
        }
    }
    // The block above has closed the stream by now; Windows may refuse to rename a file that is
    // still open.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        logWarning("cannot write mesh '" + path + "': " + ec.message());
        return false;
    }
    return true;
}

}  // namespace eng
