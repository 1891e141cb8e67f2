// The sandbox networks' full-screen ads drawn as test ads over a headless game: the card covers
// and blocks the game's buttons, its buttons end the ad, and each network then sends the events
// it sends for that ending.

#include <string>
#include <vector>

#include "engine/core/WidgetHooks.h"
#include "engine/services/Services.h"
#include "engine/services/sandbox/SandboxStage.h"
#include "engine/services/sandbox/TestAdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

using V = std::vector<std::string>;

constexpr double kCountdown = 2;
constexpr float kFrame = 0.25f;  // exact in binary, so the countdown ends on a frame

// A game with one full-screen button, the services, and the overlay as the sandbox's presenter.
class AdScene : public UiTest {
public:
    AdScene() {
        SceneObject* play = place("Play", 0, 0, 800, 480);
        play->add<UiImage>();
        play->add<Button>()->addClickListener([this] { events.push_back("game click"); });
        services = &Services::install(*engine);
        overlay = engine->addSystem(std::make_unique<TestAdOverlay>(*engine, kCountdown));
        services->sandbox()->setPresenter(overlay);
    }

    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine->frame(kFrame);
    }
    void clickAt(const Vec2& at) {
        mouseTo(at.x, at.y);
        mouseButton(true);
        engine->frame(kFrame);
        mouseButton(false);
        engine->frame(kFrame);
    }
    // The middle of an image of the card ("Card", "Card/Finish"), pixels from the bottom left.
    Vec2 centreOf(const std::string& path) const {
        SceneObject* o = overlay->root() ? overlay->root()->findChild(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {-1, -1};
        const ScreenRect r = o->get<UiImage>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    bool cardDrawn(const std::string& title) const { return ui->drawList().findText(title) != nullptr; }
    // Network A's interstitial, loaded, then shown.
    std::shared_ptr<InterstitialAd> showInterstitial() {
        services->networkA().initialize("sandbox-app");
        auto ad = services->networkA().createInterstitial("unit");
        ad->load(AdRequest::Builder().build());
        run(2);
        EXPECT_TRUE(ad->isLoaded());
        ad->show();
        engine->frame(kFrame);
        return ad;
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }
    auto record(std::string name) {
        return [this, name](auto&&...) { events.push_back(name); };
    }

    Services* services = nullptr;
    TestAdOverlay* overlay = nullptr;
    std::vector<std::string> events;
};

TEST(TestAdOverlay, InterstitialCoversTheGameUntilClosedThenTheNetworkSaysClosed) {
    AdScene s;
    auto ad = s.showInterstitial();
    ad->closed.attach(s.record("closed"));
    ASSERT_TRUE(s.overlay->showing());
    EXPECT_TRUE(s.cardDrawn("Test ad - ad network A"));
    EXPECT_TRUE(s.cardDrawn("interstitial"));
    EXPECT_FALSE(s.cardDrawn("Skip"));

    // Neither the dimmed screen nor the card lets a press through to the game, however long the
    // ad stays up (without a presenter it would have ended by itself after its display time).
    s.clickAt({20, 20});
    s.clickAt(s.centreOf("Card"));
    s.run(s.services->sandbox()->config().displaySeconds + 1);
    EXPECT_TRUE(s.take().empty());
    EXPECT_TRUE(s.services->sandbox()->onScreen());

    // Closed as the runner presses it: by path.
    SceneObject* close = s.engine->findPath(std::string(TestAdOverlay::kRootName) + "/Card/Close");
    ASSERT_NE(close, nullptr);
    Pressable* p = dynamic_cast<Pressable*>(close->get<Button>());
    p->pointerDown();
    p->pointerUp(true);
    EXPECT_FALSE(s.overlay->showing());
    EXPECT_FALSE(s.services->sandbox()->onScreen());
    s.engine->frame(kFrame);
    EXPECT_FALSE(s.cardDrawn("Test ad - ad network A"));
    EXPECT_EQ(s.take(), (V{"closed"}));

    s.clickAt({20, 20});
    EXPECT_EQ(s.take(), (V{"game click"}));
}

TEST(TestAdOverlay, WhileUpTheGameBeneathReadsNoInputButTheCardTakesItsClicks) {
    AdScene s;
    auto ad = s.showInterstitial();
    ASSERT_TRUE(s.overlay->showing());

    // A drag on the ad, with a key held: what a camera or the boat would read stays idle.
    Input& in = s.engine->input();
    in.setKey("w", true);
    s.mouseTo(100, 100);
    s.mouseButton(true);
    s.engine->frame(kFrame);
    s.mouseTo(300, 200);
    in.touchDown(1, {50, 50});
    s.engine->frame(kFrame);
    EXPECT_FALSE(in.held("w"));
    EXPECT_FALSE(in.mouseHeld(0));
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_EQ(in.touchCount(), 0u);
    s.mouseButton(false);
    in.touchUp(1, {50, 50});
    s.engine->frame(kFrame);

    // The card's own button is still pressed by a real click, and the game reads again.
    s.clickAt(s.centreOf("Card/Close"));
    EXPECT_FALSE(s.overlay->showing());
    EXPECT_TRUE(in.held("w"));
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
}

struct RewardedCase {
    char network;
    const char* button;  // "Skip" or "Finish"
    V expected;  // the network's events after the press
};

TEST(TestAdOverlay, RewardedVideoFinishesOnlyAfterItsCountdownAndEachNetworkReportsTheEnding) {
    const std::vector<RewardedCase> cases = {
        {'A', "Finish", {"rewarded coins", "closed"}},
        {'A', "Skip", {"closed"}},
        {'B', "Finish", {"reward completed", "dismissed"}},
        {'B', "Skip", {"dismissed"}},
        {'C', "Finish", {"Finished"}},
        {'C', "Skip", {"Skipped"}},
    };
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.network) + " " + c.button);
        AdScene s;
        std::function<void()> show;
        if (c.network == 'A') {
            auto& net = s.services->networkA();
            net.initialize("sandbox-app");
            auto& video = net.rewardBasedVideo();
            video.rewarded.attach([&s](auto&, const AdReward& r) { s.events.push_back("rewarded " + r.type); });
            video.closed.attach(s.record("closed"));
            video.load(AdRequest::Builder().build(), "unit");
            show = [&video] { video.show(); };
        } else if (c.network == 'B') {
            auto& net = s.services->networkB();
            net.start("sandbox-app", "signature");
            net.rewardCompleted.attach(s.record("reward completed"));
            net.dismissed.attach(s.record("dismissed"));
            net.cacheRewardedVideo();
            show = [&net] { net.showRewardedVideo(); };
        } else {
            auto& net = s.services->networkC();
            net.initialize("1234");
            ShowOptions options;
            options.resultCallback = [&s](ShowResult r) { s.events.push_back(showResultName(r)); };
            show = [&net, options] { net.show("rewardedVideo", options); };
        }
        s.run(2);
        show();
        s.engine->frame(kFrame);
        ASSERT_TRUE(s.overlay->showing());
        EXPECT_TRUE(s.cardDrawn(std::string("Test ad - ad network ") + c.network));
        EXPECT_TRUE(s.cardDrawn("rewarded video"));
        EXPECT_FALSE(s.cardDrawn("Close"));
        s.take();

        if (std::string(c.button) == "Finish") {
            EXPECT_TRUE(s.cardDrawn("Reward in 2 s"));
            s.clickAt(s.centreOf("Card/Finish"));
            EXPECT_TRUE(s.overlay->showing()) << "Finish was pressable during the countdown";
            EXPECT_TRUE(s.take().empty());
            s.run(kCountdown);
            EXPECT_EQ(s.overlay->secondsLeft(), 0);
        }
        s.clickAt(s.centreOf(std::string("Card/") + c.button));
        EXPECT_FALSE(s.overlay->showing());
        s.engine->frame(kFrame);
        EXPECT_EQ(s.take(), c.expected);
        EXPECT_FALSE(s.cardDrawn(std::string("Test ad - ad network ") + c.network));
    }
}

TEST(TestAdOverlay, TheCardFitsAndItsButtonsArePressableOnAnyScreenShape) {
    const std::vector<std::pair<int, int>> screens = {{800, 480}, {480, 800}, {1600, 500}, {320, 240}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        AdScene s;
        s.engine->input().setScreenSize(w, h);
        PresentedAd ad{"C", "rewardedVideo", true};
        s.services->sandbox()->present(ad, [](AdOutcome) {});
        s.engine->frame(kFrame);
        const ScreenRect card = s.overlay->root()->findChild("Card")->get<UiImage>()->screenRect();
        EXPECT_GE(card.x, 0);
        EXPECT_GE(card.y, 0);
        EXPECT_LE(card.x + card.width, w);
        EXPECT_LE(card.y + card.height, h);
        for (std::string b : {"Card/Skip", "Card/Finish"})
            EXPECT_EQ(s.ui->selectableAt(s.centreOf(b)), s.overlay->root()->findChild(b)->get<Button>()) << b;
    }
}

// The sandbox holds the overlay and the overlay's card lives in the engine's scenes: whatever
// goes first at shut-down, nothing is left pointing at what is gone (the sanitizer run checks).
TEST(TestAdOverlay, TheEngineShutsDownCleanlyWithAnAdUp) {
    AdScene s;
    std::vector<AdOutcome> outcomes;
    s.services->sandbox()->present({"A", "interstitial", false}, [&](AdOutcome o) { outcomes.push_back(o); });
    s.engine->frame(kFrame);
    s.engine.reset();
    EXPECT_EQ(outcomes, (std::vector<AdOutcome>{AdOutcome::Closed}));
}

}  // namespace
}  // namespace eng::test
