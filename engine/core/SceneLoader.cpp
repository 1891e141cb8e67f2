#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/WholeFile.h"

namespace eng {

using nlohmann::json;

namespace {

bool containsRef(const FieldValue& v) {
    if (v.isRef()) return true;
    if (v.isList())
        for (auto& x : v.list())
            if (containsRef(x)) return true;
    return false;
}

class Builder {
public:
    Builder(Engine& e, Scene& s, std::string file) : engine_(e), scene_(s), file_(std::move(file)) {}

    bool build(const json& root, std::string& error) {
        if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
            return fail(error, "", "objects", "expected an object with an \"objects\" list");
        for (auto& o : root["objects"])
            if (!object(o, nullptr, error)) return false;
        FieldContext ctx;
        ctx.assets = &engine_.assets();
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
    struct Deferred {
        Component* component;
        const FieldInfo* field;
        FieldValue value;
        std::string path;
    };

    bool fail(std::string& error, const std::string& path, const std::string& name, const std::string& why) {
        error = file_ + ": object '" + path + "': '" + name + "': " + why;
        return false;
    }

    bool toValue(const json& j, FieldValue& out, std::string& why) {
        switch (j.type()) {
            case json::value_t::null: out = FieldValue(); return true;
            case json::value_t::boolean: out = FieldValue(j.get<bool>()); return true;
            case json::value_t::number_integer:
            case json::value_t::number_unsigned:
            case json::value_t::number_float: out = FieldValue(j.get<double>()); return true;
            case json::value_t::string: out = FieldValue(j.get<std::string>()); return true;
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
                if (j.contains("ref") && j["ref"].is_string()) {
                    out = FieldValue(ObjectRef{refPath(j["ref"].get<std::string>()),
                                               j.value("component", std::string())});
                    return true;
                }
                if (j.contains("asset") && j["asset"].is_string()) {
                    out = FieldValue(AssetRef{j["asset"].get<std::string>()});
                    return true;
                }
                if (j.contains("target") && j.contains("handler") && j["target"].is_string() &&
                    j["handler"].is_string()) {
                    // A button binding: [@target:Type, "Handler", arg]
                    std::string h = j["handler"].get<std::string>();
                    auto dot = h.rfind('.');
                    if (dot == std::string::npos) {
                        why = "handler '" + h + "' must be written as Type.Handler";
                        return false;
                    }
                    FieldValue arg;
                    if (j.contains("arg") && !toValue(j["arg"], arg, why)) return false;
                    out = FieldValue(FieldList{FieldValue(ObjectRef{refPath(j["target"].get<std::string>()), h.substr(0, dot)}),
                                               FieldValue(h.substr(dot + 1)), arg});
                    return true;
                }
                why = "an object value must be {\"ref\": ...}, {\"asset\": ...} or a binding";
                return false;
            }
            default: why = "unsupported value"; return false;
        }
    }

    bool vec3(const json& o, const char* key, Vec3& out, std::string& why) {
        if (!o.contains(key)) return true;
        const json& v = o[key];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            why = "expected [x, y, z]";
            return false;
        }
        out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        return true;
    }

    // "./Spot" inside a prefab names an object under the object that includes the prefab.
    std::string refPath(const std::string& p) const {
        if (p.rfind("./", 0) != 0) return p;
        return refPrefix_.empty() ? p.substr(2) : refPrefix_ + "/" + p.substr(2);
    }

    // {"name": "Level3", "prefab": "scenes/prefabs/level03.json", ...}: the prefab file's objects
    // become children of this object, before the object's own children.
    bool prefab(const json& o, SceneObject& obj, std::string& error) {
        const std::string path = obj.path();
        if (!o["prefab"].is_string()) return fail(error, path, "prefab", "expected a file path");
        std::string file = o["prefab"].get<std::string>();
        if (prefabStack_.size() >= 8 || std::find(prefabStack_.begin(), prefabStack_.end(), file) != prefabStack_.end())
            return fail(error, path, "prefab", "'" + file + "' includes itself");
        std::string text;
        if (!WholeFile::read(engine_.assets().resolve(file), text))
            return fail(error, path, "prefab", "cannot read '" + file + "'");
        json root = json::parse(text, nullptr, false);
        if (root.is_discarded() || !root.is_object() || !root.contains("objects") || !root["objects"].is_array())
            return fail(error, path, "prefab", "'" + file + "' is not a scene file with an \"objects\" list");
        std::string outerFile = file_, outerPrefix = refPrefix_;
        file_ = file;
        refPrefix_ = path;
        prefabStack_.push_back(file);
        bool ok = true;
        for (auto& child : root["objects"])
            if (!(ok = object(child, &obj, error))) break;
        prefabStack_.pop_back();
        file_ = outerFile;
        refPrefix_ = outerPrefix;
        return ok;
    }

    bool object(const json& o, SceneObject* parent, std::string& error) {
        std::string parentPath = parent ? parent->path() + "/" : "";
        if (!o.is_object()) return fail(error, parentPath + "?", "object", "expected an object");
        std::string name = o.value("name", std::string("Object"));
        if (!o.contains("name") || !o["name"].is_string()) return fail(error, parentPath + "?", "name", "every object needs a name");
        if (name.find('/') != std::string::npos) return fail(error, parentPath + name, "name", "names cannot hold '/'");
        SceneObject* obj = engine_.createObject(name, parent);
        std::string path = obj->path();
        for (auto& [key, val] : o.items()) {
            static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                          "components", "children", "comment", "prefab"};
            bool ok = false;
            for (auto* k : known) ok = ok || key == k;
            if (!ok) return fail(error, path, key, "unknown object key");
        }
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) return fail(error, path, "tag", "expected a text");
            obj->setTag(o["tag"].get<std::string>());
        }
        if (o.contains("layer")) {
            if (!o["layer"].is_number_integer() || o["layer"].get<int>() < 0 || o["layer"].get<int>() > 31)
                return fail(error, path, "layer", "expected a whole number 0..31");
            obj->setLayer(o["layer"].get<int>());
        }
        std::string why;
        Vec3 p{0, 0, 0}, r{0, 0, 0}, s{1, 1, 1};
        if (!vec3(o, "position", p, why)) return fail(error, path, "position", why);
        if (!vec3(o, "rotation", r, why)) return fail(error, path, "rotation", why);
        if (!vec3(o, "scale", s, why)) return fail(error, path, "scale", why);
        obj->transform().setLocalPosition(p);
        obj->transform().setLocalEulerAngles(r);
        obj->transform().setLocalScale(s);
        if (o.contains("components")) {
            if (!o["components"].is_array()) return fail(error, path, "components", "expected a list");
            for (auto& c : o["components"])
                if (!component(c, *obj, error)) return false;
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) return fail(error, path, "active", "expected true or false");
            obj->setActive(o["active"].get<bool>());
        }
        if (o.contains("prefab") && !prefab(o, *obj, error)) return false;
        if (o.contains("children")) {
            if (!o["children"].is_array()) return fail(error, path, "children", "expected a list");
            for (auto& ch : o["children"])
                if (!object(ch, obj, error)) return false;
        }
        return true;
    }

    bool component(const json& c, SceneObject& obj, std::string& error) {
        std::string path = obj.path();
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return fail(error, path, "type", "every component needs a \"type\"");
        std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = Registry::get().find(typeName);
        if (!type || !type->create) return fail(error, path, typeName, "unknown component type");
        Component* comp = obj.addComponent(typeName);
        if (!comp) return fail(error, path, typeName, "cannot be created");
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) return fail(error, path, "enabled", "expected true or false");
            if (auto* b = dynamic_cast<Behaviour*>(comp)) b->setEnabled(c["enabled"].get<bool>());
        }
        if (!c.contains("fields")) return true;
        if (!c["fields"].is_object()) return fail(error, path, "fields", "expected an object of field values");
        FieldContext ctx;
        ctx.assets = &engine_.assets();
        for (auto& [fname, fval] : c["fields"].items()) {
            const FieldInfo* f = type->field(fname);
            if (!f) return fail(error, path, typeName + "." + fname, "unknown field");
            FieldValue v;
            std::string why;
            if (!toValue(fval, v, why)) return fail(error, path, typeName + "." + fname, why);
            if (containsRef(v)) {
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

bool SceneLoader::loadText(Engine& engine, Scene& scene, const std::string& text, const std::string& name,
                           std::string& error) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = name + ": not valid JSON";
        return false;
    }
    Builder b(engine, scene, name);
    return b.build(root, error);
}

bool SceneLoader::load(Engine& engine, Scene& scene, const std::string& file, std::string& error) {
    std::string text;
    std::string full = engine.assets().resolve(file);
    if (!WholeFile::read(full, text)) {
        error = file + ": cannot read the scene file";
        return false;
    }
    return loadText(engine, scene, text, file, error);
}

std::vector<SceneEntry> SceneLoader::readBuildList(const std::string& path, std::string& error) {
    std::vector<SceneEntry> out;
    std::string text;
    if (!WholeFile::read(path, text)) {
        error = path + ": cannot read";
        return out;
    }
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
        error = path + ": expected {\"scenes\": [...]}";
        return out;
    }
    for (auto& s : root["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() ||
            !s["file"].is_string()) {
            error = path + ": every scene needs a name and a file";
            return {};
        }
        out.push_back(SceneEntry{s["name"].get<std::string>(), s["file"].get<std::string>(), nullptr});
    }
    return out;
}

}  // namespace eng
