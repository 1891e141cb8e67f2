#pragma once
// A designer's binding of a widget event to a handler of a component: the scene writes
//   {"target": "Canvas/Menu", "handler": "MainMenu.PlayButton", "arg": "LevelSelection"}
// and the loader hands it over as [@Canvas/Menu:MainMenu, "PlayButton", "LevelSelection"]. The
// binding is checked when the scene loads (the object exists, carries that type, the type has the
// handler and the argument suits it) and the handler is looked up again at every call, so a
// component removed since then is one log line, not a crash.

#include "engine/core/Ref.h"
#include <string>
#include <vector>

#include "engine/core/FieldValue.h"
#include "engine/core/Registry.h"

namespace eng {

class SceneObject;
class Engine;

struct HandlerBinding {
    Ref<SceneObject> target;  // object holding the handler's component; null: unbound
    std::string typeName;  // registered type of the component ("MainMenu")
    std::string handler;  // handler name ("PlayButton")
    // Designer-set argument; null for a handler without one, or to pass the event's own value
    // (a slider's new value) to a handler that takes a float.
    FieldValue arg;
    Ref<SceneObject> argObject;  // the resolved object of an object argument

    // Calls the handler; eventValue fills a missing argument of a matching kind. False (with a
    // log line) when the target is gone or no longer has the component or the handler.
    bool invoke(const FieldValue* eventValue = nullptr) const;
};

// Calls every binding of a list in order; a failing one does not stop the others.
void invokeAll(const std::vector<HandlerBinding>& bindings, const FieldValue* eventValue = nullptr);


template <>
struct FieldCodec<HandlerBinding> {
    static constexpr const char* kind = "binding";
    static bool decode(const FieldValue& v, HandlerBinding& out, FieldContext& ctx);
    static FieldValue encode(const HandlerBinding& b);
    static void remap(HandlerBinding& b, const ObjectRemap& m) {
        if (b.target) b.target = m(b.target);
        if (b.argObject) b.argObject = m(b.argObject);
    }
};

}  // namespace eng
