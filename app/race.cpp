#include "race.h"

#include <utility>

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

Race::Race(replay::Recording shared, forms::Form& play, const logic::Lapkor& rules,
           const forms::Clock& clock)
    : play_(play),
      rules_(rules),
      clock_(clock),
      start_(clock.now()),
      sharedEnd_(replay::replayedToEnd(shared)),
      ghost_(std::move(shared), clock),
      wakeUps_(play, ghost_) {}

void Race::wakeUp() {
    wakeUps_.wakeUp();
    tellEnds();
}

bool Race::type(const forms::drawing::ShownForm& played, std::int16_t character) {
    if (character == kGhostKey) {
        ghostShown_ = !ghostShown_;
        return true;
    }
    const bool taken = played.type(character);
    // A pause or a resume of the play holds or frees the ghost at once.
    ghost_.follow(play_.scene());
    tellEnds();
    return taken;
}

std::optional<forms::drawing::Ghost> Race::ghost() const {
    return ghostShown_ ? std::optional(ghost_.catcher()) : std::nullopt;
}

void Race::tellEnds() {
    const replay::Standing now = replay::standingOf(play_.scene(), rules_, clock_.now() - start_);
    const bool playEnded = now.ending != replay::Standing::Ending::Playing;
    const bool sharedEnded = ghost_.finished() || ghost_.played() >= sharedEnd_.played;
    if ((!playEnded || toldPlayEnd_) && (!sharedEnded || toldSharedEnd_)) {
        return;
    }
    toldPlayEnd_ = toldPlayEnd_ || playEnded;
    toldSharedEnd_ = toldSharedEnd_ || sharedEnded;
    if (!result_) {
        result_ = std::make_unique<QMessageBox>(QMessageBox::Information,
                                                QStringLiteral("Výsledek závodu"), QString(),
                                                QMessageBox::Ok);
        result_->setTextFormat(Qt::RichText);
        // Beside the play, which goes on under it and keeps the keyboard: the keys still act
        // after an end, and the other play may end first.
        result_->setModal(false);
        result_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    result_->setText(resultText(replay::raceResult(now, sharedEnd_)));
    result_->show();
}

}  // namespace app
