#pragma once
// Registration of the UI's component types with their designer fields, and the UI's place in an
// engine.
//
// Scene type names: "Canvas", "UiRect", "CanvasGroup", "Image", "Text", "Button", "HoldButton",
// "Slider", "ScrollList" (and the bases "Widget" and "Selectable").

namespace eng {

class Engine;
class UiSystem;

// Registers every UI type once per process; calling again does nothing.
void registerUiTypes();
// Registers the types and adds a UI system (without a drawing backend) to the engine.
UiSystem& installUi(Engine& engine);

}  // namespace eng
