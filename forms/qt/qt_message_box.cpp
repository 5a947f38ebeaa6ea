#include "forms/qt/qt_message_box.h"

#include <QMessageBox>
#include <stdexcept>

#include "forms/qt/qstring.h"

namespace forms::qt {

int QtMessageBox::show(std::string_view prompt, int style, std::string_view title) {
    if (style != kOkOnlyInformation) {
        throw std::invalid_argument("only the OK box with the information icon is offered");
    }
    QMessageBox box(QMessageBox::Information, toQString(title), toQString(prompt), QMessageBox::Ok);
    box.exec();
    // The one button is OK, and Escape or closing the box counts as pressing it.
    return kAnswerOk;
}

}  // namespace forms::qt
