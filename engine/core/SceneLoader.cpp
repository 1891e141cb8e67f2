/*
 * Builds live scene objects from JSON scene text and reads the list of scenes a build contains.
 * Loading runs in two passes: the first creates objects and components in document order and sets
 * plain field values at once, the second sets values that hold object references, once every
 * object exists. Prefab files go through the same object-building code, nested under the object
 * that names them. The first error ends the load with a message, and objects created before it are
 * not removed here.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/WholeFile.h"

namespace eng {

using nlohmann::json;
using J = JsonDocument;

namespace {

// Searches lists at every depth, because a reference may sit inside an array or be the first item
// of a button binding. One hit anywhere makes the whole value wait for the second pass.
bool containsRef(const FieldValue& v) {
    if (v.isRef()) return true;
    if (v.isList())
        for (auto& x : v.list())
            if (containsRef(x)) return true;
    return false;
}

// Holds the state of one load. The current file name, reference prefix and prefab stack follow the
// descent into prefabs, while the deferred list grows until build() works through it at the end.
class Builder {
public:
    Builder(Engine& e, Scene& s, std::string file) : engine_(e), scene_(s), file_(std::move(file)) {}

    // Creates the whole tree first, then applies the deferred fields in the order they were
    // queued. A reference may therefore name an object that appears later in the file, and a
    // reference field is set after all plain fields, whatever its place in the JSON.
    bool build(const json& root, std::string& error) {
        const json* objects = J::member(root, "objects");
        if (!objects || !objects->is_array())
            return fail(error, "", "objects", "expected an object with an \"objects\" list");
        for (auto& o : *objects)
            if (!object(o, nullptr, error)) return false;
        FieldContext ctx;
        ctx.assets = &engine_.assets();
        // The scene being loaded wins over the persistent scene when both hold an object at the
        // same path.
        ctx.findObject = [this](const std::string& path) -> SceneObject* {
            if (SceneObject* o = scene_.findPath(path)) return o;
            return engine_.persistentScene().findPath(path);
        };
        for (auto& d : deferred_) {
            if (!d.field->set(*d.component, d.value, ctx))
                return fail(error, d.path, d.field->name, ctx.error);
        }
        return true;
    }

private:
    // One field assignment waiting for the second pass. The component is a raw pointer, so nothing
    // may destroy it before build() ends. The path is kept as text for the error message.
    struct Deferred {
        Component* component;
        const FieldInfo* field;
        FieldValue value;
        std::string path;
    };

    // Always returns false, so callers can write "return fail(...)". A bad layer on Root/Door in
    // a.json reads: a.json: object 'Root/Door': 'layer': expected a whole number 0..31.
    bool fail(std::string& error, const std::string& path, const std::string& name, const std::string& why) {
        error = file_ + ": object '" + path + "': '" + name + "': " + why;
        return false;
    }

    // Converts JSON to a field value without looking at the field's type, so that check is left to
    // the field's setter. On failure only "why" is filled in; the caller adds the file, object and
    // field.
    bool toValue(const json& j, FieldValue& out, std::string& why) {
        switch (j.type()) {
            case json::value_t::null: out = FieldValue(); return true;
            case json::value_t::boolean: out = FieldValue(j.get<bool>()); return true;
            // Every number becomes a double, so whole numbers are exact only up to 2^53.
            case json::value_t::number_integer:
            case json::value_t::number_unsigned:
            case json::value_t::number_float: out = FieldValue(j.get<double>()); return true;
            case json::value_t::string: out = FieldValue(j.get_ref<const std::string&>()); return true;
            case json::value_t::array: {
                FieldList l;
                for (auto& x : j) {
                    FieldValue v;
                    if (!toValue(x, v, why)) return false;
                    l.push_back(std::move(v));
                }
                out = FieldValue(std::move(l));
                return true;
            }
            case json::value_t::object: {
                // The forms are tried in the order ref, asset, binding, and the first match
                // decides. An object holding both "ref" and "asset" becomes an object reference.
                std::string ref, asset, target, h;
                if (J::text(J::member(j, "ref"), ref)) {
                    std::string component;
                    const json* c = J::member(j, "component");
                    if (c && !J::text(c, component)) {
                        why = "a reference's \"component\" must be a type name";
                        return false;
                    }
                    out = FieldValue(ObjectRef{refPath(ref), component});
                    return true;
                }
                if (J::text(J::member(j, "asset"), asset)) {
                    out = FieldValue(AssetRef{asset});
                    return true;
                }
                if (J::text(J::member(j, "target"), target) && J::text(J::member(j, "handler"), h)) {
                    // A button binding: [@target:Type, "Handler", arg]
                    auto dot = h.rfind('.');
                    // Splits at the last dot, so the type part may hold dots itself:
                    // "Menu.Main.Open" gives type "Menu.Main" and handler "Open".
                    if (dot == std::string::npos) {
                        why = "handler '" + h + "' must be written as Type.Handler";
                        return false;
                    }
                    // Stays an empty value when the binding has no "arg", so the resulting list
                    // has three items either way.
                    FieldValue arg;
                    if (const json* a = J::member(j, "arg"); a && !toValue(*a, arg, why)) return false;
                    out = FieldValue(FieldList{FieldValue(ObjectRef{refPath(target), h.substr(0, dot)}),
                                               FieldValue(h.substr(dot + 1)), arg});
                    return true;
                }
                why = "an object value must be {\"ref\": ...}, {\"asset\": ...} or a binding";
                return false;
            }
            default: why = "unsupported value"; return false;
        }
    }

    // A missing key succeeds and leaves "out" alone, which is how the caller's defaults survive.
    // The numbers are gathered in a temporary, so a bad third entry cannot leave a half-written
    // vector.
    bool vec3(const json& o, const char* key, Vec3& out, std::string& why) {
        const json* v = J::member(o, key);
        if (!v) return true;
        Vec3 r;
        if (!v->is_array() || v->size() != 3 || !J::number(&(*v)[0], r.x) || !J::number(&(*v)[1], r.y) ||
            !J::number(&(*v)[2], r.z)) {
            why = "expected [x, y, z]";
            return false;
        }
        out = r;
        return true;
    }

    // "./Spot" inside a prefab names an object under the object that includes the prefab.
    std::string refPath(const std::string& p) const {
        if (p.rfind("./", 0) != 0) return p;
        // With the prefix "World/Level3", "./Spot" becomes "World/Level3/Spot". In the top-level
        // scene file the prefix is empty and it becomes plain "Spot".
        return refPrefix_.empty() ? p.substr(2) : refPrefix_ + "/" + p.substr(2);
    }

    // {"name": "Level3", "prefab": "scenes/prefabs/level03.json", ...}: the prefab file's objects
    // become children of this object, before the object's own children.
    bool prefab(const json& o, SceneObject& obj, std::string& error) {
        const std::string path = obj.path();
        std::string file;
        if (!J::text(J::member(o, "prefab"), file)) return fail(error, path, "prefab", "expected a file path");
        // The stack holds only the prefab files now open, so the same prefab may be used many
        // times side by side but not inside itself. At most eight may be nested; a ninth is
        // refused here too.
        if (prefabStack_.size() >= 8 || std::find(prefabStack_.begin(), prefabStack_.end(), file) != prefabStack_.end())
            return fail(error, path, "prefab", "'" + file + "' includes itself");
        if (!AssetLibrary::isSafeRelative(file))
            return fail(error, path, "prefab", "'" + file + "' must be relative to the data folder");
        std::string text, why;
        const std::string full = engine_.assets().lookUp(file, why);
        if (full.empty()) return fail(error, path, "prefab", "cannot look up '" + file + "': " + why);
        if (!WholeFile::read(full, text)) return fail(error, path, "prefab", "cannot read '" + file + "'");
        json root;
        if (!J::parse(text, root, why)) return fail(error, path, "prefab", "'" + file + "': " + why);
        const json* objects = J::member(root, "objects");
        if (!objects || !objects->is_array())
            return fail(error, path, "prefab", "'" + file + "' is not a scene file with an \"objects\" list");
        // Saved because prefabs nest: after an inner prefab ends, the rest of the outer one needs
        // its own file name and prefix again.
        std::string outerFile = file_, outerPrefix = refPrefix_;
        file_ = file;
        refPrefix_ = path;
        prefabStack_.push_back(file);
        bool ok = true;
        for (auto& child : *objects)
            if (!(ok = object(child, &obj, error))) break;
        // Runs after a failed child as well. The message was already composed while file_ named
        // the prefab, so it points at the right file.
        prefabStack_.pop_back();
        file_ = outerFile;
        refPrefix_ = outerPrefix;
        return ok;
    }

    // Creates one object and then, recursively, everything below it. The order is fixed:
    // transform, components, active flag, prefab contents, own children.
    bool object(const json& o, SceneObject* parent, std::string& error) {
        std::string parentPath = parent ? parent->path() + "/" : "";
        if (!o.is_object()) return fail(error, parentPath + "?", "object", "expected an object");
        std::string name;
        if (!J::text(J::member(o, "name"), name)) return fail(error, parentPath + "?", "name", "every object needs a name");
        // Paths are split at '/', so an object with one in its name could not be reached by a
        // reference.
        if (name.find('/') != std::string::npos) return fail(error, parentPath + name, "name", "names cannot hold '/'");
        SceneObject* obj = engine_.createObject(name, parent);
        std::string path = obj->path();
        for (auto& [key, val] : o.items()) {
            // A new key must be added here as well as handled below, or files using it are
            // refused. "comment" is accepted and never read.
            static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                          "components", "children", "comment", "prefab"};
            bool ok = false;
            for (auto* k : known) ok = ok || key == k;
            if (!ok) return fail(error, path, key, "unknown object key");
        }
        if (const json* t = J::member(o, "tag")) {
            std::string tag;
            if (!J::text(t, tag)) return fail(error, path, "tag", "expected a text");
            obj->setTag(tag);
        }
        if (const json* l = J::member(o, "layer")) {
            int layer = 0;
            if (!J::whole(l, 0, 31, layer)) return fail(error, path, "layer", "expected a whole number 0..31");
            obj->setLayer(layer);
        }
        std::string why;
        // The values used for absent keys: no offset, no rotation, scale 1.
        Vec3 p{0, 0, 0}, r{0, 0, 0}, s{1, 1, 1};
        if (!vec3(o, "position", p, why)) return fail(error, path, "position", why);
        if (!vec3(o, "rotation", r, why)) return fail(error, path, "rotation", why);
        if (!vec3(o, "scale", s, why)) return fail(error, path, "scale", why);
        obj->transform().setLocalPosition(p);
        obj->transform().setLocalEulerAngles(r);
        obj->transform().setLocalScale(s);
        if (const json* cs = J::member(o, "components")) {
            if (!cs->is_array()) return fail(error, path, "components", "expected a list");
            for (auto& c : *cs)
                if (!component(c, *obj, error)) return false;
        }
        // Applied once the object's own components are in place and before any object below it is
        // created.
        if (const json* a = J::member(o, "active")) {
            bool active = true;
            if (!J::boolean(a, active)) return fail(error, path, "active", "expected true or false");
            obj->setActive(active);
        }
        if (J::member(o, "prefab") && !prefab(o, *obj, error)) return false;
        if (const json* ch = J::member(o, "children")) {
            if (!ch->is_array()) return fail(error, path, "children", "expected a list");
            for (auto& c : *ch)
                if (!object(c, obj, error)) return false;
        }
        return true;
    }

    bool component(const json& c, SceneObject& obj, std::string& error) {
        std::string path = obj.path();
        std::string typeName;
        if (!J::text(J::member(c, "type"), typeName)) return fail(error, path, "type", "every component needs a \"type\"");
        // Checked before addComponent so that an unknown name gets its own message. The type is
        // also needed below to find fields by name.
        const TypeInfo* type = Registry::get().find(typeName);
        if (!type || !type->create) return fail(error, path, typeName, "unknown component type");
        Component* comp = obj.addComponent(typeName);
        if (!comp) return fail(error, path, typeName, "cannot be created");
        if (const json* en = J::member(c, "enabled")) {
            bool enabled = true;
            if (!J::boolean(en, enabled)) return fail(error, path, "enabled", "expected true or false");
            // Only behaviours can be switched off; on other components "enabled" must still be a
            // boolean but has no effect.
            if (auto* b = dynamic_cast<Behaviour*>(comp)) b->setEnabled(enabled);
        }
        const json* fields = J::member(c, "fields");
        if (!fields) return true;
        if (!fields->is_object()) return fail(error, path, "fields", "expected an object of field values");
        // Has no findObject, unlike the context in build(), because values with references never
        // reach the set call in this loop.
        FieldContext ctx;
        ctx.assets = &engine_.assets();
        for (auto& [fname, fval] : fields->items()) {
            const FieldInfo* f = type->field(fname);
            if (!f) return fail(error, path, typeName + "." + fname, "unknown field");
            FieldValue v;
            std::string why;
            if (!toValue(fval, v, why)) return fail(error, path, typeName + "." + fname, why);
            if (containsRef(v)) {
                // The value is moved out, so v must not be used after this line.
                deferred_.push_back(Deferred{comp, f, std::move(v), path});
                continue;
            }
            if (!f->set(*comp, v, ctx)) return fail(error, path, typeName + "." + fname, ctx.error);
        }
        return true;
    }

    Engine& engine_;
    Scene& scene_;
    std::string file_;
    std::vector<Deferred> deferred_;
    std::string refPrefix_;
    std::vector<std::string> prefabStack_;
};

}  // namespace

// The name only labels error messages; no file is opened for it. The builder lives for this one
// call, and its deferred list goes with it.
bool SceneLoader::loadText(Engine& engine, Scene& scene, const std::string& text, const std::string& name,
                           std::string& error) {
    json root;
    std::string why;
    if (!JsonDocument::parse(text, root, why)) {
        error = name + ": " + why;
        return false;
    }
    Builder b(engine, scene, name);
    return b.build(root, error);
}

bool SceneLoader::load(Engine& engine, Scene& scene, const std::string& file, std::string& error) {
    std::string text, why;
    const std::string full = engine.assets().lookUp(file, why);
    if (full.empty()) {
        // Cut to 200 characters so that an overlong name cannot swamp the message.
        error = file.substr(0, 200) + ": cannot look up the scene file: " + why;
        return false;
    }
    if (!WholeFile::read(full, text)) {
        error = file + ": cannot read the scene file";
        return false;
    }
    // Passes the name as given rather than the looked-up path, so errors show what the caller
    // asked for.
    return loadText(engine, scene, text, file, error);
}

// Returns the entries in file order. An empty list of scenes is not an error, so callers must tell
// failure by the error text, which is not cleared here on success.
std::vector<SceneEntry> SceneLoader::readBuildList(const std::string& path, std::string& error) {
    std::vector<SceneEntry> out;
    std::string text;
    if (!WholeFile::read(path, text)) {
        error = path + ": cannot read";
        return out;
    }
    json root;
    std::string why;
    if (!JsonDocument::parse(text, root, why)) {
        error = path + ": " + why;
        return out;
    }
    const json* scenes = JsonDocument::member(root, "scenes");
    if (!scenes || !scenes->is_array()) {
        error = path + ": expected {\"scenes\": [...]}";
        return out;
    }
    for (auto& s : *scenes) {
        SceneEntry e{{}, {}, nullptr};
        if (!JsonDocument::text(JsonDocument::member(s, "name"), e.name) ||
            !JsonDocument::text(JsonDocument::member(s, "file"), e.file)) {
            error = path + ": every scene needs a name and a file";
            // One bad entry discards those already read, so a caller never gets a shortened list
            // whose positions have shifted.
            return {};
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace eng
