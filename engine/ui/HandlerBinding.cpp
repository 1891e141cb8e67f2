/*
 * Connects widget events to component handlers by name. decode checks a [target, handler,
 * argument] list from a scene and resolves its objects, invoke finds the component and handler
 * again at each call, and encode turns a binding back into the list. A binding holds object
 * references and names, never a component pointer, so removing the component leaves nothing
 * dangling.
 */
#include "engine/ui/HandlerBinding.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {

// Whether a designer's argument suits the handler; null is always allowed (the event's value or
// the kind's zero stands in for it).
bool argumentFits(ArgKind kind, const FieldValue& arg, std::string& why) {
    if (arg.isNull()) return true;
    switch (kind) {
        case ArgKind::None: why = "takes no argument"; return false;
        case ArgKind::Int:
            // Casting to an integer and back finds fractions: 3.0 survives, while 3.5 comes back
            // as 3 and is refused.
            if (arg.isNumber() && arg.number() == static_cast<double>(static_cast<long long>(arg.number()))) return true;
            why = "takes a whole number";
            return false;
        case ArgKind::Float:
            if (arg.isNumber()) return true;
            why = "takes a number";
            return false;
        case ArgKind::Text:
            if (arg.isText()) return true;
            why = "takes a text";
            return false;
        case ArgKind::Object:
            if (arg.isRef()) return true;
            why = "takes an object reference";
            return false;
        case ArgKind::Bool:
            if (arg.isBool()) return true;
            why = "takes true or false";
            return false;
    }
    return false;
}

// Kinds without a zero of their own, None and Object, get a null value.
FieldValue zeroOf(ArgKind kind) {
    switch (kind) {
        case ArgKind::Int:
        case ArgKind::Float: return FieldValue(0.0);
        case ArgKind::Text: return FieldValue(std::string());
        case ArgKind::Bool: return FieldValue(false);
        default: return FieldValue();
    }
}

}  // namespace

bool HandlerBinding::invoke(const FieldValue* eventValue) const {
    // Tested before the plain null case below: a target that has gone is logged, while a binding
    // that was never set returns false quietly.
    if (target.expired()) {
        logWarning("UI: the object of handler '" + typeName + "." + handler + "' is gone");
        return false;
    }
    Engine* engine = Engine::current();
    if (!target || !engine) return false;
    // On its way out (with its scene, or destroyed this frame): a button held as the scene
    // changes lets go then, which is no fault to report.
    if (target->destroyRequested()) return false;
    Component* c = target->getComponent(typeName);
    const TypeInfo* type = c ? c->type() : nullptr;
    const HandlerInfo* h = type ? type->handler(handler) : nullptr;
    // One test covers a missing component, a component without type information and an unknown
    // handler name.
    if (!h) {
        logWarning("UI: object '" + target->path() + "' has no handler '" + typeName + "." + handler + "'");
        return false;
    }
    FieldValue value = arg;
    // The designer's argument wins, then the event's number, then the kind's zero. With no
    // argument set, a slider event of 0.7 reaches a Float handler as 0.7, but an Int handler gets
    // 0.
    if (value.isNull()) {
        if (eventValue && h->arg == ArgKind::Float && eventValue->isNumber()) value = *eventValue;
        else value = zeroOf(h->arg);
    }
    FieldContext ctx;
    ctx.assets = &engine->assets();
    SceneObject* argObj = argObject;  // null once it has gone
    // Ignores the path it is given and returns the object resolved at load, so the argument still
    // arrives after that object has been renamed or moved.
    ctx.findObject = [argObj](const std::string&) { return argObj; };
    h->invoke(*c, value, ctx);
    return true;
}

void invokeAll(const std::vector<HandlerBinding>& bindings, const FieldValue* eventValue) {
    // A handler may change the list (a button rebinding itself); call a copy.
    std::vector<HandlerBinding> copy = bindings;
    // The result of each call is ignored, so one that returns false does not keep the later ones
    // from running.
    for (const auto& b : copy) b.invoke(eventValue);
}

bool FieldCodec<HandlerBinding>::decode(const FieldValue& v, HandlerBinding& out, FieldContext& ctx) {
    // Null stands for an unbound handler and is a valid value; encode writes the same for a
    // binding without a target.
    if (v.isNull()) { out = HandlerBinding{}; return true; }
    if (!v.isList() || v.list().size() < 2 || v.list().size() > 3 || !v.list()[0].isRef() || !v.list()[1].isText()) {
        ctx.error = "expected a binding {\"target\": path, \"handler\": \"Type.Handler\", \"arg\": value}";
        return false;
    }
    const ObjectRef& ref = v.list()[0].ref();
    const std::string& name = v.list()[1].text();
    FieldValue arg = v.list().size() == 3 ? v.list()[2] : FieldValue();
    const std::string what = "handler '" + ref.component + "." + name + "'";
    // Without a finder the object counts as not found, so a context that lacks one gives an error
    // and not a call to an empty function.
    SceneObject* obj = ctx.findObject ? ctx.findObject(ref.path) : nullptr;
    if (!obj) { ctx.error = what + ": no object at '" + ref.path + "'"; return false; }
    const TypeInfo* type = Registry::get().find(ref.component);
    if (!type) { ctx.error = what + ": unknown type '" + ref.component + "'"; return false; }
    if (!obj->getComponent(ref.component)) {
        ctx.error = what + ": object '" + ref.path + "' has no " + ref.component;
        return false;
    }
    const HandlerInfo* h = type->handler(name);
    if (!h) { ctx.error = what + ": " + ref.component + " has no handler '" + name + "'"; return false; }
    std::string why;
    if (!argumentFits(h->arg, arg, why)) { ctx.error = what + " " + why; return false; }
    HandlerBinding b;
    b.target = obj;
    b.typeName = ref.component;
    b.handler = name;
    b.arg = arg;
    // A reference with an empty path leaves argObject null and is no error. findObject can be
    // called untested here, because obj could not have been found without it.
    if (arg.isRef() && !arg.ref().path.empty()) {
        b.argObject = ctx.findObject(arg.ref().path);
        if (!b.argObject) { ctx.error = what + ": no object at '" + arg.ref().path + "'"; return false; }
    }
    // out is assigned only after every check has passed, so a failed decode leaves the caller's
    // binding as it was.
    out = std::move(b);
    return true;
}

FieldValue FieldCodec<HandlerBinding>::encode(const HandlerBinding& b) {
    if (!b.target) return FieldValue();
    FieldValue arg = b.arg;
    // Paths are taken from the live objects, so one that was moved or renamed since loading is
    // written under its present path. The component name exists only in the stored argument and is
    // carried over from there.
    if (b.argObject) arg = ObjectRef{b.argObject->path(), arg.isRef() ? arg.ref().component : ""};
    return FieldList{FieldValue(ObjectRef{b.target->path(), b.typeName}), FieldValue(b.handler), arg};
}

}  // namespace eng
