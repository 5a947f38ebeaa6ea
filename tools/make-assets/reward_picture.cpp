/*
 * Paints a fixed 250 x 400 landscape from back to front: sky, mountains, hills, cottage, garden
 * and foreground, each layer covering parts of the ones before. The drawing helpers share one
 * QPainter, whose pen and brush carry over from call to call, so a helper sets what it needs and
 * wraps clips and transforms in save and restore. The entry point at the end fixes the order of
 * the layers. One random generator runs through the grass and the daisies, so adding, removing or
 * reordering its draws changes what is scattered afterwards.
 */
#include "reward_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>
#include <random>

namespace make_assets {
namespace {

// Many shapes below use literal coordinates, among them 250 and 400 for the right and bottom
// edges, so changing these constants alone does not rescale the scene.
constexpr int kWidth = 250;
constexpr int kHeight = 400;

// Fixed-seed randomness for the grass and the flowers, so that every run draws the same picture.
class Scatter {
  public:
    // Divides the engine's 32-bit output by 2^32, giving a value from `low` up to but not
    // including `high`: an output of 2147483648 between 3 and 5 gives 4. The standard
    // distributions may give different numbers in different libraries; this formula does not.
    double between(double low, double high) {
        return low + (high - low) * static_cast<double>(engine_()) / 4294967296.0;
    }

  private:
    std::mt19937 engine_{20240611U};
};

QPointF at(double x, double y) {
    return {x, y};
}

// Has to come first: a new QImage holds uninitialised pixels, and this fill covers the whole
// canvas. Below y = 190 the gradient simply keeps its last colour.
void drawSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 190);
    sky.setColorAt(0, QColor(46, 140, 230));
    sky.setColorAt(1, QColor(196, 232, 255));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), sky);
}

void drawSun(QPainter& p) {
    const QPointF centre = at(192, 48);
    QRadialGradient glow(centre, 70);
    // The glow fades to alpha 0 at radius 70, the radius of the ellipse, so it has no visible rim.
    glow.setColorAt(0, QColor(255, 250, 200, 200));
    glow.setColorAt(1, QColor(255, 250, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 70, 70);

    p.setBrush(QColor(255, 200, 40));
    for (int ray = 0; ray < 12; ++ray) {
        const double angle = ray * std::numbers::pi / 6;
        // A point in polar form around the sun, `turn` being radians off the ray's own direction.
        // Each ray is a triangle with its tip at 44 and its base at 27, just outside the disc of
        // radius 24.
        const auto point = [&](double radius, double turn) {
            return centre +
                   QPointF(radius * std::cos(angle + turn), radius * std::sin(angle + turn));
        };
        p.drawPolygon(QPolygonF({point(27, -0.16), point(44, 0), point(27, 0.16)}));
    }
    QRadialGradient disc(centre - QPointF(7, 7), 30);
    disc.setColorAt(0, QColor(255, 246, 140));
    disc.setColorAt(1, QColor(255, 196, 30));
    p.setBrush(disc);
    p.drawEllipse(centre, 24, 24);

    // A smiling face.
    p.setBrush(QColor(120, 70, 10));
    p.drawEllipse(centre + QPointF(-8, -5), 2.6, 3.4);
    p.drawEllipse(centre + QPointF(8, -5), 2.6, 3.4);
    p.setBrush(QColor(255, 150, 90, 150));
    p.drawEllipse(centre + QPointF(-14, 5), 4.5, 3);
    p.drawEllipse(centre + QPointF(14, 5), 4.5, 3);
    p.setPen(QPen(QColor(120, 70, 10), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at -20
    // degrees and sweeping -140 runs clockwise through the bottom, which makes a smile.
    p.drawArc(QRectF(centre.x() - 10, centre.y() - 6, 20, 17), -20 * 16, -140 * 16);
}

// Draws the cloud twice, a blue-grey copy 3 units lower and a white one on top, so that only a
// shaded underside shows. The two loops must stay separate, or a later grey puff would cover an
// earlier white one. Both offsets and radii grow with `scale`.
void drawCloud(QPainter& p, QPointF base, double scale) {
    p.setPen(Qt::NoPen);
    const struct {
        double x, y, r;
    } puffs[] = {{-22, 0, 11}, {-9, -9, 14}, {8, -12, 16}, {24, -3, 12}, {0, 2, 13}, {14, 3, 11}};
    p.setBrush(QColor(170, 200, 230));
    for (const auto& puff : puffs) {
        p.drawEllipse(base + QPointF(puff.x, puff.y + 3) * scale, puff.r * scale, puff.r * scale);
    }
    p.setBrush(Qt::white);
    for (const auto& puff : puffs) {
        p.drawEllipse(base + QPointF(puff.x, puff.y) * scale, puff.r * scale, puff.r * scale);
    }
}

void drawBirds(QPainter& p) {
    p.setPen(QPen(QColor(40, 60, 90), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QPointF bird : {at(96, 22), at(112, 32), at(126, 20)}) {
        // Two mirrored curves meeting at the bird's own position, with control points above it to
        // arch the wings.
        QPainterPath wings(bird - QPointF(6, 2));
        wings.quadTo(bird - QPointF(3, 4), bird);
        wings.quadTo(bird + QPointF(3, -4), bird + QPointF(6, -2));
        p.drawPath(wings);
    }
}

void drawBalloon(QPainter& p) {
    const QPointF centre = at(104, 98);
    const double radius = 21;
    QPainterPath envelope;
    envelope.moveTo(centre + QPointF(-7, 27));
    // The control points beside the top lie level with it, so the two halves join there without a
    // kink.
    envelope.cubicTo(centre + QPointF(-30, 8), centre + QPointF(-26, -radius - 3),
                     centre + QPointF(0, -radius - 3));
    envelope.cubicTo(centre + QPointF(26, -radius - 3), centre + QPointF(30, 8),
                     centre + QPointF(7, 27));
    envelope.closeSubpath();

    p.save();
    // Stripes and shine are plain rectangles that the clip cuts to the envelope. Five stripes of
    // 10.4 span 52, 26 to either side of the centre, while the envelope bulges to about 22, so no
    // gap shows at its sides.
    p.setClipPath(envelope);
    const QColor stripes[] = {QColor(235, 60, 60), QColor(255, 210, 50), QColor(60, 150, 235),
                              QColor(255, 210, 50), QColor(235, 60, 60)};
    for (int i = 0; i < 5; ++i) {
        p.fillRect(QRectF(centre.x() - 26 + i * 10.4, centre.y() - 30, 10.4, 60), stripes[i]);
    }
    QRadialGradient shine(centre + QPointF(-8, -10), 34);
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(0, 0, 40, 60));
    p.fillRect(QRectF(centre.x() - 30, centre.y() - 30, 60, 60), shine);
    // Drops the clip; the ropes and the basket hang below the envelope and would otherwise be cut
    // away.
    p.restore();

    p.setPen(QPen(QColor(90, 60, 40), 0.9));
    p.drawLine(centre + QPointF(-7, 27), centre + QPointF(-5, 35));
    p.drawLine(centre + QPointF(7, 27), centre + QPointF(5, 35));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 95, 45));
    // Starts 1 above the lower ends of the ropes, hiding where they stop.
    p.drawRoundedRect(QRectF(centre.x() - 6, centre.y() + 34, 12, 8), 1.5, 1.5);
}

void drawMountains(QPainter& p) {
    p.setPen(Qt::NoPen);
    // The flat base at y = 170 is hidden by the first hill, whose outline never dips below that
    // line (164 + 6).
    QPainterPath range(at(0, 170));
    range.lineTo(at(0, 142));
    range.lineTo(at(38, 118));
    range.lineTo(at(70, 140));
    range.lineTo(at(118, 98));
    range.lineTo(at(160, 136));
    range.lineTo(at(205, 112));
    range.lineTo(at(250, 140));
    range.lineTo(at(250, 170));
    range.closeSubpath();
    QLinearGradient rock(0, 98, 0, 170);
    rock.setColorAt(0, QColor(120, 140, 190));
    rock.setColorAt(1, QColor(160, 190, 220));
    p.setBrush(rock);
    p.drawPath(range);

    p.setBrush(QColor(250, 252, 255));
    // Each snow cap begins at the exact coordinates of a peak in the outline above, so a peak and
    // its cap have to be moved together.
    p.drawPolygon(QPolygonF(
        {at(118, 98), at(131, 110), at(124, 108), at(117, 114), at(110, 107), at(103, 111)}));
    p.drawPolygon(QPolygonF(
        {at(205, 112), at(217, 119), at(210, 119), at(204, 123), at(198, 118), at(193, 120)}));
    p.drawPolygon(QPolygonF({at(38, 118), at(48, 124), at(42, 125), at(36, 128), at(30, 123)}));
}

void drawHill(QPainter& p, double top, double wave, const QColor& near, const QColor& far,
              double phase) {
    QPainterPath hill(at(0, kHeight));
    hill.lineTo(at(0, top + wave * std::sin(phase)));
    // Steps of 5 divide the width of 250 evenly, so the last point falls exactly on the right
    // edge.
    for (int x = 0; x <= kWidth; x += 5) {
        hill.lineTo(at(x, top + wave * std::sin(phase + x / 45.0)));
    }
    hill.lineTo(at(kWidth, kHeight));
    hill.closeSubpath();
    QLinearGradient shade(0, top - wave, 0, top + 90);
    shade.setColorAt(0, far);
    shade.setColorAt(1, near);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(hill);
}

// Puffs grow and fade as they rise. The lowest reaches down to y = 147, behind the chimney cap at
// 144 that is painted later.
void drawSmoke(QPainter& p) {
    p.setPen(Qt::NoPen);
    const struct {
        double x, y, r;
        int alpha;
    } puffs[] = {
        {176, 142, 5, 200}, {181, 131, 6.5, 170}, {178, 118, 8, 140}, {186, 104, 9.5, 110}};
    for (const auto& puff : puffs) {
        p.setBrush(QColor(245, 245, 250, puff.alpha));
        p.drawEllipse(at(puff.x, puff.y), puff.r, puff.r);
    }
}

// `pane` is the glass alone: the frame adds 2 on every side and the flower box reaches 7 below it.
void drawWindow(QPainter& p, QRectF pane) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(pane.adjusted(-2, -2, 2, 2));
    QLinearGradient glass(pane.topLeft(), pane.bottomRight());
    glass.setColorAt(0, QColor(200, 235, 255));
    glass.setColorAt(1, QColor(120, 180, 230));
    p.setBrush(glass);
    p.drawRect(pane);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(pane.center().x() - 1, pane.top(), 2, pane.height()));
    p.drawRect(QRectF(pane.left(), pane.center().y() - 1, pane.width(), 2));
    // A flower box under the window.
    p.setBrush(QColor(150, 90, 50));
    p.drawRect(QRectF(pane.left() - 3, pane.bottom() + 2, pane.width() + 6, 5));
    for (double x = pane.left() - 1; x <= pane.right() + 1; x += 4) {
        p.setBrush(QColor(60, 150, 60));
        p.drawEllipse(at(x, pane.bottom() + 1.5), 2.4, 2);
        // x advances by 4, so its remainder modulo 8 switches between the two halves and the
        // colours alternate: from 126, the remainders are 6, 2, 6, 2.
        p.setBrush(static_cast<int>(x) % 8 < 4 ? QColor(240, 60, 90) : QColor(255, 220, 60));
        p.drawEllipse(at(x + 1, pane.bottom()), 1.6, 1.6);
    }
}

void drawCottage(QPainter& p) {
    p.setPen(Qt::NoPen);
    // Chimney behind the roof.
    p.setBrush(QColor(170, 80, 60));
    // Reaches down to y = 172, well inside the roof, so the roof painted afterwards hides its
    // foot.
    p.drawRect(QRectF(170, 146, 12, 26));
    p.setBrush(QColor(120, 60, 45));
    p.drawRect(QRectF(168, 144, 16, 4));
    // Walls.
    QLinearGradient wall(0, 188, 0, 250);
    wall.setColorAt(0, QColor(255, 244, 214));
    wall.setColorAt(1, QColor(240, 220, 180));
    p.setBrush(wall);
    p.drawRect(QRectF(118, 186, 92, 62));
    p.setBrush(QColor(225, 200, 160));
    p.drawRect(QRectF(118, 186, 92, 5));
    // Roof with its shingles.
    const QPolygonF roof({at(108, 190), at(164, 150), at(220, 190)});
    QLinearGradient tiles(0, 150, 0, 190);
    tiles.setColorAt(0, QColor(230, 70, 50));
    tiles.setColorAt(1, QColor(190, 45, 35));
    p.setBrush(tiles);
    p.drawPolygon(roof);
    p.save();
    // The shingle lines run from x = 100 to 230, past the roof on both sides, and the clip trims
    // them to its slopes. The region takes whole coordinates, which the roof's corners already
    // are.
    p.setClipRegion(QRegion(roof.toPolygon()));
    p.setPen(QPen(QColor(160, 35, 30, 150), 1));
    for (double y = 158; y < 192; y += 7) {
        p.drawLine(at(100, y), at(230, y));
    }
    p.restore();
    p.setPen(QPen(QColor(150, 30, 25), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(106, 191), at(164, 149));
    p.drawLine(at(164, 149), at(222, 191));
    // A round attic window.
    p.setPen(QPen(QColor(110, 70, 40), 2));
    p.setBrush(QColor(180, 220, 250));
    p.drawEllipse(at(164, 173), 7, 7);
    p.drawLine(at(157, 173), at(171, 173));
    // Door with a round top and a knob.
    p.setPen(Qt::NoPen);
    QPainterPath door(at(152, 248));
    door.lineTo(at(152, 214));
    // arcTo takes whole degrees, unlike drawArc. From 180 degrees, the left end at (152, 214), it
    // sweeps clockwise over the top to (176, 214), meeting the straight sides of the door.
    door.arcTo(QRectF(152, 206, 24, 16), 180, -180);
    door.lineTo(at(176, 248));
    door.closeSubpath();
    p.setBrush(QColor(140, 85, 45));
    p.drawPath(door);
    p.setBrush(QColor(255, 210, 70));
    p.drawEllipse(at(171, 232), 1.8, 1.8);
    drawWindow(p, QRectF(127, 204, 18, 18));
    drawWindow(p, QRectF(186, 204, 18, 18));
}

void drawAppleTree(QPainter& p) {
    p.setPen(Qt::NoPen);
    QLinearGradient bark(38, 0, 56, 0);
    bark.setColorAt(0, QColor(120, 75, 40));
    bark.setColorAt(1, QColor(90, 55, 30));
    p.setBrush(bark);
    // Painted before the crown, which covers the trunk's cut-off top at y = 190.
    QPainterPath trunk(at(38, 262));
    trunk.cubicTo(at(44, 240), at(42, 215), at(44, 190));
    trunk.lineTo(at(52, 190));
    trunk.cubicTo(at(52, 215), at(52, 240), at(60, 262));
    trunk.closeSubpath();
    p.drawPath(trunk);

    const struct {
        double x, y, r;
    } leaves[] = {{48, 160, 30}, {24, 180, 22}, {74, 180, 23},
                  {34, 200, 20}, {64, 202, 20}, {48, 190, 26}};
    // All shadows go first, shifted by 2 and 3, so that none falls on a lit leaf cluster. The lit
    // ones then overlap in table order, the last entry in front.
    p.setBrush(QColor(40, 120, 50));
    for (const auto& leaf : leaves) {
        p.drawEllipse(at(leaf.x + 2, leaf.y + 3), leaf.r, leaf.r);
    }
    for (const auto& leaf : leaves) {
        // The light comes from the upper left: a cluster of radius 30 at (48, 160) is brightest at
        // (38, 150) and reaches its darkest green 39 away.
        QRadialGradient green(at(leaf.x - leaf.r / 3, leaf.y - leaf.r / 3), leaf.r * 1.3);
        green.setColorAt(0, QColor(120, 200, 80));
        green.setColorAt(1, QColor(50, 140, 55));
        p.setBrush(green);
        p.drawEllipse(at(leaf.x, leaf.y), leaf.r, leaf.r);
    }
    for (const QPointF apple : {at(30, 168), at(58, 150), at(70, 190), at(40, 200), at(20, 190),
                                at(56, 176), at(78, 170), at(46, 214)}) {
        p.setBrush(QColor(220, 30, 40));
        p.drawEllipse(apple, 4, 4);
        p.setBrush(QColor(255, 200, 200, 200));
        p.drawEllipse(apple - QPointF(1.3, 1.3), 1.2, 1.2);
    }
}

// The sandy path from the door down to the front edge.
QPainterPath gardenPath() {
    // The top edge, 152 to 176 at y = 248, matches the foot of the door. The same outline also
    // tells the grass and the daisies where not to grow, so reshaping it moves the cleared area
    // too; the gap in the fence is set separately.
    QPainterPath path(at(152, 248));
    path.lineTo(at(176, 248));
    path.cubicTo(at(186, 300), at(140, 330), at(175, 400));
    path.lineTo(at(95, 400));
    path.cubicTo(at(110, 330), at(160, 300), at(152, 248));
    return path;
}

void drawPath(QPainter& p) {
    const QPainterPath path = gardenPath();
    QLinearGradient sand(0, 248, 0, 400);
    sand.setColorAt(0, QColor(235, 215, 170));
    sand.setColorAt(1, QColor(215, 185, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(sand);
    p.drawPath(path);
}

void drawFence(QPainter& p) {
    p.setPen(QPen(QColor(170, 170, 160), 1));
    p.setBrush(QColor(252, 252, 245));
    for (double y : {266.0, 282.0}) {
        // The rails stop at 131 and resume at 196, in step with the posts skipped below; the outer
        // ends run past the picture's edges.
        p.drawRect(QRectF(-1, y, 132, 4));
        p.drawRect(QRectF(196, y, 56, 4));
    }
    for (double x = 2; x < kWidth; x += 13) {
        // Posts stand every 13 from x = 2. The last on the left is at 119, those from 132 to 184
        // are left out, and the next is at 197.
        if (x > 128 && x < 196) {
            continue;  // the gate is open where the path runs
        }
        p.drawPolygon(
            QPolygonF({at(x, 296), at(x, 258), at(x + 4.5, 252), at(x + 9, 258), at(x + 9, 296)}));
    }
}

// Petals as ellipses around `centre`, `distance` out, in the painter's current brush.
void drawPetals(QPainter& p, QPointF centre, int count, double distance, double length,
                double width) {
    // Translating before rotating lets every petal be drawn on the x axis, its length pointing
    // outwards. Restoring inside the loop keeps the turns from adding up: 10 petals stand at 0,
    // 36, 72 degrees and so on. The pen is inherited as well, so callers switch it off first.
    for (int petal = 0; petal < count; ++petal) {
        p.save();
        p.translate(centre);
        p.rotate(petal * 360.0 / count);
        p.drawEllipse(QPointF(distance, 0), length, width);
        p.restore();
    }
}

void drawSunflower(QPainter& p, QPointF head, double size) {
    p.setPen(QPen(QColor(60, 130, 40), size * 0.18));
    p.drawLine(head, head + QPointF(0, size * 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 150, 50));
    p.drawEllipse(head + QPointF(-size * 0.9, size * 3), size * 0.9, size * 0.4);
    p.drawEllipse(head + QPointF(size * 0.9, size * 4.2), size * 0.9, size * 0.4);
    p.setBrush(QColor(255, 200, 20));
    drawPetals(p, head, 14, size * 1.3, size * 0.75, size * 0.28);
    p.setBrush(QColor(110, 60, 20));
    p.drawEllipse(head, size * 0.75, size * 0.75);
}

// Scatters blades between two heights, which must differ because the depth is divided by their
// distance. Only the root is tested against the path; a tip may still lean over it by up to 2.
void drawGrass(QPainter& p, Scatter& scatter, double top, double bottom, int blades) {
    for (int i = 0; i < blades; ++i) {
        const double x = scatter.between(0, kWidth);
        const double y = scatter.between(top, bottom);
        // A rejected blade uses two random numbers and a drawn one five, so a change to the path's
        // shape also shifts the grass and daisies that come later.
        if (gardenPath().contains(at(x, y))) {
            continue;  // the path is kept clear
        }
        // Runs from 0 at `top` to 1 at `bottom`, making nearer blades longer and thicker. For y =
        // 270 between 240 and 300 it is 0.5, giving length 6 and width 1.3.
        const double depth = (y - top) / (bottom - top);
        const double length = 3 + 6 * depth;
        p.setPen(QPen(QColor(40 + static_cast<int>(scatter.between(0, 60)),
                             120 + static_cast<int>(scatter.between(0, 80)), 40),
                      0.8 + depth));
        p.drawLine(at(x, y), at(x + scatter.between(-2, 2), y - length));
    }
}

void drawDaisy(QPainter& p, QPointF centre, double size) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    drawPetals(p, centre, 10, size, size * 0.7, size * 0.3);
    p.setBrush(QColor(255, 200, 30));
    p.drawEllipse(centre, size * 0.45, size * 0.45);
}

// Drawn in local coordinates with the origin just under the cup, so the scale applies to the
// stem's width as well as to the shapes.
void drawTulip(QPainter& p, QPointF bloom, const QColor& colour, double scale) {
    p.save();
    p.translate(bloom);
    p.scale(scale, scale);
    p.setPen(QPen(QColor(50, 130, 50), 2));
    p.drawLine(at(0, 0), at(0, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 150, 60));
    p.drawEllipse(at(-4, 20), 4, 9);
    QPainterPath cup(at(-7, -10));
    cup.lineTo(at(-3.5, -5));
    cup.lineTo(at(0, -11));
    cup.lineTo(at(3.5, -5));
    cup.lineTo(at(7, -10));
    cup.cubicTo(at(8, 2), at(-8, 2), at(-7, -10));
    p.setBrush(colour);
    p.drawPath(cup);
    p.restore();
}

void drawButterfly(QPainter& p, QPointF body) {
    p.setPen(Qt::NoPen);
    // Mirrors both wings of a side by the sign of x. The body comes after the loop and covers the
    // line where the halves meet.
    for (const double side : {-1.0, 1.0}) {
        p.setBrush(QColor(255, 140, 30));
        p.drawEllipse(body + QPointF(side * 7, -5), 7, 6);
        p.setBrush(QColor(255, 90, 120));
        p.drawEllipse(body + QPointF(side * 6, 5), 5, 4.5);
        p.setBrush(Qt::white);
        p.drawEllipse(body + QPointF(side * 9, -6), 1.8, 1.8);
    }
    p.setBrush(QColor(50, 30, 20));
    p.drawEllipse(body, 1.6, 8);
    p.setPen(QPen(QColor(50, 30, 20), 0.8));
    p.drawLine(body + QPointF(0, -7), body + QPointF(-3, -12));
    p.drawLine(body + QPointF(0, -7), body + QPointF(3, -12));
}

void drawMug(QPainter& p) {
    // A wooden stump for a table, and on it a mug of beer.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 90, 50));
    // Extends to y = 406, past the bottom of the picture, so the stump shows no lower edge.
    p.drawRect(QRectF(176, 366, 56, 40));
    p.setBrush(QColor(215, 170, 110));
    p.drawEllipse(QRectF(174, 358, 60, 16));
    p.setPen(QPen(QColor(170, 120, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(190, 362, 28, 8));

    const QRectF glass(188, 312, 30, 52);
    p.setPen(QPen(QColor(250, 250, 250, 230), 4));
    // The handle is an outline only because the brush is still off from the ring above. It
    // overlaps the glass by 4 and is painted first, so the beer hides that part.
    p.drawRoundedRect(QRectF(glass.right() - 4, glass.top() + 12, 16, 26), 7, 7);
    QLinearGradient beer(glass.left(), 0, glass.right(), 0);
    beer.setColorAt(0, QColor(255, 215, 70));
    beer.setColorAt(0.35, QColor(252, 190, 20));
    beer.setColorAt(1, QColor(210, 130, 10));
    p.setPen(QPen(QColor(255, 255, 255, 180), 1.5));
    p.setBrush(beer);
    p.drawRoundedRect(glass, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRect(QRectF(glass.left() + 4, glass.top() + 8, 4, glass.height() - 14));
    p.setBrush(QColor(255, 245, 200, 200));
    for (const QPointF bubble : {at(200, 345), at(207, 334), at(203, 322), at(211, 352)}) {
        p.drawEllipse(bubble, 1.3, 1.3);
    }
    p.setBrush(QColor(255, 253, 245));
    // The foam straddles the rim at y = 312 and therefore has to follow the glass.
    for (const QPointF foam :
         {at(190, 311), at(199, 306), at(209, 307), at(217, 311), at(195, 314), at(212, 315)}) {
        p.drawEllipse(foam, 7, 6);
    }
    p.drawEllipse(at(219, 318), 3, 5);  // a drip over the rim
}

}  // namespace

QImage rewardPicture() {
    // A format without transparency; later layers blend into opaque pixels.
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    Scatter scatter;

    drawSky(p);
    drawSun(p);
    drawCloud(p, at(52, 44), 1.0);
    drawCloud(p, at(138, 86), 0.7);
    drawBirds(p);
    drawMountains(p);
    drawBalloon(p);
    // The mountains and the balloon must already be there: this hill hides the mountains' base.
    // The next one gives the tree and the cottage their ground.
    drawHill(p, 164, 6, QColor(120, 190, 90), QColor(170, 220, 120), 0.5);
    drawSmoke(p);
    drawHill(p, 214, 10, QColor(80, 170, 60), QColor(130, 205, 90), 2.5);
    drawAppleTree(p);
    drawCottage(p);
    // The front lawn covers everything below about y = 318, so the path has to follow it or its
    // lower half would vanish.
    drawHill(p, 318, 6, QColor(60, 150, 50), QColor(100, 185, 70), 1.0);
    drawPath(p);
    drawGrass(p, scatter, 240, 300, 260);
    drawSunflower(p, at(18, 250), 6);
    drawSunflower(p, at(104, 246), 7);
    drawSunflower(p, at(236, 252), 6);
    // Goes in front of the sunflowers' stems and the first grass, but behind the grass of the
    // front lawn.
    drawFence(p);
    drawGrass(p, scatter, 318, 400, 420);
    for (int i = 0; i < 40; ++i) {
        const QPointF spot = at(scatter.between(6, 180), scatter.between(326, 396));
        // Drawn before the path test, so each round uses three random numbers whether or not its
        // daisy is kept.
        const double size = scatter.between(3, 5);
        // Grows the point into a 16 x 16 box, because a daisy spreads about 1.7 times its size, up
        // to 8.5. A box lying wholly inside the path counts as intersecting too.
        if (!gardenPath().intersects(QRectF(spot, spot).adjusted(-8, -8, 8, 8))) {
            drawDaisy(p, spot, size);
        }
    }
    const struct {
        double x, y;
        QColor colour;
    } tulips[] = {{28, 340, QColor(240, 60, 80)},  {52, 356, QColor(255, 150, 40)},
                  {14, 368, QColor(220, 80, 200)}, {76, 374, QColor(250, 220, 50)},
                  {40, 384, QColor(240, 60, 80)},  {178, 334, QColor(220, 80, 200)},
                  {244, 330, QColor(255, 150, 40)}};
    for (const auto& tulip : tulips) {
        // Flowers lower in the picture look nearer: 0.9 at y = 330, but 0.9 + 54 / 80 = 1.575 at y
        // = 384.
        drawTulip(p, at(tulip.x, tulip.y), tulip.colour, 0.9 + (tulip.y - 330) / 80);
    }
    drawButterfly(p, at(118, 338));
    drawMug(p);
    return picture;
}

}  // namespace make_assets
