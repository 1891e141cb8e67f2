// Button, hold-button and slider bindings written in scene files: what the loader accepts, what it
// refuses with which message, and what a click or a drag calls.

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// The separator goes in only when text is already there, so two calls read "say play|pick 3" and
// no calls give an empty string. One comparison against the result therefore checks the number,
// the order and the arguments of the calls together.
std::string joined() {
    std::string s;
    for (const auto& c : UiRecorder::calls()) s += (s.empty() ? "" : "|") + c;
    return s;
}

// A menu canvas with a button bound as given and a slider bound to Value.
std::string menuScene(const std::string& binding) {
    // The binding text is pasted as it stands between the brackets of onClick, so it may hold one
    // object, several separated by commas, or nothing, which leaves the button with an empty list.
    // Anchors and pivots of 0 make anchoredPosition the corner of each rectangle: Play covers
    // (100, 100)-(300, 200) and Volume (400, 100)-(600, 120). The pointer positions in the tests
    // depend on these numbers.
    return R"({"objects": [
      {"name": "Handlers", "components": [{"type": "UiRecorder"}]},
      {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}},
          {"type": "Image", "fields": {"colour": [0.2, 0.6, 1, 1]}},
          {"type": "Button", "fields": {"onClick": [)" +
           binding + R"(]}}]},
        {"name": "Volume", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "anchoredPosition": [400, 100], "sizeDelta": [200, 20]}},
          {"type": "Image"},
          {"type": "Slider", "fields": {"maxValue": 10, "value": 2,
             "onValueChanged": [{"target": "Handlers", "handler": "UiRecorder.Value"}]}}]}
      ]}]})";
}

// The file name is only a label for text that comes from memory; the refusal test looks for it in
// the message. The fixture is a parameter because that test loads into instances of its own.
bool load(UiTest& t, const std::string& text, std::string& error) {
    return SceneLoader::loadText(*t.engine, t.engine->activeScene(), text, "bindings.json", error);
}

TEST_F(UiTest, SceneBindingsRunInOrderWithTheirArguments) {
    std::string error;
    ASSERT_TRUE(load(*this,
                     menuScene(R"({"target": "Handlers", "handler": "UiRecorder.Say", "arg": "play"},
                                  {"target": "Handlers", "handler": "UiRecorder.Pick", "arg": 3},
                                  {"target": "Handlers", "handler": "UiRecorder.Clicked"})"),
                     error))
        << error;
    // This point is inside Play. Press and release are given a frame each, so the click comes in
    // the second one.
    mouseTo(150, 150);
    mouseButton(true);
    frame();
    mouseButton(false);
    frame();
    // The last binding has no argument, and its entry shows the name of the object holding the
    // recorder.
    EXPECT_EQ(joined(), "say play|pick 3|click Handlers");
}

TEST_F(UiTest, SliderDragPassesTheNewValue) {
    std::string error;
    ASSERT_TRUE(load(*this, menuScene(""), error)) << error;
    auto* slider = engine->findPath("Menu/Volume")->get<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 2);  // set by the scene without an event
    // The track is 200 wide from x = 400 and maxValue is 10, so x = 450 gives 50 / 200 * 10 = 2.5
    // and x = 500 gives 5. At x = 900 the same sum would give 25, which is held at 10.
    mouseTo(450, 110);  // a quarter along
    mouseButton(true);
    frame();
    mouseTo(500, 110);  // halfway
    frame();
    mouseTo(900, 110);  // beyond the end: clamped
    frame();
    mouseButton(false);
    frame();
    // There are three entries for three moves: the starting value of 2 left none, and neither did
    // the release.
    EXPECT_EQ(joined(), "value 2.500000|value 5.000000|value 10.000000");
    // The recorded calls were compared above, so whatever this change sends does not matter here;
    // only the rounded value does.
    slider->wholeNumbers = true;
    slider->setValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

struct Refusal {
    const char* binding;
    const char* message;  // part of the loader's message
};

TEST_F(UiTest, BadBindingsAreRefusedWithTheirName) {
    // Each row has one fault and is otherwise a binding the scene could hold, so the message can
    // be tied to that fault. For example, Menu exists but carries no UiRecorder, and 2.5 is a
    // number but not a whole one.
    const std::vector<Refusal> cases = {
        {R"({"target": "Handlers", "handler": "UiRecorder.Nope"})", "UiRecorder has no handler 'Nope'"},
        {R"({"target": "Handlers", "handler": "Nope.Say"})", "unknown type 'Nope'"},
        {R"({"target": "Missing", "handler": "UiRecorder.Say"})", "no object at 'Missing'"},
        {R"({"target": "Menu", "handler": "UiRecorder.Say"})", "object 'Menu' has no UiRecorder"},
        {R"({"target": "Handlers", "handler": "UiRecorder.Say", "arg": 3})", "takes a text"},
        {R"({"target": "Handlers", "handler": "UiRecorder.Pick", "arg": 2.5})", "takes a whole number"},
        {R"({"target": "Handlers", "handler": "UiRecorder.Clicked", "arg": 1})", "takes no argument"},
        {R"({"target": "Handlers", "handler": "Clicked"})", "must be written as Type.Handler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binding);
        // A separate engine for each case keeps the objects of one load from being found by the
        // next. GoogleTest calls SetUp only on fixtures it creates itself, so this instance has to
        // be usable straight from its constructor.
        UiTest fresh;
        std::string error;
        EXPECT_FALSE(load(fresh, menuScene(c.binding), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("bindings.json"), std::string::npos) << error;
        // This is the object that owns the button, not the target, so the author of a scene can
        // find the binding to correct.
        EXPECT_NE(error.find("Menu/Play"), std::string::npos) << error;
    }
}

TEST_F(UiTest, CopiedButtonsCallTheirOwnCopy) {
    std::string error;
    // Row is the target of its own button, which makes it possible to see whether a copy still
    // points at the original.
    ASSERT_TRUE(load(*this, R"({"objects": [{"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "Row", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "anchoredPosition": [0, 0], "sizeDelta": [100, 100]}},
          {"type": "Image"}, {"type": "UiRecorder"},
          {"type": "Button", "fields": {"onClick": [{"target": "Menu/Row", "handler": "UiRecorder.Clicked"}]}}]}]}]})",
                     error))
        << error;
    SceneObject* row = engine->findPath("Menu/Row");
    SceneObject* copy = engine->instantiate(*row, row->parent());
    // The recorder writes the name of its object, so the two need different names to be told apart
    // in the result.
    copy->setName("Copy");
    copy->get<UiRect>()->anchoredPosition = {200, 0};
    // click() runs the handlers directly, without pointer or frame. The copy goes first, so a
    // binding still aimed at Row would show up as the first entry.
    copy->get<Button>()->click();
    row->get<Button>()->click();
    EXPECT_EQ(joined(), "click Copy|click Row");
    // The encoded target is a path, and it has to carry the new name Menu/Copy. The empty last
    // value stands for the argument the binding does not have.
    EXPECT_EQ(FieldCodec<HandlerBinding>::encode(copy->get<Button>()->onClick[0]),
              FieldValue(FieldList{FieldValue(ObjectRef{"Menu/Copy", "UiRecorder"}), FieldValue("Clicked"), FieldValue()}));
}

}  // namespace
}  // namespace eng::test
