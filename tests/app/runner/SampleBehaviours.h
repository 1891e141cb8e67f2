#pragma once
// A few behaviours for the runner's own scenes: a level that ends on a timer, a screen that reads
// the result, and a button-like widget the runner can press.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/WidgetHooks.h"

namespace sample {

class LevelTimer : public eng::Behaviour {
public:
    float seconds = 3;        // level length in scaled seconds, > 0
    int flashes = 0;          // counted by the repeating Flash call, twice a second
    void onFirstFrame() override;
    void Flash();
    void Finish();            // ends the level at once as a win

private:
    eng::Routine countDown();
    bool finished_ = false;
};

class ResultReader : public eng::Behaviour {
public:
    int success = -1;         // "LevelSuccess" as read on creation
    void onCreate() override;
};

class SampleButton : public eng::Behaviour, public eng::Pressable, public eng::TextSource {
public:
    std::string label = "OK";          // shown text
    bool enabledForPress = true;       // interactable
    eng::SceneObject* target = nullptr;  // object whose LevelTimer is finished on click
    int clicks = 0;

    void pointerDown() override;
    void pointerUp(bool over) override;
    bool interactable() const override { return enabledForPress; }
    std::string shownText() const override { return label; }

private:
    bool down_ = false;
};

void registerSampleTypes();

}  // namespace sample
