#pragma once
// The mesh file our tools write (".mesh"): plain text, one record per line, '#' starts a comment.
//
//   sea-mesh 1          first line: format name and version
//   v  x y z            a vertex position in metres (model space)
//   vn x y z            a normal: none, or one per position, in the same order
//   vt u v              a uv: none, or one per position
//   vc r g b a          a colour 0..1: none, or one per position
//   f  a b c            a triangle of 0-based vertex indices, clockwise seen from the front
//
// Records may come in any order; vertex attributes pair up by their order. A file without normals
// gets smooth normals computed at load.

#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace eng {

class MeshFile {
public:
    // Null with error set ("line 12: ...") when the file is missing or malformed.
    static std::shared_ptr<Mesh> load(const std::string& path, std::string& error);
    static std::shared_ptr<Mesh> parse(const std::string& text, const std::string& name, std::string& error);
    // Writes the mesh; the old file survives a failed write. False with one log line on failure.
    static bool save(const Mesh& mesh, const std::string& path);
    static std::string format(const Mesh& mesh);
};

}  // namespace eng
