/*
 * Holds the non-template half of the type registry. Registration creates or reuses a type's record
 * through slot(), and the builder then fills it; scene loading and lookups by name or C++ type
 * afterwards read the same record. The decoders turn field values into numbers, colours and object
 * references, returning false with the reason in ctx.error when a value does not fit. Lookups that
 * find nothing return null.
 */
#include "engine/core/Registry.h"

#include <cmath>
#include <limits>

namespace eng {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Text: return "text";
        case ArgKind::Object: return "object";
        case ArgKind::Bool: return "bool";
    }
    return "none";
}

// Writes to out as it goes, so a failure at item 2 leaves items 0 and 1 already stored; a caller
// must discard out when this returns false.
bool detail::numbersFrom(const FieldValue& v, float* out, size_t n, FieldContext& ctx, const char* what) {
    if (!v.isList() || v.list().size() != n) {
        ctx.error = std::string("expected ") + what;
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!v.list()[i].isNumber()) {
            ctx.error = std::string("expected numbers in ") + what;
            return false;
        }
        const double d = v.list()[i].number();
        // Checked before the cast because narrowing a double beyond float's range is undefined:
        // 1e39 is finite as a double but is refused here.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            ctx.error = std::string("expected finite numbers in ") + what;
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Returns the first match in component order. An empty typeName accepts whatever matches() does;
// otherwise the component's registered type must also be, or inherit from, that name.
Component* detail::componentAt(SceneObject& obj, std::string_view typeName, const std::type_info&,
                               bool (*matches)(Component*)) {
    for (auto& c : obj.components()) {
        if (c->destroyRequested()) continue;
        if (!typeName.empty() && !(c->type() && c->type()->isA(typeName))) continue;
        if (matches(c.get())) return c.get();
    }
    return nullptr;
}

bool FieldCodec<Colour>::decode(const FieldValue& v, Colour& out, FieldContext& ctx) {
    // [r, g, b] or [r, g, b, a]; alpha defaults to 1.
    if (v.isList() && v.list().size() == 3) {
        float c[3];
        if (!detail::numbersFrom(v, c, 3, ctx, "[r, g, b]")) return false;
        out = Colour(c[0], c[1], c[2], 1.0f);
        return true;
    }
    // Every other shape lands here, so a two-item list is reported as expecting four numbers.
    float c[4];
    if (!detail::numbersFrom(v, c, 4, ctx, "[r, g, b, a]")) return false;
    out = Colour(c[0], c[1], c[2], c[3]);
    return true;
}

bool FieldCodec<SceneObject*>::decode(const FieldValue& v, SceneObject*& out, FieldContext& ctx) {
    // Null or an empty path means deliberately unset, which succeeds; a path that finds nothing
    // fails below, also leaving out null.
    if (v.isNull() || (v.isRef() && v.ref().path.empty())) {
        out = nullptr;
        return true;
    }
    if (!v.isRef()) {
        ctx.error = "expected a reference to an object";
        return false;
    }
    out = ctx.findObject ? ctx.findObject(v.ref().path) : nullptr;
    if (!out) {
        ctx.error = "no object at '" + v.ref().path + "'";
        return false;
    }
    return true;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(std::string_view n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

// One flat pass is enough, since base() also copies the base's own bases: C over B over A lists B,
// A.
bool TypeInfo::isA(std::string_view typeName) const {
    if (name == typeName) return true;
    for (auto& b : bases)
        if (b == typeName) return true;
    return false;
}

Registry& Registry::get() {
    static Registry r;
    return r;
}

// Registering a name again keeps the record's address, so pointers handed out earlier stay valid.
TypeInfo& Registry::slot(const std::string& name, const std::type_info& type) {
    auto& p = types_[name];
    if (!p) p = std::make_unique<TypeInfo>();
    p->name = name;
    p->type = type;
    // For a type registered under two names, lookup by C++ type gives the later one.
    byType_[type] = p.get();
    return *p;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Ordered by name, as the map is.
std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_) out.push_back(t.get());
    return out;
}

const GlobalField* Registry::global(std::string_view name) const {
    auto it = globals_.find(name);
    return it == globals_.end() ? nullptr : &it->second;
}

std::vector<const GlobalField*> Registry::globals() const {
    std::vector<const GlobalField*> out;
    for (auto& [n, g] : globals_) out.push_back(&g);
    return out;
}

}  // namespace eng
