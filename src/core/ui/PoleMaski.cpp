/*
 * Watches clicks on a masked field and moves the cursor to the start while PoleMaskiPuste finds
 * nothing typed, judging by the characters the mask itself supplies.
 */
#include "core/ui/PoleMaski.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>

namespace ZDutils {

namespace {

// The characters a mask fixes (not places to fill, nor its directives).
QString staleZnaki(const QString &maska)
{
    static const QString znakiMiejsc = QStringLiteral("AaNnXx90Dd#HhBb><!");
    // Only the part before the semicolon is the pattern; a blank character may follow it.
    // "00-000;_" gives "00-000", whose only fixed character is "-".
    const QString wzor = maska.section(QLatin1Char(';'), 0, 0);
    QString stale;
    for (qsizetype i = 0; i < wzor.size(); ++i) {
        const QChar c = wzor.at(i);
        // A backslash makes the next character fixed, even one that otherwise marks a place.
        if (c == QLatin1Char('\\') && i + 1 < wzor.size())
            stale += wzor.at(++i);
        else if (!znakiMiejsc.contains(c))
            stale += c;
    }
    return stale;
}

class KlikWMaske : public QObject {
public:
    explicit KlikWMaske(QLineEdit *pole) : QObject(pole), m_pole(pole) {}

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        // After the field placed the cursor where the click landed.
        if (obiekt == m_pole && zdarzenie->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(zdarzenie)->button() == Qt::LeftButton && !m_pole->hasSelectedText()
            && PoleMaskiPuste(*m_pole))
            m_pole->setCursorPosition(0);
        // Not consumed, so the field still handles the release itself.
        return false;
    }

private:
    QLineEdit *m_pole;
};

} // namespace

bool PoleMaskiPuste(const QLineEdit &pole)
{
    // With "00-000" the text "-" counts as empty and "1-" does not.
    const QString stale = staleZnaki(pole.inputMask());
    for (const QChar c : pole.text())
        if (!c.isSpace() && !stale.contains(c))
            return false;
    return true;
}

void UstawMaskePola(QLineEdit *pole, const QString &maska)
{
    pole->setInputMask(maska);
    // The field owns the filter, which therefore never outlives it.
    pole->installEventFilter(new KlikWMaske(pole));
}

} // namespace ZDutils
