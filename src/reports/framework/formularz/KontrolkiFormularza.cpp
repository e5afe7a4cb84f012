#include "reports/framework/formularz/KontrolkiFormularza.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"

#include <QPushButton>
#include <QToolButton>

namespace KontrolkiFormularza {

QPushButton *Przycisk(QWidget *rodzic, const char *nazwa, const QString &napis, const QString &podpowiedz)
{
    auto *b = new QPushButton(napis, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setToolTip(podpowiedz);
    b->setAutoDefault(false);
    return b;
}

QToolButton *Szybki(QWidget *rodzic, const char *nazwa, const QString &napis, const QString &podpowiedz)
{
    auto *b = new QToolButton(rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setText(napis);
    b->setToolTip(podpowiedz);
    return b;
}

void Wykonaj(const char *kontekst, const std::function<void()> &akcja)
{
    try {
        akcja();
    } catch (const EAbort &) {
        // Its message, if any, was shown where it was raised.
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QString::fromLatin1(kontekst));
    }
}

} // namespace KontrolkiFormularza
