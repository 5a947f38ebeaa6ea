/*
 * Decodes a design's pictures and icon up front, throwing when one cannot be read, and later hands
 * out stretched copies, each kept until its row is asked for another source or size.
 */
#include "forms/qt/pictures.h"

#include <QPainter>
#include <QPoint>
#include <stdexcept>
#include <string>

#include "forms/qt/qstring.h"

namespace forms::qt {

namespace {

QImage loadPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        throw std::runtime_error("cannot decode the picture " + path.toStdString());
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

const QImage& Pictures::stretched(std::size_t row, QRect source, QSize size) const {
    stretched_.resize(byRow.size());
    Stretched& kept = stretched_[row];
    // A new entry's image is 0 by 0, so the first real size misses and is drawn. A later miss
    // overwrites the image that earlier callers hold by reference.
    if (kept.source != source || kept.image.size() != size) {
        kept.source = source;
        kept.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&kept.image);
        // The new image's pixels are uninitialised, so the picture must replace them, alpha
        // included, not blend with them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(QPoint(0, 0), size), byRow[row], source);
    }
    return kept.image;
}

Pictures loadPictures(const FormDesign& design, const QString& directory) {
    Pictures pictures;
    pictures.byRow.reserve(design.elements.size());
    for (const ElementDesign& element : design.elements) {
        // A row without a picture still gets a null image, sized 0 by 0, so both vectors stay
        // indexed by row.
        const QImage& picture = pictures.byRow.emplace_back(
            element.picture.empty() ? QImage()
                                    : loadPicture(directory + toQString(element.picture)));
        pictures.sizes.push_back({picture.width(), picture.height()});
    }
    const QString iconPath = directory + toQString(design.window.icon);
    pictures.icon = QIcon(iconPath);
    // QIcon reports no error for a bad file; having no sizes shows it.
    if (pictures.icon.availableSizes().isEmpty()) {
        throw std::runtime_error("cannot decode the icon " + iconPath.toStdString());
    }
    return pictures;
}

}  // namespace forms::qt
