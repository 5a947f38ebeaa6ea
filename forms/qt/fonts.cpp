/*
 * Turns a label's font description into a bold QFont sized in pixels, so its size ignores the
 * screen's dots per inch.
 */
#include "forms/qt/fonts.h"

#include <QStringList>

#include "forms/qt/qstring.h"

namespace forms::qt {

QFont labelFont(const drawing::TextFont& font) {
    QFont qfont;
    qfont.setFamilies(QStringList{toQString(font.face), toQString(drawing::kFallbackFace)});
    qfont.setPixelSize(font.pixels);
    qfont.setWeight(QFont::Bold);
    qfont.setItalic(font.italic);
    return qfont;
}

}  // namespace forms::qt
