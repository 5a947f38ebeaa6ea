#include "race_box.h"

#include "forms/qt/qstring.h"

namespace app {

namespace {

// The rows side by side in a table, then who is ahead.
QString resultText(const replay::RaceResult& result) {
    QString text = QStringLiteral("<table cellspacing=\"6\">");
    for (const auto& row : result.rows) {
        text += QStringLiteral("<tr>");
        for (const std::string& cell : row) {
            text += QStringLiteral("<td>") + forms::qt::toQString(cell).toHtmlEscaped() +
                    QStringLiteral("</td>");
        }
        text += QStringLiteral("</tr>");
    }
    return text + QStringLiteral("</table><p><b>") +
           forms::qt::toQString(result.verdict).toHtmlEscaped() + QStringLiteral("</b></p>");
}

}  // namespace

void RaceBox::show(const replay::RaceResult& result) {
    if (!box_) {
        box_ = std::make_unique<QMessageBox>(QMessageBox::Information,
                                             QStringLiteral("Výsledek závodu"), QString(),
                                             QMessageBox::Ok);
        box_->setTextFormat(Qt::RichText);
        // Beside the play, which goes on under it and keeps the keyboard: the keys still act
        // after an end, and the other play may end first.
        box_->setModal(false);
        box_->setAttribute(Qt::WA_ShowWithoutActivating);
        // Closing the game's window ends the game, the box still open or not.
        box_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    box_->setText(resultText(result));
    box_->show();
}

}  // namespace app
