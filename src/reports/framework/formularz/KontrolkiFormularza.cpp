#include "reports/framework/formularz/KontrolkiFormularza.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"

#include <QAction>
#include <QMenu>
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

QToolButton *PrzyciskXlsx(QWidget *rodzic, const QString &klasa, const std::function<void()> &jeden,
                          const std::function<void()> &wszystkie)
{
    QToolButton *b = Szybki(rodzic, "btnXlsx", QStringLiteral("Xlsx"), QStringLiteral("Eksport do formatu xlsx"));
    b->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(b);
    menu->setObjectName(QStringLiteral("XlsxMenu"));
    QAction *doXlsx = menu->addAction(QStringLiteral("Eksport do xlsx"));
    QAction *wszystkich = menu->addAction(QStringLiteral("Eksport wszystkich sprawozdań"));
    b->setMenu(menu);
    const QByteArray kontekstJeden = (klasa + QStringLiteral(".Eksportdoxlsx1Click")).toLatin1();
    const QByteArray kontekstWszystkie = (klasa + QStringLiteral(".Eksportwszystkichsprawozda1Click")).toLatin1();
    auto eksport = [kontekstJeden, jeden] { Wykonaj(kontekstJeden.constData(), jeden); };
    QObject::connect(b, &QToolButton::clicked, b, eksport);
    QObject::connect(doXlsx, &QAction::triggered, b, eksport);
    QObject::connect(wszystkich, &QAction::triggered, b,
                     [kontekstWszystkie, wszystkie] { Wykonaj(kontekstWszystkie.constData(), wszystkie); });
    return b;
}

} // namespace KontrolkiFormularza
