#pragma once
// The type and field registry. Every component type registers once, by name, its public fields
// (with their types) and its handlers (no argument, or one designer-set int, float, bool, text or object
// argument). Scene files, button bindings, delayed calls by name, instantiate and the headless
// runner all go through it.
//
// A type lists them itself, in its own .cpp, and its layer's list names it once:
//
//   void boat::describe(eng::TypeBuilder<boat>& type) {
//       type.field("speed", &boat::speed)          // any type with a FieldCodec
//           .handler("ForwardDown", &boat::ForwardDown);
//   }
//   registry.describe<boat>("boat");               // in the layer's list of types
//
// Fields of reference type (Ref<SceneObject>, Ref<T> for a component; see Ref.h) are references
// by path that read as missing once their target is gone; fields of std::shared_ptr<A> are asset
// references loaded through the asset library.

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldValue.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Where references and assets are resolved while fields are set.
struct FieldContext {
    // Finds an object by path; relative paths start at the scene roots.
    std::function<SceneObject*(const std::string& path)> findObject;
    AssetLibrary* assets = nullptr;
    std::string error;  // why the last set failed
};

// Maps objects of an original tree to their copies while instantiating.
using ObjectRemap = std::function<SceneObject*(SceneObject*)>;

// ---- Codecs ------------------------------------------------------------------------------------
// FieldCodec<T> turns a FieldValue into a T and back; a subsystem may add specialisations for its
// own value types.

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
bool numbersFrom(const FieldValue& v, float* out, size_t n, FieldContext& ctx, const char* what);
Component* componentAt(SceneObject& obj, std::string_view typeName, const std::type_info& type,
                       bool (*matches)(Component*));
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "bool";
    static bool decode(const FieldValue& v, bool& out, FieldContext& ctx) {
        if (v.isBool()) { out = std::get<bool>(v.v); return true; }
        if (v.isNumber()) { out = v.number() != 0; return true; }
        ctx.error = "expected true or false";
        return false;
    }
    static FieldValue encode(const bool& b) { return b; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kind = std::is_integral_v<T> ? "int" : "float";
    static bool decode(const FieldValue& v, T& out, FieldContext& ctx) {
        if (!v.isNumber() && !v.isBool()) { ctx.error = std::string("expected a number"); return false; }
        const double d = v.number();
        if (!std::isfinite(d)) { ctx.error = "expected a finite number"; return false; }
        if constexpr (std::is_integral_v<T>) {
            // The range first: converting a double outside the target's range is undefined. Both
            // bounds are powers of two, so they and the comparisons are exact.
            constexpr int bits = std::numeric_limits<T>::digits;
            const double hi = std::ldexp(1.0, bits);  // one past the largest
            const double lo = std::is_signed_v<T> ? -hi : 0.0;
            if (d < lo || d >= hi) {
                ctx.error = "expected a whole number from " + std::to_string(std::numeric_limits<T>::lowest()) + " to " +
                            std::to_string(std::numeric_limits<T>::max());
                return false;
            }
            if (d != std::floor(d)) { ctx.error = "expected a whole number"; return false; }
        } else if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
            ctx.error = "expected a number within the field's range";
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
    static FieldValue encode(const T& x) { return static_cast<double>(x); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* kind = "int";
    static bool decode(const FieldValue& v, T& out, FieldContext& ctx) {
        int i = 0;
        if (!FieldCodec<int>::decode(v, i, ctx)) return false;
        out = static_cast<T>(i);
        return true;
    }
    static FieldValue encode(const T& x) { return static_cast<double>(static_cast<int>(x)); }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kind = "text";
    static bool decode(const FieldValue& v, std::string& out, FieldContext& ctx) {
        if (v.isText()) { out = v.text(); return true; }
        if (v.isNull()) { out.clear(); return true; }
        ctx.error = "expected a text";
        return false;
    }
    static FieldValue encode(const std::string& s) { return s; }
};

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kind = "vector2";
    static bool decode(const FieldValue& v, Vec2& out, FieldContext& ctx) { return detail::numbersFrom(v, &out.x, 2, ctx, "[x, y]"); }
    static FieldValue encode(const Vec2& x) { return FieldList{x.x, x.y}; }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kind = "vector3";
    static bool decode(const FieldValue& v, Vec3& out, FieldContext& ctx) { return detail::numbersFrom(v, &out.x, 3, ctx, "[x, y, z]"); }
    static FieldValue encode(const Vec3& x) { return FieldList{x.x, x.y, x.z}; }
};
template <>
struct FieldCodec<Vec4> {
    static constexpr const char* kind = "vector4";
    static bool decode(const FieldValue& v, Vec4& out, FieldContext& ctx) { return detail::numbersFrom(v, &out.x, 4, ctx, "[x, y, z, w]"); }
    static FieldValue encode(const Vec4& x) { return FieldList{x.x, x.y, x.z, x.w}; }
};
template <>
struct FieldCodec<Colour> {
    static constexpr const char* kind = "colour";
    static bool decode(const FieldValue& v, Colour& out, FieldContext& ctx);
    static FieldValue encode(const Colour& c) { return FieldList{c.r, c.g, c.b, c.a}; }
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
    static constexpr const char* kind = "rotation";
    static bool decode(const FieldValue& v, Quat& out, FieldContext& ctx) {
        Vec3 e;
        if (!detail::numbersFrom(v, &e.x, 3, ctx, "Euler degrees [x, y, z]")) return false;
        out = fromEuler(e);
        return true;
    }
    static FieldValue encode(const Quat& q) { return FieldCodec<Vec3>::encode(toEuler(q)); }
};

template <>
struct FieldCodec<SceneObject*> {
    static constexpr const char* kind = "object";
    static bool decode(const FieldValue& v, SceneObject*& out, FieldContext& ctx);
    static FieldValue encode(SceneObject* const& o) { return ObjectRef{o ? o->path() : "", ""}; }
    static void remap(SceneObject*& o, const ObjectRemap& m) { o = m(o); }
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kind = "component";
    static bool decode(const FieldValue& v, T*& out, FieldContext& ctx) {
        SceneObject* obj = nullptr;
        if (!FieldCodec<SceneObject*>::decode(v, obj, ctx)) return false;
        if (!obj) { out = nullptr; return true; }
        Component* c = detail::componentAt(*obj, v.ref().component, typeid(T),
                                           [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
        out = dynamic_cast<T*>(c);
        if (!out) { ctx.error = "object '" + v.ref().path + "' has no such component"; return false; }
        return true;
    }
    static FieldValue encode(T* const& c) {
        if (!c) return ObjectRef{};
        return ObjectRef{c->object().path(), std::string(c->typeName())};
    }
    static void remap(T*& c, const ObjectRemap& m) {
        if (!c) return;
        SceneObject* copy = m(&c->object());
        if (copy == &c->object()) return;
        size_t idx = c->object().componentIndex(*c);
        c = idx < copy->components().size() ? dynamic_cast<T*>(copy->components()[idx].get()) : nullptr;
    }
};

// A reference that reads as missing once its target is gone: decoded and written like the
// plain pointer it holds.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kind = FieldCodec<T*>::kind;
    static bool decode(const FieldValue& v, Ref<T>& out, FieldContext& ctx) {
        T* p = nullptr;
        if (!FieldCodec<T*>::decode(v, p, ctx)) return false;
        out = p;
        return true;
    }
    static FieldValue encode(const Ref<T>& r) { return FieldCodec<T*>::encode(r.get()); }
    static void remap(Ref<T>& r, const ObjectRemap& m) {
        T* p = r.get();
        FieldCodec<T*>::remap(p, m);
        r = p;
    }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>> {
    static constexpr const char* kind = "asset";
    static bool decode(const FieldValue& v, std::shared_ptr<A>& out, FieldContext& ctx) {
        if (v.isNull() || (v.isAsset() && v.asset().path.empty())) { out.reset(); return true; }
        if (!v.isAsset() && !v.isText()) { ctx.error = "expected an asset path"; return false; }
        const std::string& path = v.isAsset() ? v.asset().path : v.text();
        if (!ctx.assets) { ctx.error = "no asset library"; return false; }
        out = ctx.assets->load<A>(path, &ctx.error);
        return out != nullptr;
    }
    static FieldValue encode(const std::shared_ptr<A>& a) {
        return AssetRef{a ? AssetLibrary::pathOf(a.get()) : std::string()};
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static constexpr const char* kind = "list";
    static bool decode(const FieldValue& v, std::vector<E>& out, FieldContext& ctx) {
        if (v.isNull()) { out.clear(); return true; }
        if (!v.isList()) { ctx.error = "expected a list"; return false; }
        std::vector<E> tmp(v.list().size());
        for (size_t i = 0; i < tmp.size(); ++i) {
            E e{};
            if (!FieldCodec<E>::decode(v.list()[i], e, ctx)) {
                ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
                return false;
            }
            tmp[i] = std::move(e);
        }
        out = std::move(tmp);
        return true;
    }
    static FieldValue encode(const std::vector<E>& xs) {
        FieldList l;
        for (const auto& x : xs) l.push_back(FieldCodec<E>::encode(x));
        return l;
    }
    static void remap(std::vector<E>& xs, const ObjectRemap& m) {
        if constexpr (requires(E& e) { FieldCodec<E>::remap(e, m); })
            for (auto& x : xs) FieldCodec<E>::remap(x, m);
    }
};

// ---- Type information --------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    std::string kind;  // "int", "float", "vector3", "object", ...
    bool reference = false;  // set in a second pass, after every object of a scene exists
    std::function<bool(Component&, const FieldValue&, FieldContext&)> set;
    std::function<FieldValue(const Component&)> get;
    // Copies the value from another component of the same type, remapping references.
    std::function<void(Component& dst, const Component& src, const ObjectRemap&)> copy;
};

enum class ArgKind { None, Int, Float, Text, Object, Bool };
const char* argKindName(ArgKind k);

struct HandlerInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Calls the handler; the argument is converted to its kind (a mismatch is refused at load).
    std::function<void(Component&, const FieldValue& arg, FieldContext& ctx)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<std::string> bases;  // names of registered base types, nearest first
    unsigned moments = kMomentAll;   // per-frame moments the type overrides (behaviours)

    const FieldInfo* field(std::string_view n) const;
    const HandlerInfo* handler(std::string_view n) const;
    bool isA(std::string_view typeName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type or a base of it");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<M>::kind;
        f.reference = std::is_pointer_v<M> || requires(M& m, const ObjectRemap& r) { FieldCodec<M>::remap(m, r); };
        f.set = [member](Component& c, const FieldValue& v, FieldContext& ctx) {
            M tmp{};
            if (!FieldCodec<M>::decode(v, tmp, ctx)) return false;
            static_cast<T&>(c).*member = std::move(tmp);
            return true;
        };
        f.get = [member](const Component& c) { return FieldCodec<M>::encode(static_cast<const T&>(c).*member); };
        f.copy = [member](Component& dst, const Component& src, const ObjectRemap& remap) {
            M value = static_cast<const T&>(src).*member;
            if constexpr (requires(M& m) { FieldCodec<M>::remap(m, remap); }) FieldCodec<M>::remap(value, remap);
            static_cast<T&>(dst).*member = std::move(value);
        };
        replace(info_->fields, std::move(f));
        return *this;
    }

    // A field reached through a getter and a setter (for state that needs work on change). The
    // setter may take the value or a const reference to it.
    template <class M, class S, class G, class P>
    TypeBuilder& property(std::string name, M (G::*getter)() const, void (P::*setter)(S)) {
        using V = std::remove_cvref_t<M>;
        static_assert(std::is_same_v<std::remove_cvref_t<S>, V>, "getter and setter must agree on the type");
        static_assert(std::is_base_of_v<G, T> && std::is_base_of_v<P, T>,
                      "the getter and setter must belong to the registered type or a base of it");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<V>::kind;
        f.reference = std::is_pointer_v<V> || requires(V& m, const ObjectRemap& r) { FieldCodec<V>::remap(m, r); };
        f.set = [setter](Component& c, const FieldValue& v, FieldContext& ctx) {
            V tmp{};
            if (!FieldCodec<V>::decode(v, tmp, ctx)) return false;
            (static_cast<T&>(c).*setter)(tmp);
            return true;
        };
        f.get = [getter](const Component& c) { return FieldCodec<V>::encode((static_cast<const T&>(c).*getter)()); };
        f.copy = [getter, setter](Component& dst, const Component& src, const ObjectRemap&) {
            (static_cast<T&>(dst).*setter)((static_cast<const T&>(src).*getter)());
        };
        replace(info_->fields, std::move(f));
        return *this;
    }

    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)()) {
        HandlerInfo h{std::move(name), ArgKind::None, {}};
        h.invoke = [fn](Component& c, const FieldValue&, FieldContext&) { (static_cast<T&>(c).*fn)(); };
        replace(info_->handlers, std::move(h));
        return *this;
    }
    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)(int)) {
        HandlerInfo h{std::move(name), ArgKind::Int, {}};
        h.invoke = [fn, n = h.name](Component& c, const FieldValue& a, FieldContext& ctx) {
            int v = 0;
            if (FieldCodec<int>::decode(a, v, ctx)) (static_cast<T&>(c).*fn)(v);
            else logWarning("handler '" + n + "' not called: " + ctx.error);
        };
        replace(info_->handlers, std::move(h));
        return *this;
    }
    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)(bool)) {
        HandlerInfo h{std::move(name), ArgKind::Bool, {}};
        h.invoke = [fn](Component& c, const FieldValue& a, FieldContext&) { (static_cast<T&>(c).*fn)(a.number() != 0); };
        replace(info_->handlers, std::move(h));
        return *this;
    }
    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)(float)) {
        HandlerInfo h{std::move(name), ArgKind::Float, {}};
        h.invoke = [fn, n = h.name](Component& c, const FieldValue& a, FieldContext& ctx) {
            float v = 0;
            if (FieldCodec<float>::decode(a, v, ctx)) (static_cast<T&>(c).*fn)(v);
            else logWarning("handler '" + n + "' not called: " + ctx.error);
        };
        replace(info_->handlers, std::move(h));
        return *this;
    }
    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)(const std::string&)) {
        HandlerInfo h{std::move(name), ArgKind::Text, {}};
        h.invoke = [fn](Component& c, const FieldValue& a, FieldContext&) { (static_cast<T&>(c).*fn)(a.isText() ? a.text() : a.toString()); };
        replace(info_->handlers, std::move(h));
        return *this;
    }
    // A text handler that answers (a save that says whether it worked): bindings ignore the answer.
    template <class C, class R>
        requires(!std::is_void_v<R>)
    TypeBuilder& handler(std::string name, R (C::*fn)(const std::string&)) {
        HandlerInfo h{std::move(name), ArgKind::Text, {}};
        h.invoke = [fn](Component& c, const FieldValue& a, FieldContext&) { (void)(static_cast<T&>(c).*fn)(a.isText() ? a.text() : a.toString()); };
        replace(info_->handlers, std::move(h));
        return *this;
    }
    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)(SceneObject*)) {
        HandlerInfo h{std::move(name), ArgKind::Object, {}};
        h.invoke = [fn](Component& c, const FieldValue& a, FieldContext& ctx) {
            SceneObject* o = nullptr;
            FieldCodec<SceneObject*>::decode(a, o, ctx);
            (static_cast<T&>(c).*fn)(o);
        };
        replace(info_->handlers, std::move(h));
        return *this;
    }

    // Inherits the fields and handlers registered for a base type (register the base first).
    TypeBuilder& base(std::string_view baseName);

    // A static variable of the type, visible to the headless runner as "<type name>.<name>".
    template <class M>
    TypeBuilder& global(std::string_view name, M* variable);

private:
    template <class V>
    static void replace(std::vector<V>& xs, V v) {
        for (auto& x : xs)
            if (x.name == v.name) { x = std::move(v); return; }
        xs.push_back(std::move(v));
    }
    TypeInfo* info_;
};

// A field of the process-wide game state (static fields), visible to the headless runner.
struct GlobalField {
    std::string name;
    std::string kind;
    std::function<FieldValue()> get;
    std::function<bool(const FieldValue&, std::string& error)> set;
};

class Registry {
public:
    static Registry& get();

    template <class T>
    TypeBuilder<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        TypeInfo& info = slot(name, typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (std::is_base_of_v<Behaviour, T>) info.moments = momentsOf<T>();
        return TypeBuilder<T>(info);
    }

    // Registers T under name with what T's static describe(TypeBuilder<T>&) lists; a type with no
    // designer fields or handlers needs no describe.
    template <class T>
    void describe(std::string name) {
        TypeBuilder<T> type = add<T>(std::move(name));
        if constexpr (requires { T::describe(type); }) T::describe(type);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& type) const;
    template <class T>
    const TypeInfo* find() const { return find(typeid(T)); }
    std::vector<const TypeInfo*> all() const;

    // Game-state fields by name ("StaticVariables.LevelCounter").
    template <class M>
    void addGlobal(std::string name, M* variable) {
        GlobalField g;
        g.name = std::move(name);
        g.kind = FieldCodec<M>::kind;
        g.get = [variable] { return FieldCodec<M>::encode(*variable); };
        g.set = [variable](const FieldValue& v, std::string& error) {
            FieldContext ctx;
            M tmp{};
            if (!FieldCodec<M>::decode(v, tmp, ctx)) { error = ctx.error; return false; }
            *variable = std::move(tmp);
            return true;
        };
        globals_[g.name] = std::move(g);
    }
    const GlobalField* global(std::string_view name) const;
    std::vector<const GlobalField*> globals() const;

private:
    Registry() = default;
    TypeInfo& slot(const std::string& name, const std::type_info& type);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::string, GlobalField, std::less<>> globals_;
};

template <class T>
TypeBuilder<T>& TypeBuilder<T>::base(std::string_view baseName) {
    const TypeInfo* b = Registry::get().find(baseName);
    if (!b) return *this;
    for (const auto& f : b->fields) replace(info_->fields, FieldInfo(f));
    for (const auto& h : b->handlers) replace(info_->handlers, HandlerInfo(h));
    info_->bases.push_back(b->name);
    for (const auto& bb : b->bases) info_->bases.push_back(bb);
    return *this;
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::global(std::string_view name, M* variable) {
    Registry::get().addGlobal(info_->name + "." + std::string(name), variable);
    return *this;
}

}  // namespace eng
