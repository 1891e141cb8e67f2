#include "engine/services/sandbox/TestAdOverlay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace eng {

namespace {

// The card is laid out for this screen and scaled to fit whole on any other, whatever its shape.
constexpr float kReferenceWidth = 800, kReferenceHeight = 480;

const Colour kBackdrop{0, 0, 0, 0.72f};
const Colour kCard{0.13f, 0.15f, 0.19f, 1};
const Colour kTitle{1, 0.78f, 0.2f, 1};
const Colour kBody{0.92f, 0.92f, 0.92f, 1};
const Colour kNote{0.62f, 0.65f, 0.7f, 1};
const Colour kPlainButton{0.34f, 0.37f, 0.43f, 1};
const Colour kFinishButton{0.18f, 0.58f, 0.3f, 1};

// "rewardedVideo" -> "rewarded video": the kinds are code names, the card speaks to a person.
std::string spokenKind(const std::string& kind) {
    std::string out;
    for (char c : kind) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            if (!out.empty()) out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

// An object under parent pinned at anchor (0..1 of the parent) by its own pivot, offset by pos,
// size canvas units.
SceneObject* place(Engine& engine, const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    SceneObject* o = engine.createObject(name, parent);
    UiRect* r = o->add<UiRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

Text* addText(SceneObject* o, const std::string& text, float size, const Colour& colour) {
    Text* t = o->add<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAlign::MiddleCenter;
    t->colour = colour;
    t->raycastTarget = false;
    return t;
}

}  // namespace

TestAdOverlay::TestAdOverlay(Engine& engine, double countdownSeconds) : engine_(engine) {
    setCountdownSeconds(countdownSeconds);
}

TestAdOverlay::~TestAdOverlay() { tearDown(); }

void TestAdOverlay::setCountdownSeconds(double seconds) {
    countdown_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

double TestAdOverlay::secondsLeft() const {
    if (!showing() || !rewarded_) return 0;
    return std::max(0.0, adCountdown_ - (engine_.time().unscaledTime() - startedAt_));
}

void TestAdOverlay::present(const PresentedAd& ad, std::function<void(AdOutcome)> done) {
    // The sandbox shows one ad at a time; should a second come anyway, it replaces the first.
    tearDown();
    done_ = std::move(done);
    rewarded_ = ad.rewarded;
    startedAt_ = engine_.time().unscaledTime();
    adCountdown_ = ad.rewarded ? countdown_ : 0;
    build(ad);
    engine_.input().setHeldByOverlay(true);
    refresh();
}

void TestAdOverlay::dismiss() {
    done_ = nullptr;
    tearDown();
}

void TestAdOverlay::build(const PresentedAd& ad) {
    SceneObject* root = engine_.createObject(kRootName);
    engine_.keepAcrossScenes(*root);
    root_ = root;
    rootId_ = root->id();
    canvas_ = root->add<Canvas>();
    canvas_->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas_->sortOrder = std::numeric_limits<int>::max();

    // Catches every pointer the card does not, so nothing of the game beneath is pressed.
    SceneObject* backdrop = engine_.createObject("Backdrop", root);
    backdrop->add<UiRect>()->stretchToParent();
    backdrop->add<UiImage>()->colour = kBackdrop;

    SceneObject* card = place(engine_, "Card", root, {0.5f, 0.5f}, {0, 0}, {520, 300});
    card->add<UiImage>()->colour = kCard;
    addText(place(engine_, "Title", card, {0.5f, 1}, {0, -22}, {480, 44}),
            "Test ad - ad network " + ad.network, 28, kTitle);
    addText(place(engine_, "Kind", card, {0.5f, 1}, {0, -70}, {480, 32}), spokenKind(ad.kind), 22, kBody);
    addText(place(engine_, "Note", card, {0.5f, 1}, {0, -106}, {480, 24}),
            "Sandbox: no real ad was requested or shown", 15, kNote);

    auto button = [&](const std::string& name, float x, const Colour& colour, AdOutcome outcome) {
        SceneObject* o = place(engine_, name, card, {0.5f, 0}, {x, 24}, {180, 56});
        o->add<UiImage>()->colour = colour;
        Button* b = o->add<Button>();
        b->addClickListener([this, outcome] { viewerChose(outcome); });
        SceneObject* label = engine_.createObject("Label", o);
        label->add<UiRect>()->stretchToParent();
        addText(label, name, 22, kBody);
        return b;
    };
    countdownText_ = nullptr;
    finish_ = nullptr;
    if (ad.rewarded) {
        countdownText_ = addText(place(engine_, "Countdown", card, {0.5f, 1}, {0, -150}, {480, 30}), "", 19, kBody);
        button("Skip", -100, kPlainButton, AdOutcome::Skipped);
        finish_ = button("Finish", 100, kFinishButton, AdOutcome::Finished);
    } else {
        button("Close", 0, kPlainButton, AdOutcome::Closed);
    }
}

void TestAdOverlay::refresh() {
    const Input& in = engine_.input();
    if (in.screenWidth() > 0 && in.screenHeight() > 0)
        canvas_->scaleFactor = std::min(static_cast<float>(in.screenWidth()) / kReferenceWidth,
                                        static_cast<float>(in.screenHeight()) / kReferenceHeight);
    if (!rewarded_) return;
    const double left = secondsLeft();
    finish_->setInteractable(left <= 0);
    countdownText_->text = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                    : "Video complete: Finish collects the reward";
}

void TestAdOverlay::frameStart(Engine&) {
    if (!showing()) return;
    if (!rootAlive()) {
        // Something destroyed the card; end the ad rather than leave the networks waiting on it.
        logWarning("Test ad: its card was removed while it was up; the ad counts as closed");
        root_ = nullptr;
        viewerChose(AdOutcome::Closed);
        return;
    }
    refresh();
}

void TestAdOverlay::sceneUnloading(Engine&, Scene& scene) {
    if (!showing() || &scene != &engine_.persistentScene()) return;
    // Only a shut-down unloads the kept objects. Ending the ad now, while the sandbox still
    // exists, leaves it holding nothing of this overlay whichever of the two goes first.
    root_ = nullptr;
    viewerChose(AdOutcome::Closed);
}

bool TestAdOverlay::rootAlive() const {
    if (!root_) return false;
    for (const auto& r : engine_.persistentScene().roots())
        if (r->id() == rootId_) return !r->destroyRequested();
    return false;
}

void TestAdOverlay::tearDown() {
    // Once its destruction is asked for it neither draws nor catches the pointer, even in this frame.
    if (rootAlive()) engine_.destroy(*root_);
    engine_.input().setHeldByOverlay(false);
    root_ = nullptr;
    rootId_ = 0;
    canvas_ = nullptr;
    countdownText_ = nullptr;
    finish_ = nullptr;
}

void TestAdOverlay::viewerChose(AdOutcome outcome) {
    auto done = std::move(done_);
    done_ = nullptr;
    tearDown();
    if (done) done(outcome);
}

}  // namespace eng
