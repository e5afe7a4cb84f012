#include "core/ui/PoleDaty.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace ZDutils {

namespace {

// A click released in the field's text: the part under the cursor selected
// once the field has placed the cursor.
class WyborCzesci : public QObject {
public:
    explicit WyborCzesci(QDateEdit *pole) : QObject(pole), m_pole(pole) {}

protected:
    bool eventFilter(QObject *, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::MouseButtonRelease && m_pole && !m_pole->isReadOnly())
            QTimer::singleShot(0, m_pole, [p = m_pole] {
                if (p && p->hasFocus())
                    p->setSelectedSection(p->currentSection());
            });
        return false;
    }

private:
    QPointer<QDateEdit> m_pole;
};

} // namespace

QDateEdit *PoleDaty(QWidget *rodzic, const char *nazwa)
{
    auto *d = new QDateEdit(rodzic);
    d->setObjectName(QLatin1String(nazwa));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    d->setDateRange(QDate(1900, 1, 1), QDate(2080, 12, 31));
    if (QLineEdit *tekst = d->findChild<QLineEdit *>())
        tekst->installEventFilter(new WyborCzesci(d));
    return d;
}

} // namespace ZDutils
