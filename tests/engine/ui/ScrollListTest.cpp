// A scroll list grows with its rows, scrolls by drag and wheel within its bounds, clips its rows
// and lets a drag that starts on a row's button scroll instead of clicking.

#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

class ScrollListTest : public UiTest {
protected:
    // A 200 × 200 viewport at (100, 100), its top edge at y = 300; rows 50 high, 10 apart, 5 below
    // the top.
    ScrollListTest() {
        SceneObject* view = place("List", 100, 100, 200, 200);
        view->add<UiImage>();
        list = view->add<ScrollList>();
        list->spacing = 10;
        list->paddingTop = 5;
        content = engine->createObject("Content", view);
        content->add<UiRect>();
        templ = place("Row", 0, 0, 0, 50, content);
        templ->add<UiImage>();
        templ->add<UiRecorder>();
        HandlerBinding b;
        b.target = templ;
        b.typeName = "UiRecorder";
        b.handler = "Clicked";
        templ->add<Button>()->onClick.push_back(b);
    }
    SceneObject* addRow(const std::string& name) {
        SceneObject* r = engine->instantiate(*templ, content);
        r->setName(name);
        return r;
    }
    void drag(float x, float fromY, float toY) {
        mouseTo(x, fromY);
        mouseButton(true);
        frame();
        for (int i = 1; i <= 4; ++i) {
            mouseTo(x, fromY + (toY - fromY) * static_cast<float>(i) / 4);
            frame();
        }
        mouseButton(false);
        frame();
    }
    void tap(float x, float y) {
        mouseTo(x, y);
        mouseButton(true);
        mouseButton(false);
        frame();
    }

    ScrollList* list = nullptr;
    SceneObject* content = nullptr;
    SceneObject* templ = nullptr;
};

TEST_F(ScrollListTest, ContentGrowsWithItsRows) {
    frame();
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_FLOAT_EQ(list->contentHeight(), 55);
    for (int i = 1; i <= 4; ++i) addRow("Row" + std::to_string(i));
    frame();
    EXPECT_EQ(list->rowCount(), 5);
    EXPECT_FLOAT_EQ(list->contentHeight(), 5 + 5 * 50 + 4 * 10);
    EXPECT_FLOAT_EQ(content->get<UiRect>()->screenRect().height, 295);
    // Stacked from the top, each as wide as the list.
    const ScreenRect r2 = engine->findPath("Canvas/List/Content/Row2")->get<UiRect>()->screenRect();
    EXPECT_FLOAT_EQ(r2.y + r2.height, 300 - 5 - 2 * 60);
    EXPECT_FLOAT_EQ(r2.x, 100);
    EXPECT_FLOAT_EQ(r2.width, 200);
    // Hidden and removed rows leave no gap.
    engine->findPath("Canvas/List/Content/Row1")->setActive(false);
    engine->destroy(*engine->findPath("Canvas/List/Content/Row3"));
    frame();
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_FLOAT_EQ(list->contentHeight(), 5 + 3 * 50 + 2 * 10);
}

TEST_F(ScrollListTest, DraggingScrollsInsteadOfClicking) {
    for (int i = 1; i <= 4; ++i) addRow("Row" + std::to_string(i));
    frame();
    EXPECT_FLOAT_EQ(list->maxScroll(), 95);
    drag(200, 270, 330);  // starts on the first row's button
    EXPECT_FLOAT_EQ(list->scrollOffset(), 60);
    EXPECT_EQ(UiRecorder::calls().size(), 0u);
    // The first row now lies above the viewport: clipped, it cannot be pressed there.
    tap(200, 320);
    EXPECT_EQ(UiRecorder::calls().size(), 0u);
    tap(200, 270);  // the second row has moved under the pointer
    ASSERT_EQ(UiRecorder::calls().size(), 1u);
    EXPECT_EQ(UiRecorder::calls()[0], "click Row1");
    drag(200, 150, 450);  // far past the end: held at the bottom
    EXPECT_FLOAT_EQ(list->scrollOffset(), 95);
    engine->input().addScroll(1);  // one notch up
    mouseTo(200, 200);
    frame();
    EXPECT_FLOAT_EQ(list->scrollOffset(), 55);
    engine->input().addScroll(5);
    frame();
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
}

TEST_F(ScrollListTest, RowsAreDrawnInsideTheViewportClip) {
    frame();
    const auto& cmds = ui->drawList().commands();
    auto push = std::find_if(cmds.begin(), cmds.end(), [](auto& c) { return c.kind == UiDrawCommand::Kind::PushClip; });
    ASSERT_NE(push, cmds.end());
    EXPECT_EQ(push->rect, ScreenRect(100, 180, 200, 200));  // from the top left of the 480-high screen
    auto row = std::find_if(push, cmds.end(), [&](auto& c) { return c.objectId == templ->id(); });
    auto pop = std::find_if(push, cmds.end(), [](auto& c) { return c.kind == UiDrawCommand::Kind::PopClip; });
    EXPECT_LT(row, pop);
}

}  // namespace
}  // namespace eng::test
