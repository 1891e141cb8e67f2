/*
 * Paints the interface's pictures in code and returns them as a list of named canvases. A shape is
 * a function of a point that is negative inside and positive outside, with y growing downward;
 * small helpers join, cut, shift and grow shapes, and a canvas fills them with a flat colour or a
 * gradient. Later fills cover earlier ones, so the order of the fill calls is part of every
 * picture. Shared looks such as the glossy body, the white glyph and the app frame are helpers
 * that the picture functions call, and paintAll() at the end runs those functions and fixes the
 * order of the list.
 */
#include "tools/uigen/Pictures.h"

#include <cmath>

// Section index
//   1. Shared looks: glossy bodies, shadows, white glyphs
//   2. Buttons and panels
//   3. Tiles, locks, stars, coins
//   4. Logo and backgrounds
//   5. Icons

namespace uigen {

namespace {

constexpr float kPi = 3.14159265358979f;

// ---- 1. Shared looks ----------------------------------------------------------------------------

struct Tone {
    // Light and dark are the top and bottom of the body's gradient; edge is the flat colour left
    // showing as the rim.
    Col light, dark, edge;
};

const Tone kGreen{hex(0x7BE05A), hex(0x2FA51C), hex(0x1B6B10)};
const Tone kOrange{hex(0xFFC54D), hex(0xF27A0C), hex(0xA84A00)};
const Tone kBlue{hex(0x5CC2FF), hex(0x1D72D8), hex(0x0E3F85)};
const Tone kRed{hex(0xFF7A6B), hex(0xD9302A), hex(0x8A1510)};
const Tone kPurple{hex(0xC58BFF), hex(0x7B3FD6), hex(0x48207F)};
const Tone kGold{hex(0xFFE066), hex(0xF5A400), hex(0xA85F00)};

// A raised, glossy body: a soft shadow below, a dark rim, a vertical gradient and a sheen on top.
void glossy(Canvas& c, const Shape& body, float top, float bottom, const Tone& t, float rim) {
    // The shadow follows the rim: a rim of 6 puts it 7.2 lower with a softness of 9. It comes
    // first, so the body hides all but its lower fringe.
    c.fill(moved(body, 0, rim * 1.2f), withAlpha(hex(0x000000), 0.30f), rim * 1.5f);
    c.fill(body, t.edge);
    Shape inner = grow(body, -rim);
    // The gradient's limits come from the caller, not from the shape, so top and bottom have to
    // match the body's real extent or the colours shift.
    c.fill(inner, vertical(top, t.light, bottom, t.dark));
    const float mid = top + (bottom - top) * 0.48f;
    // The half-plane is negative above mid, so the intersection keeps only the upper part. For a
    // body from 6 to 114, mid is 57.84. The extra shrink leaves a thin line of the gradient
    // visible around the sheen.
    Shape upper = intersect(grow(inner, -rim * 0.6f), [mid](P2 p) { return p.y - mid; });
    c.fill(upper, vertical(top, withAlpha(hex(0xFFFFFF), 0.55f), mid, withAlpha(hex(0xFFFFFF), 0.10f)));
}

// A white glyph with a soft drop shadow, as icons sit on coloured buttons.
void glyph(Canvas& c, const Shape& s) {
    c.fill(moved(s, 0, 4), withAlpha(hex(0x000000), 0.28f), 4);
    c.fill(s, hex(0xFFFFFF));
}

Picture button(const char* name, const Tone& t) {
    Canvas c(440, 128);
    // The 6 and 114 passed to glossy() repeat the rectangle's top and bottom; change them
    // together. The 14 rows below the body are room for the shadow.
    glossy(c, roundRect(8, 6, 432, 114, 40), 6, 114, t, 6);
    return {name, std::move(c)};
}

Picture roundButton(const char* name, const Tone& t) {
    Canvas c(144, 144);
    // The gradient limits follow from the circle: 68 - 62 = 6 and 68 + 62 = 130.
    glossy(c, circle(72, 68, 62), 6, 130, t, 6);
    return {name, std::move(c)};
}

// The on-screen joystick: a ring the knob moves in, and the knob itself.
Picture joystickBase() {
    Canvas c(256, 256);
    c.fill(circle(128, 128, 120), withAlpha(hex(0x0E3F85), 0.35f), 4);
    c.fill(ring(128, 128, 112, 7), withAlpha(hex(0xFFFFFF), 0.75f), 2);
    for (int k = 0; k < 4; ++k) {
        // Four arrowheads, a quarter turn apart, point outward. (x, y) is the middle of the base
        // at radius 92, the tip lies 12 further out, and (tx, ty) runs at right angles to give a
        // base 20 wide. For k = 0 the tip is (232, 128) and the base corners are (220, 138) and
        // (220, 118).
        const float a = static_cast<float>(k) * kPi / 2;
        const float x = 128 + std::cos(a) * 92, y = 128 + std::sin(a) * 92;
        const float tx = -std::sin(a) * 10, ty = std::cos(a) * 10;
        c.fill(polygon({{x + std::cos(a) * 12, y + std::sin(a) * 12}, {x + tx, y + ty}, {x - tx, y - ty}}),
               withAlpha(hex(0xFFFFFF), 0.8f), 1.5f);
    }
    return {"joystick_base.png", std::move(c)};
}

Picture joystickKnob() {
    Canvas c(144, 144);
    glossy(c, circle(72, 68, 60), 8, 128, kBlue, 6);
    c.fill(ring(72, 68, 30, 4), withAlpha(hex(0xFFFFFF), 0.6f), 1.5f);
    return {"joystick_knob.png", std::move(c)};
}

// The speed pedal: a ribbed, tall foot plate.
Picture pedal() {
    Canvas c(160, 256);
    glossy(c, roundRect(12, 8, 148, 244, 26), 8, 244, kGold, 7);
    for (int k = 0; k < 6; ++k) {
        // The ribs run from y = 52 to 202 in steps of 30, inside the plate's 8 to 244.
        const float y = 52 + static_cast<float>(k) * 30;
        c.fill(capsule({40, y}, {120, y}, 6), withAlpha(hex(0xA85F00), 0.8f), 1.5f);
    }
    return {"pedal.png", std::move(c)};
}

// ---- 2. Panels ----------------------------------------------------------------------------------

Picture panel() {
    Canvas c(960, 600);
    Shape outer = roundRect(12, 10, 948, 584, 56);
    c.fill(moved(outer, 0, 10), withAlpha(hex(0x000000), 0.35f), 14);
    c.fill(outer, hex(0x164A8A));
    Shape body = grow(outer, -12);
    // The limits are the outer rectangle's 10 and 584 moved in by the 12 wide blue rim.
    c.fill(body, vertical(22, hex(0xFFFBEA), 572, hex(0xFFE2A0)));
    c.fill(subtract(grow(body, -10), grow(body, -14)), withAlpha(hex(0xE0B25C), 0.8f));
    return {"panel.png", std::move(c)};
}

Picture darkPanel() {
    Canvas c(960, 600);
    // Canvas, outline and shadow equal those of panel(). The rim is 10 wide here instead of 12,
    // hence the gradient limits 20 and 574.
    Shape outer = roundRect(12, 10, 948, 584, 56);
    c.fill(moved(outer, 0, 10), withAlpha(hex(0x000000), 0.35f), 14);
    c.fill(outer, hex(0xFFFFFF, 0.9f));
    Shape body = grow(outer, -10);
    c.fill(body, vertical(20, hex(0x2C8FE0), 574, hex(0x0C3F86)));
    return {"panel_blue.png", std::move(c)};
}

Picture ribbon() {
    Canvas c(640, 140);
    const Col tail = hex(0xA81E1E);
    // The fifth point, (45, 80), pulls the outer edge inward and makes the swallowtail notch. The
    // right tail mirrors the left about x = 320, so 110 becomes 530.
    c.fill(polygon({{10, 40}, {110, 40}, {110, 120}, {10, 120}, {45, 80}}), tail);
    c.fill(polygon({{630, 40}, {530, 40}, {530, 120}, {630, 120}, {595, 80}}), tail);
    // The dark triangles are the folds between band and tails. Tails and folds are painted before
    // the band, which then covers their inner ends.
    c.fill(polygon({{90, 108}, {130, 130}, {130, 108}}), hex(0x6B0D0D));
    c.fill(polygon({{550, 108}, {510, 130}, {510, 108}}), hex(0x6B0D0D));
    glossy(c, roundRect(80, 8, 560, 112, 18), 8, 112, kRed, 5);
    return {"ribbon.png", std::move(c)};
}

// ---- 3. Tiles, locks, stars, coins ------------------------------------------------------------

Picture tile() {
    Canvas c(256, 256);
    Shape body = roundRect(10, 8, 246, 240, 44);
    c.fill(moved(body, 0, 8), withAlpha(hex(0x000000), 0.3f), 8);
    c.fill(body, hex(0xFFFFFF));
    Shape inner = grow(body, -9);
    c.fill(inner, vertical(18, hex(0x6FD3FF), 232, hex(0x1B78D6)));
    // A wave across the lower part, the sea the levels are played on.
    Shape wave = [](P2 p) { return (150.0f + 10.0f * std::sin(p.x / 256.0f * 2 * kPi * 1.5f)) - p.y; };
    // The wave is negative below its curve, so this tints only the lower part of the tile. The
    // curve swings between y = 140 and 160 and makes one and a half periods across the 256 wide
    // canvas.
    c.fill(intersect(inner, wave), withAlpha(hex(0x0A4FA8), 0.45f));
    Shape upper = intersect(grow(inner, -6), [](P2 p) { return p.y - 110; });
    c.fill(upper, vertical(18, withAlpha(hex(0xFFFFFF), 0.5f), 110, withAlpha(hex(0xFFFFFF), 0.05f)));
    return {"tile.png", std::move(c)};
}

Picture lockCover() {
    Canvas c(256, 256);
    c.fill(roundRect(10, 8, 246, 240, 44), withAlpha(hex(0x10213F), 0.62f));
    // The padlock sits low, leaving the top of the tile to the level's number.
    Shape shackle = intersect(ring(128, 142, 34, 10), [](P2 p) { return p.y - 150; });
    // The ring is kept only above y = 150, and the two legs carry it on downward at x = 128 - 34
    // and 128 + 34. They end at 164, behind the lock's body, which starts at 156 and is painted
    // later.
    shackle = unite(shackle, unite(capsule({94, 140}, {94, 164}, 10), capsule({162, 140}, {162, 164}, 10)));
    c.fill(moved(shackle, 0, 4), withAlpha(hex(0x000000), 0.3f), 4);
    c.fill(shackle, vertical(100, hex(0xE9EEF5), 170, hex(0x8A97A8)));
    glossy(c, roundRect(78, 156, 178, 226, 16), 156, 226, kGold, 5);
    Shape hole = unite(circle(128, 184, 9), capsule({128, 186}, {128, 206}, 4));
    c.fill(hole, hex(0x6B3A00));
    return {"lock.png", std::move(c)};
}

Picture starPicture(bool lit) {
    Canvas c(128, 128);
    // Both states use this one outline, so a lit star covers exactly the place of an empty one.
    Shape s = star(64, 68, 58, 26, 5, 0);
    if (lit) {
        glossy(c, s, 10, 120, kGold, 5);
    } else {
        c.fill(s, withAlpha(hex(0x0E2F5C), 0.55f));
        c.fill(grow(s, -5), withAlpha(hex(0x7E93B3), 0.6f));
    }
    return {lit ? "star.png" : "star_empty.png", std::move(c)};
}

Picture coin() {
    Canvas c(128, 128);
    glossy(c, circle(64, 62, 56), 6, 118, kGold, 5);
    c.fill(ring(64, 62, 38, 3), withAlpha(hex(0xA85F00), 0.7f));
    c.fill(star(64, 64, 24, 10, 5, 0), withAlpha(hex(0xFFF4B0), 0.95f));
    return {"coin.png", std::move(c)};
}

// ---- 4. Logo and backgrounds ------------------------------------------------------------------

Shape boatShape(float x, float y, float s) {
    // (x, y) lies on the deck line and s scales every offset. The hull hangs 30 * s below the deck
    // and reaches further to the right, the mast rises 70 * s above it. With x = 250 and s = 1.3
    // the hull's top edge runs from 172 to 341.
    Shape hull = polygon({{x - 60 * s, y}, {x + 70 * s, y}, {x + 45 * s, y + 30 * s}, {x - 45 * s, y + 30 * s}});
    Shape cabin = roundRect(x - 30 * s, y - 34 * s, x + 18 * s, y + 2 * s, 6 * s);
    Shape mast = capsule({x + 34 * s, y - 70 * s}, {x + 34 * s, y}, 4 * s);
    return unite(hull, unite(cabin, mast));
}

Picture logo() {
    Canvas c(900, 360);
    Shape badge = roundRect(20, 20, 880, 340, 150);
    c.fill(moved(badge, 0, 12), withAlpha(hex(0x000000), 0.35f), 16);
    c.fill(badge, hex(0xFFFFFF));
    Shape inner = grow(badge, -14);
    c.fill(inner, vertical(34, hex(0x8EDBFF), 326, hex(0x2C9BE6)));
    c.fill(intersect(inner, circle(700, 110, 60)), radial(700, 110, 60, hex(0xFFF6B0), hex(0xFFC93C)));
    // The surface swings 14 either side of y = 240, with three periods across the 900 wide canvas.
    Shape sea = [](P2 p) { return (240.0f + 14.0f * std::sin(p.x / 900.0f * 2 * kPi * 3)) - p.y; };
    c.fill(intersect(inner, sea), vertical(230, hex(0x1E7FD6), 330, hex(0x0B3F8F)));
    // The absolute value turns the same curve into a band reaching 4 above and 4 below it. The
    // constants have to stay equal to those of the sea, or the foam leaves the water's edge.
    Shape foam = [](P2 p) { return std::abs(p.y - (240.0f + 14.0f * std::sin(p.x / 900.0f * 2 * kPi * 3))) - 4; };
    c.fill(intersect(inner, foam), withAlpha(hex(0xFFFFFF), 0.85f));
    Shape boat = boatShape(250, 212, 1.3f);
    c.fill(boat, hex(0xD9302A));
    // Repaints the cabin in white over the red boat. The numbers are boatShape()'s cabin offsets
    // at scale 1.3, rounded: 30 * 1.3 = 39 and 34 * 1.3 = 44.2. Moving or scaling the boat means
    // changing them too.
    c.fill(roundRect(250 - 39, 212 - 44, 250 + 23, 212 + 3, 7), hex(0xFFFFFF));
    // A dolphin leaping ahead of the boat.
    Shape body = intersect(ring(600, 270, 80, 16), [](P2 p) { return p.y - 240; });
    Shape fin = polygon({{585, 180}, {605, 150}, {615, 186}});
    // The body is the top arch of a ring, cut off at the sea's mean level of 240. Its crest is
    // near y = 270 - 80 = 190, where the fin sits.
    c.fill(unite(body, fin), hex(0x3A5A86));
    return {"logo.png", std::move(c)};
}

Picture menuBackground() {
    Canvas c(800, 480);
    // A constant far below zero counts every point as inside, so the fill covers the whole canvas.
    Shape all = [](P2) { return -1000.0f; };
    c.fill(all, vertical(0, hex(0x6CC6FF), 300, hex(0xE2F6FF)));
    // The glow fades to full transparency at radius 150, so its circle shows no edge against the
    // sky; the solid disc goes on top.
    c.fill(circle(640, 90, 150), radial(640, 90, 150, withAlpha(hex(0xFFF3B0), 0.9f), withAlpha(hex(0xFFF3B0), 0)), 2);
    c.fill(circle(640, 90, 46), hex(0xFFE680));
    auto cloud = [&](float x, float y, float s) {
        // (x, y) is the centre of the left puff. The rounded bar starts at that height and closes
        // the gaps between the three circles with a flat base.
        Shape cl = unite(unite(circle(x, y, 30 * s), circle(x + 34 * s, y - 14 * s, 36 * s)),
                         unite(circle(x + 72 * s, y, 28 * s), roundRect(x - 20 * s, y, x + 96 * s, y + 26 * s, 13 * s)));
        c.fill(moved(cl, 0, 6), withAlpha(hex(0x7FB6D8), 0.35f), 6);
        c.fill(cl, withAlpha(hex(0xFFFFFF), 0.95f));
    };
    cloud(90, 90, 1.0f);
    cloud(330, 60, 0.7f);
    cloud(520, 170, 0.55f);
    // The islands are circles centred below the horizon at y = 300. The half-plane keeps what
    // rises above it, and the sea painted next begins at the same line.
    c.fill(intersect(circle(170, 330, 120), [](P2 p) { return p.y - 300; }), hex(0x2F8F4E));
    c.fill(intersect(circle(250, 330, 70), [](P2 p) { return p.y - 300; }), hex(0x3FA860));
    Shape sea = [](P2 p) { return 300 - p.y; };
    c.fill(sea, vertical(300, hex(0x2A9BE3), 480, hex(0x0A3F8C)));
    for (int i = 0; i < 6; ++i) {
        // The squared term widens the gaps toward the viewer: the first rows fall at 318, 332, 358
        // and 396. Height, thickness and opacity grow with i as well, which gives the flat sea its
        // depth.
        const float y = 318.0f + static_cast<float>(i * i) * 6.0f + static_cast<float>(i) * 8.0f;
        const float amp = 3.0f + static_cast<float>(i);
        const float phase = static_cast<float>(i) * 1.7f;
        // The distance is measured straight up and down from the curve, so a crest reaches 1 + 0.4
        // * i either side of it.
        Shape crest = [=](P2 p) { return std::abs(p.y - (y + amp * std::sin(p.x / 40.0f + phase))) - (1.0f + 0.4f * static_cast<float>(i)); };
        c.fill(crest, withAlpha(hex(0xFFFFFF), 0.22f + 0.04f * static_cast<float>(i)));
    }
    return {"bg_menu.png", std::move(c)};
}

Picture deepBackground() {
    Canvas c(800, 480);
    Shape all = [](P2) { return -1000.0f; };
    c.fill(all, radial(400, 140, 560, hex(0x2A8FE0), hex(0x06214F)));
    // Light shafts from the surface.
    for (int i = 0; i < 5; ++i) {
        const float x = 120.0f + static_cast<float>(i) * 150.0f;
        // A shaft is 60 wide at the surface and 90 at the bottom, leaning left. The low opacity
        // and large softness keep it a faint glow without a visible outline.
        c.fill(polygon({{x, 0}, {x + 60, 0}, {x - 60, 480}, {x - 150, 480}}), withAlpha(hex(0xBFE8FF), 0.07f), 30);
    }
    const float bubbles[][3] = {{80, 400, 10}, {110, 350, 6}, {700, 420, 12}, {730, 360, 7}, {690, 300, 4},
                                {160, 250, 5}, {620, 200, 6}, {400, 440, 8}, {430, 400, 4}};
    // The three values are x, y and radius. The highlight sits up and to the left in proportion to
    // the radius: a bubble of 12 gets a spot of radius 3, moved by 4.2 both ways.
    for (const auto& b : bubbles) {
        c.fill(ring(b[0], b[1], b[2], 1.5f), withAlpha(hex(0xFFFFFF), 0.55f));
        c.fill(circle(b[0] - b[2] * 0.35f, b[1] - b[2] * 0.35f, b[2] * 0.25f), withAlpha(hex(0xFFFFFF), 0.7f));
    }
    return {"bg_deep.png", std::move(c)};
}

// ---- 5. Icons ----------------------------------------------------------------------------------

Picture icon(const char* name, const Shape& s) {
    // Glyph shapes are laid out in this 128 x 128 square, and the shadow needs a few pixels below
    // them. They arrive as one joined shape, since filling the parts one by one would drop the
    // shadow of one part on another.
    Canvas c(128, 128);
    glyph(c, s);
    return {name, std::move(c)};
}

Shape chevron(float cx, float dir) {
    // The two strokes meet at the tip, x = cx + 14 * dir, so dir = 1 points right and -1 points
    // left.
    return unite(capsule({cx - 14 * dir, 34}, {cx + 14 * dir, 64}, 10), capsule({cx + 14 * dir, 64}, {cx - 14 * dir, 94}, 10));
}

Shape speaker() {
    return polygon({{22, 50}, {42, 50}, {66, 28}, {66, 100}, {42, 78}, {22, 78}});
}

Shape gear() {
    Shape teeth = circle(64, 64, 40);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4;
        // The teeth start at radius 36, inside the disc of 40, so no gap opens at their roots.
        teeth = unite(teeth, capsule({64 + 36 * std::cos(a), 64 + 36 * std::sin(a)}, {64 + 50 * std::cos(a), 64 + 50 * std::sin(a)}, 9));
    }
    return subtract(teeth, circle(64, 64, 16));
}

Shape wheel() {
    Shape s = ring(64, 64, 42, 8);
    for (int i = 0; i < 3; ++i) {
        // The spokes stand at 90, 210 and 330 degrees. As y grows downward, the first one points
        // straight down.
        float a = static_cast<float>(i) * 2 * kPi / 3 + kPi / 2;
        s = unite(s, capsule({64, 64}, {64 + 40 * std::cos(a), 64 + 40 * std::sin(a)}, 6));
    }
    return unite(s, circle(64, 64, 12));
}

Shape tiltPhone() {
    // A phone turned a little, with arrows on both sides.
    const float a = -20 * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    // Turns a point given relative to the phone's centre and moves it to (64, 64). The negative
    // angle leans the top to the left: (0, -40) lands near (50.3, 26.4).
    auto rot = [&](float x, float y) { return P2{64 + (x * ca - y * sa), 64 + (x * sa + y * ca)}; };
    Shape body = polygon({rot(-22, -40), rot(22, -40), rot(22, 40), rot(-22, 40)});
    Shape screen = polygon({rot(-15, -30), rot(15, -30), rot(15, 28), rot(-15, 28)});
    Shape phone = subtract(grow(body, 3), screen);
    Shape arcs = intersect(ring(64, 64, 56, 5), [](P2 p) { return std::abs(p.y - 64) - 26; });
    // The first cut keeps the ring within 26 of the middle height, this one keeps what is more
    // than 40 away sideways. Two short arcs remain, one on each side of the phone.
    return unite(phone, intersect(arcs, [](P2 p) { return 40 - std::abs(p.x - 64); }));
}

Shape power() {
    // The triangle cuts the gap at the top, about 33 wide where it crosses y = 30. The bar is
    // joined after the cut; joined before, it would lose its upper part.
    Shape arc = subtract(ring(64, 68, 38, 8), polygon({{64, 66}, {38, 10}, {90, 10}}));
    return unite(arc, capsule({64, 20}, {64, 62}, 8));
}

Shape home() {
    Shape roof = polygon({{64, 18}, {112, 62}, {16, 62}});
    Shape house = roundRect(30, 56, 98, 108, 6);
    // The door is cut last, through roof and house alike. It reaches the house's lower edge at
    // 108, so it stays open at the floor and shows the button behind.
    return subtract(unite(roof, house), roundRect(54, 74, 74, 108, 4));
}

Shape retry() {
    Shape arc = subtract(ring(64, 66, 36, 9), polygon({{64, 66}, {128, 10}, {128, 60}}));
    Shape head = polygon({{86, 16}, {110, 48}, {76, 52}});
    // The triangle cut out of the ring opens it at the upper right, and the arrowhead covers the
    // upper end of that gap.
    return unite(arc, head);
}

Shape play() { return polygon({{40, 26}, {104, 64}, {40, 102}}); }

Shape video() {
    Shape body = roundRect(14, 38, 86, 96, 12);
    Shape lens = polygon({{86, 58}, {116, 40}, {116, 94}, {86, 76}});
    Shape reels = unite(circle(34, 28, 14), circle(66, 28, 14));
    return unite(unite(body, lens), reels);
}

Shape wifiOff() {
    Shape arcs = circle(64, 96, 10);
    // The max of two conditions keeps only points meeting both: above y = 80, and inside a cone
    // rising from the dot at (64, 96). The cone is 1.1 wide to each side per unit of height, so at
    // y = 66 it reaches 33 either way.
    for (float r : {30.0f, 52.0f}) arcs = unite(arcs, intersect(ring(64, 96, r, 7), [](P2 p) {
                                                    return std::max(p.y - 80, std::abs(p.x - 64) - (96 - p.y) * 1.1f);
                                                }));
    return unite(arcs, capsule({24, 24}, {104, 104}, 7));
}

Shape apps() {
    Shape s = roundRect(22, 22, 58, 58, 9);
    s = unite(s, roundRect(70, 22, 106, 58, 9));
    s = unite(s, roundRect(22, 70, 58, 106, 9));
    return unite(s, roundRect(70, 70, 106, 106, 9));
}

Shape shield() {
    Shape s = polygon({{64, 14}, {106, 30}, {100, 80}, {64, 114}, {28, 80}, {22, 30}});
    Shape tick = unite(capsule({44, 64}, {58, 80}, 7), capsule({58, 80}, {86, 48}, 7));
    // The mark is a hole, so the button's colour shows through it. It is a smaller drawing of its
    // own, and changing tick() does not affect it.
    return subtract(s, tick);
}

Shape cross() { return unite(capsule({34, 34}, {94, 94}, 11), capsule({94, 34}, {34, 94}, 11)); }

Shape tick() { return unite(capsule({30, 66}, {54, 92}, 11), capsule({54, 92}, {100, 38}, 11)); }

// A walking figure: head, body, one arm forward and one back, legs astride.
Shape walker() {
    Shape s = unite(circle(66, 24, 11), capsule({64, 42}, {58, 74}, 9));
    s = unite(s, unite(capsule({62, 46}, {84, 60}, 6), capsule({62, 46}, {44, 62}, 6)));
    return unite(s, unite(capsule({58, 74}, {78, 104}, 7), capsule({58, 74}, {40, 104}, 7)));
}

// A boat hull with a wheelhouse.
Shape boatGlyph() {
    Shape hullShape = polygon({{16, 70}, {112, 70}, {98, 96}, {30, 96}});
    return unite(hullShape, unite(roundRect(44, 44, 80, 70, 4), capsule({90, 36}, {90, 70}, 3)));
}

Shape cart() {
    Shape basket = polygon({{20, 30}, {110, 42}, {100, 80}, {34, 80}});
    // The handle runs into the basket's upper left corner, while the wheels stand clear of its
    // floor at y = 80.
    return unite(unite(basket, capsule({8, 22}, {22, 26}, 6)), unite(circle(44, 100, 10), circle(92, 100, 10)));
}

}  // namespace

// ---- 6. Our other apps ---------------------------------------------------------------------------
// Store-style app icons (128 x 128, rounded square) for the more-apps page's built-in rows, the
// promotion panels and the sample promotion server.

Shape appFrame() { return roundRect(6, 6, 122, 122, 26); }

// First step of an app icon. Fills are not clipped to the frame, so scenery that runs past the
// rounded square has to be intersected with appFrame() by the caller.
void appBase(Canvas& c, unsigned top, unsigned bottom) {
    c.fill(moved(appFrame(), 0, 3), withAlpha(hex(0x000000), 0.35f), 5);
    c.fill(appFrame(), vertical(6, hex(top), 122, hex(bottom)));
}

// Last step of an app icon: the sheen has to lie over the finished scene, and the 3 wide white rim
// over scenery that reaches the frame.
void appGloss(Canvas& c) {
    c.fill(intersect(appFrame(), [](P2 p) { return p.y - 44; }), withAlpha(hex(0xFFFFFF), 0.16f));
    c.fill(subtract(appFrame(), grow(appFrame(), -3)), withAlpha(hex(0xFFFFFF), 0.45f));
}

// A river between green banks with a small red boat.
Picture appRivers() {
    Canvas c(128, 128);
    appBase(c, 0x8EDB6A, 0x2F8F4E);
    Shape river = [](P2 p) {
        // The middle of the river swings 22 either side of x = 64. Its half-width grows from 14 at
        // the top to about 29 at the bottom, so the water seems to come nearer.
        const float centre = 64.0f + 22.0f * std::sin(p.y / 128.0f * 2 * kPi * 0.9f);
        return std::abs(p.x - centre) - (14.0f + p.y * 0.12f);
    };
    c.fill(intersect(appFrame(), river), vertical(0, hex(0x8FE3FF), 128, hex(0x1E7FD6)));
    c.fill(intersect(appFrame(), [](P2 p) {
               // Same centre and half-width as the river above, and they must stay equal. The
               // outer absolute value picks out both banks at once, as lines reaching 1.5 to each
               // side.
               const float centre = 64.0f + 22.0f * std::sin(p.y / 128.0f * 2 * kPi * 0.9f);
               return std::abs(std::abs(p.x - centre) - (14.0f + p.y * 0.12f)) - 1.5f;
           }),
           withAlpha(hex(0xFFFFFF), 0.7f));
    c.fill(boatShape(70, 86, 0.28f), hex(0xD9302A));
    appGloss(c);
    return {"app_rivers.png", std::move(c)};
}

// A lighthouse on a harbour wall at dusk.
Picture appHarbour() {
    Canvas c(128, 128);
    appBase(c, 0xFFB35C, 0x7B3FD6);
    c.fill(intersect(appFrame(), [](P2 p) { return 92 - p.y; }), vertical(92, hex(0x1D72D8), 122, hex(0x0E3F85)));
    c.fill(polygon({{50, 94}, {78, 94}, {72, 40}, {56, 40}}), hex(0xFFFFFF));
    // The corners follow the tower's taper, 22 wide at the lower edge and 20 at the upper, so the
    // red band stays within the white.
    c.fill(polygon({{53, 72}, {75, 72}, {74, 62}, {54, 62}}), hex(0xD9302A));
    c.fill(roundRect(52, 28, 76, 42, 3), hex(0x2B2B3A));
    c.fill(circle(64, 35, 5), hex(0xFFE680));
    c.fill(polygon({{64, 35}, {120, 18}, {120, 50}}), withAlpha(hex(0xFFF3B0), 0.45f), 3);
    // Painted after the tower, the wall hides its foot at y = 94 and the waterline at 92.
    c.fill(roundRect(20, 92, 108, 100, 2), hex(0x5B4B6B));
    appGloss(c);
    return {"app_harbour.png", std::move(c)};
}

// A yellow fish over coral in deep blue.
Picture appReef() {
    Canvas c(128, 128);
    appBase(c, 0x3FC8E8, 0x0B3F8F);
    // The coral circles are centred at or below the frame's lower edge, so only their tops show
    // once they are cut to it.
    c.fill(intersect(appFrame(), unite(circle(30, 124, 26), circle(96, 128, 30))), hex(0xFF6F91));
    c.fill(intersect(appFrame(), circle(64, 132, 18)), hex(0xFF9F43));
    Shape body = [](P2 p) {
        const float dx = (p.x - 60) / 30, dy = (p.y - 58) / 18;
        // An ellipse with half-axes 30 and 18. Multiplying by 18 turns the ratio back into pixels,
        // exactly so along the short axis only: a point 10 above the body gives 10, one 10 beyond
        // its left end gives 6.
        return (std::sqrt(dx * dx + dy * dy) - 1) * 18;
    };
    c.fill(unite(body, polygon({{86, 58}, {106, 42}, {106, 74}})), hex(0xFFD23F));
    c.fill(capsule({58, 42}, {58, 74}, 3), hex(0x2B6CB0));
    c.fill(circle(42, 54, 4), hex(0x1A1A2E));
    c.fill(circle(41, 53, 1.3f), hex(0xFFFFFF));
    c.fill(ring(28, 30, 5, 1.2f), withAlpha(hex(0xFFFFFF), 0.7f));
    c.fill(ring(36, 18, 3, 1.0f), withAlpha(hex(0xFFFFFF), 0.6f));
    appGloss(c);
    return {"app_reef.png", std::move(c)};
}

// The returned list holds just what is pushed here, so a new picture function needs its own line.
// Buttons differ only in tone and name.
std::vector<Picture> paintAll() {
    std::vector<Picture> out;
    out.push_back(button("button_green.png", kGreen));
    out.push_back(button("button_orange.png", kOrange));
    out.push_back(button("button_blue.png", kBlue));
    out.push_back(button("button_red.png", kRed));
    out.push_back(button("button_purple.png", kPurple));
    out.push_back(roundButton("round_green.png", kGreen));
    out.push_back(roundButton("round_orange.png", kOrange));
    out.push_back(roundButton("round_blue.png", kBlue));
    out.push_back(roundButton("round_red.png", kRed));
    out.push_back(roundButton("round_purple.png", kPurple));
    out.push_back(panel());
    out.push_back(darkPanel());
    out.push_back(ribbon());
    out.push_back(tile());
    out.push_back(lockCover());
    out.push_back(starPicture(true));
    out.push_back(starPicture(false));
    out.push_back(coin());
    out.push_back(logo());
    out.push_back(menuBackground());
    out.push_back(deepBackground());
    out.push_back(icon("icon_play.png", play()));
    out.push_back(icon("icon_gear.png", gear()));
    // Both arcs are centred at x = 66, the speaker's wide end. The half-planes keep the parts
    // right of 72 and 80, so the rings do not run back over the speaker.
    out.push_back(icon("icon_sound_on.png",
                       unite(speaker(), unite(intersect(ring(66, 64, 22, 5), [](P2 p) { return 72 - p.x; }),
                                              intersect(ring(66, 64, 40, 5), [](P2 p) { return 80 - p.x; })))));
    out.push_back(icon("icon_sound_off.png", unite(speaker(), unite(capsule({80, 46}, {112, 82}, 6), capsule({112, 46}, {80, 82}, 6)))));
    out.push_back(icon("icon_wheel.png", wheel()));
    out.push_back(icon("icon_tilt.png", tiltPhone()));
    out.push_back(icon("icon_power.png", power()));
    out.push_back(icon("icon_home.png", home()));
    out.push_back(icon("icon_retry.png", retry()));
    // Centres 32 apart put the two tips at x = 62 and 94.
    out.push_back(icon("icon_next.png", unite(chevron(48, 1), chevron(80, 1))));
    // The centres 60 and 68 make the left and right arrows mirror images about x = 64, with tips
    // at 46 and 82.
    out.push_back(icon("icon_left.png", chevron(60, -1)));
    out.push_back(icon("icon_right.png", chevron(68, 1)));
    out.push_back(icon("icon_video.png", video()));
    out.push_back(icon("icon_wifi_off.png", wifiOff()));
    out.push_back(icon("icon_apps.png", apps()));
    out.push_back(icon("icon_shield.png", shield()));
    out.push_back(icon("icon_close.png", cross()));
    out.push_back(icon("icon_tick.png", tick()));
    out.push_back(icon("icon_cart.png", cart()));
    out.push_back(icon("icon_star.png", star(64, 68, 52, 22, 5, 0)));
    out.push_back(icon("icon_walk.png", walker()));
    out.push_back(icon("icon_boat.png", boatGlyph()));
    out.push_back(joystickBase());
    out.push_back(joystickKnob());
    out.push_back(pedal());
    out.push_back(appRivers());
    out.push_back(appHarbour());
    out.push_back(appReef());
    return out;
}

}  // namespace uigen
