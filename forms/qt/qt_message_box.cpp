#include "forms/qt/qt_message_box.h"

#include <QMessageBox>

#include "forms/qt/qstring.h"

namespace forms::qt {

// The one style there is: the information icon and an OK button, which Escape or closing the
// box also presses.
void QtMessageBox::show(std::string_view prompt, MessageBoxStyle /*style*/,
                        std::string_view title) {
    QMessageBox box(QMessageBox::Information, toQString(title), toQString(prompt), QMessageBox::Ok);
    box.exec();
}

}  // namespace forms::qt
