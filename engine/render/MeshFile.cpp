#include "engine/render/MeshFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

namespace {
bool readFloats(std::istringstream& in, float* out, int n) {
    for (int i = 0; i < n; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
    std::string rest;
    return !(in >> rest);
}
}  // namespace

std::shared_ptr<Mesh> MeshFile::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "mesh '" + path + "' cannot be read";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto mesh = parse(ss.str(), path, error);
    if (mesh) mesh->name = std::filesystem::path(path).stem().string();
    return mesh;
}

std::shared_ptr<Mesh> MeshFile::parse(const std::string& text, const std::string& name, std::string& error) {
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<Colour> c;
    std::vector<std::uint32_t> idx;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    auto fail = [&](const std::string& why) {
        error = "mesh '" + name + "' line " + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string tag;
        if (!(in >> tag)) continue;
        if (!header) {
            int version = 0;
            if (tag != "sea-mesh" || !(in >> version)) return fail("expected 'sea-mesh 1' first");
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
            long long a = -1, b = -1, d = -1;
            std::string rest;
            if (!(in >> a >> b >> d) || (in >> rest) || a < 0 || b < 0 || d < 0 || a > 0xffffffffLL ||
                b > 0xffffffffLL || d > 0xffffffffLL)
                return fail("'f' takes three vertex indices");
            idx.insert(idx.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(d)});
        } else {
            return fail("unknown record '" + tag + "'");
        }
    }
    if (!header) {
        lineNo = 0;
        return fail("empty file");
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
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
    if (computeNormals) mesh->recalculateNormals();
    return mesh;
}

std::string MeshFile::format(const Mesh& mesh) {
    std::ostringstream out;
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
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << format(mesh);
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            logWarning("cannot write mesh '" + path + "'");
            return false;
        }
    }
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
