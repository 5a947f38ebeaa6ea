#include "forms/qt/fonts.h"

#include <QStringList>
#include <cmath>

#include "forms/qt/qstring.h"

namespace forms::qt {

QFont labelFont(const Font& font, std::string_view face, double scale) {
    QFont qfont;
    qfont.setFamilies(QStringList{toQString(face), toQString(kFallbackFace)});
    qfont.setPixelSize(static_cast<int>(std::lround(font.pixels * scale)));
    qfont.setWeight(QFont::Bold);
    qfont.setItalic(font.italic);
    return qfont;
}

}  // namespace forms::qt
