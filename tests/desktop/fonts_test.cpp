// Every caption of the design fits its label in the font the window draws it with, so the
// clipping to the label's rectangle never cuts a letter off.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "forms/drawing/scene_drawing.h"
#include "forms/qt/fonts.h"
#include "forms/qt/qstring.h"
#include "offscreen.h"
#include "window/lapkor_design.h"

namespace desktop_test {
namespace {

using namespace window;

TEST(LabelFonts, TheFaceIsTheDesignsOrItsExplicitFallbackBoldAndAtThePixelSize) {
    startOffscreenQt();
    for (const Font font : {kSmallItalic, kLegend, kPanel, kPanelItalic, kHeading, kBanner}) {
        const QFontInfo info(
            forms::qt::labelFont(forms::drawing::textFontOf(font, kLapkor.window.fontFace, 1)));
        EXPECT_TRUE(info.family() == "MS Sans Serif" ||
                    info.family() == forms::qt::toQString(forms::drawing::kFallbackFace))
            << info.family().toStdString();
        EXPECT_TRUE(info.bold());
        EXPECT_EQ(info.italic(), font.italic);
        EXPECT_EQ(info.pixelSize(), font.pixels);
    }
}

TEST(LabelFonts, EveryCaptionFitsItsLabel) {
    startOffscreenQt();
    for (const forms::ElementDesign& e : kElements) {
        if (e.caption.empty()) {
            continue;
        }
        const QFontMetrics metrics(
            forms::qt::labelFont(forms::drawing::textFontOf(e.font, kLapkor.window.fontFace, 1)));
        const QString caption = forms::qt::toQString(e.caption);
        // Drawn from the top of the label: its ink ends below the baseline's ascent.
        const QRect ink = metrics.tightBoundingRect(caption);
        EXPECT_LE(metrics.horizontalAdvance(caption), int(e.width / 15)) << e.name;
        EXPECT_LE(ink.right() + 1, int(e.width / 15)) << e.name;
        EXPECT_LE(metrics.ascent() + ink.bottom() + 1, int(e.height / 15)) << e.name;
    }
}

}  // namespace
}  // namespace desktop_test
