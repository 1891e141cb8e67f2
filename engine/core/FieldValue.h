#pragma once
// The value of a designer-set field, a handler argument or a runner check, independent of any JSON
// library: scene files, button bindings, the headless runner and instantiate all speak it.

#include <string>
#include <variant>
#include <vector>

namespace eng {

// A reference to an object by path ("Canvas/Panel/Button"), optionally to one of its components by
// registered type name. An empty path is a null reference.
struct ObjectRef {
    std::string path;
    std::string component;
    bool operator==(const ObjectRef&) const = default;
};

// A reference to a data file under the data folder ("meshes/boat.mesh").
struct AssetRef {
    std::string path;
    bool operator==(const AssetRef&) const = default;
};

struct FieldValue;
using FieldList = std::vector<FieldValue>;

struct FieldValue {
    using Storage = std::variant<std::monostate, bool, double, std::string, ObjectRef, AssetRef, FieldList>;
    Storage v;

    FieldValue() = default;
    FieldValue(bool b) : v(b) {}
    FieldValue(int i) : v(static_cast<double>(i)) {}
    FieldValue(float f) : v(static_cast<double>(f)) {}
    FieldValue(double d) : v(d) {}
    FieldValue(const char* s) : v(std::string(s)) {}
    FieldValue(std::string s) : v(std::move(s)) {}
    FieldValue(ObjectRef r) : v(std::move(r)) {}
    FieldValue(AssetRef a) : v(std::move(a)) {}
    FieldValue(FieldList l) : v(std::move(l)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isNumber() const { return std::holds_alternative<double>(v); }
    bool isText() const { return std::holds_alternative<std::string>(v); }
    bool isRef() const { return std::holds_alternative<ObjectRef>(v); }
    bool isAsset() const { return std::holds_alternative<AssetRef>(v); }
    bool isList() const { return std::holds_alternative<FieldList>(v); }

    double number() const { return isNumber() ? std::get<double>(v) : (isBool() && std::get<bool>(v) ? 1.0 : 0.0); }
    const std::string& text() const;
    const FieldList& list() const;
    const ObjectRef& ref() const;
    const AssetRef& asset() const;

    bool operator==(const FieldValue&) const = default;

    // Readable form for logs and runner output: 3, 0.5, true, "text", [1, 2, 3], @Path, <asset>.
    std::string toString() const;
    // Parses the runner's and tests' short form: numbers, true/false, [a, b, c], @path, @path:Type,
    // quoted or bare text. Never fails: anything else is text.
    static FieldValue parse(const std::string& text);
};

}  // namespace eng
