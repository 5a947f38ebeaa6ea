// The scene keeps its texts in UTF-8; Qt wants QString.
#pragma once

#include <QString>
#include <string_view>

namespace forms::qt {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace forms::qt
