/*
 * Decides whether an amount may go into a floating-point field, and keeps the error list query and
 * the instance used outside a session. KontrolujPole hooks ValidateFloatField on a field; that one
 * asks OdmowaKwoty for a refusal text and throws it as EConvertError, while a form may call
 * OdmowaKwoty itself. OdmowaKwoty tests the text in turn for decimals, magnitude and, through
 * KwotaZapisanaInaczej, for what a double can hold. dtmInpJB hands out the current session's
 * module first and the shared instance otherwise.
 */
#include "reports/framework/sesja/dmInpJB.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/GroupSpaces.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace {

QPointer<TdtmInpJB> &instancja()
{
    // A QPointer turns null by itself when the application, its owner, deletes the module, so no
    // stale address is handed out.
    static QPointer<TdtmInpJB> m;
    return m;
}

// The refusal goes to whoever set the value (a grid's cell, a field's
// binding), which tells it once the key, focus change or edit in progress is
// over and gives the refused text back: a box shown here would run its own
// loop in the middle of that.
[[noreturn]] void odmow(const QString &tekst)
{
    throw EConvertError(tekst);
}

} // namespace

TdtmInpJB::TdtmInpJB(QObject *owner)
    : ui::DataModule(owner), qrBledy(new db::Query(this)), SrcBledy(new db::DataSource(this, qrBledy)),
      rxqrSelect(new db::Query(this))
{
    setObjectName(QStringLiteral("dtmInpJB"));
    qrBledy->setObjectName(QStringLiteral("qrBledy"));
    SrcBledy->setObjectName(QStringLiteral("SrcBledy"));
    rxqrSelect->setObjectName(QStringLiteral("rxqrSelect"));
}

TdtmInpJB::~TdtmInpJB()
{
    try {
        CloseErrorList();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

void TdtmInpJB::ValidateFloatField(const db::Field &pole, const QVariant &nowaWartosc, const QString &tekst,
                                   const QString &nazwa)
{
    if (const QString odmowa = OdmowaKwoty(pole, nowaWartosc, tekst, nazwa); !odmowa.isEmpty())
        odmow(odmowa);
}

QString TdtmInpJB::OdmowaKwoty(const db::Field &pole, const QVariant &nowaWartosc, const QString &tekst,
                               const QString &nazwa) const
{
    if (!KontrolaLiczb || pole.dataType() != db::FieldType::Float || !nowaWartosc.isValid() || nowaWartosc.isNull())
        return {};
    const QString T = tekst.isEmpty() ? pole.formatValue(nowaWartosc, false) : tekst;
    if (T.trimmed().isEmpty())
        return {};
    // A title in lines (a label over its number) is named on one line.
    const QString N = (nazwa.trimmed().isEmpty() ? pole.displayLabel() : nazwa).split(QLatin1Char('\n')).join(QLatin1Char(' '));
    // The decimal separator the user typed: the first of "," or ".".
    int p = -1;
    for (int i = 0; i < T.size(); ++i) {
        if (T.at(i) == QLatin1Char(',') || T.at(i) == QLatin1Char('.')) {
            p = i;
            break;
        }
    }
    // The test counts the characters after the first separator: "12,34" has size 5 and p 2, so 5 >
    // 5 fails and it passes, while "12,345" with size 6 is refused. Text with an exponent is left
    // out, since its digits after the separator are not the decimals of the amount.
    if (p >= 0 && T.size() > p + 3 && !T.contains(QLatin1Char('E'), Qt::CaseInsensitive))
        return QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu \"%1\" wpisano: %2.").arg(N, T);
    QString liczba = T;
    db::removeGroupSpaces(liczba);
    liczba.replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray bajty = liczba.toLatin1();
    char *koniec = nullptr;
    // The text is read again as long double, which can be wider than the double in nowaWartosc,
    // for the comparison with the limit. When no number can be read, koniec stays at the start and
    // the value itself is compared.
    long double v = std::strtold(bajty.constData(), &koniec);
    if (koniec == bajty.constData())
        v = nowaWartosc.toDouble();
    auto zaDuza = [&](const QString &ostatnia) {
        return QStringLiteral("W rubryce \"%1\" wpisano: %2.\r\n(Wprowadzona liczba może być przedstawiona tylko w "
                              "postaci wykładniczej)\r\n%3")
            .arg(N, T, ostatnia);
    };
    // Both comparisons are strict, so the limit itself is accepted.
    if (v < -kGranicaKwoty)
        return zaDuza(QStringLiteral("Proszę wprowadzić większą liczbę."));
    if (v > kGranicaKwoty)
        return zaDuza(QStringLiteral("Proszę wprowadzić mniejszą liczbę."));
    // An amount is stored as a double, which holds some 15 digits: one of
    // more digits than that would be stored as another amount, never in
    // silence.
    const QString wpisany = !pole.typedText().isEmpty() ? pole.typedText() : tekst;
    if (const QString zapisana = KwotaZapisanaInaczej(wpisany, nowaWartosc.toDouble()); !zapisana.isEmpty())
        return QStringLiteral("W rubryce \"%1\" wpisano: %2.\r\nKwoty o tylu cyfrach rubryka nie przechowa co do grosza "
                              "(zostałaby zapisana jako %3).\r\n%4")
            .arg(N, wpisany, zapisana,
                 v < 0 ? QStringLiteral("Proszę wprowadzić większą liczbę.") : QStringLiteral("Proszę wprowadzić mniejszą liczbę."));
    return {};
}

QString TdtmInpJB::KwotaZapisanaInaczej(const QString &wpisany, double wartosc)
{
    // Digits only, with at most two decimals ("1 234,5", "-0,01"); anything
    // else (an exponent, a sign at the end) is not compared.
    QString t = wpisany;
    db::removeGroupSpaces(t);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Leading zeros are kept out of the second group, because the number formatted below has none:
    // "007,50" gives "7" and "50" and is compared as "7.50".
    static const QRegularExpression kwota(QStringLiteral("^([+-]?)0*(\\d*)(?:\\.(\\d{0,2}))?$"));
    const QRegularExpressionMatch m = kwota.match(t);
    // The pattern also matches text without a single digit, such as "-" or ".", which is not
    // compared. "0" leaves both groups empty too, hence the search for a zero.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty() && !t.contains(QLatin1Char('0'))))
        return {};
    const int miejsc = int(m.captured(3).size());
    const QString calkowite = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    const QString wpisane = calkowite + (miejsc > 0 ? QLatin1Char('.') + m.captured(3) : QString());
    // The double is written with as many decimals as were typed and without its sign, so the two
    // texts can be compared as they are. "12345678901234567,89" is held as 12345678901234568,
    // which gives "12345678901234568.00", so the amount is reported as stored differently.
    QString zapisane = QString::number(std::fabs(wartosc), 'f', miejsc);
    if (zapisane == wpisane)
        return {};
    return db::formatFloat(QStringLiteral("### ### ### ### ### ##0.00"), wartosc);
}

void TdtmInpJB::KontrolujPole(db::Field &pole)
{
    // The handler may outlive the module, so it holds a QPointer and checks nothing once the
    // module is gone. It passes neither edit text nor name, so the decimals are tested on the
    // formatted value and a refusal names the field by its label.
    pole.onValidate = [m = QPointer<TdtmInpJB>(this)](db::Field &f, const QVariant &v) {
        if (m)
            m->ValidateFloatField(f, v);
    };
}

void TdtmInpJB::OpenErrorList()
{
    CloseErrorList();
    TdtmSprawJB *modul = dtmSprawJB();
    // Without a current header record there is no IDSPRAW to ask for, and the list stays closed.
    // The number is bound once here, so a change of report needs another call.
    if (!modul || !modul->MemSprawozd->active() || modul->MemSprawozd->isEmpty())
        return;
    qrBledy->setDatabase(modul->BazaSprawozdan());
    qrBledy->setSql(QStringLiteral("SELECT * FROM JBBLEDY WHERE IDSPRAW=:IDSPRAW ORDER BY POLE"));
    qrBledy->paramByName(QStringLiteral("IDSPRAW"))
        .setAsInteger(modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger());
    qrBledy->open();
}

void TdtmInpJB::CloseErrorList()
{
    qrBledy->close();
}

TdtmInpJB *NowyInpJB(QObject *owner)
{
    try {
        ui::BusyCursor klepsydra;
        return new TdtmInpJB(owner);
    } catch (const std::exception &) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Niepowodzenie przy tworzeniu modułu funkcji pomocniczych!"),
                                    ui::Button::Ok);
        return nullptr;
    }
}

bool CreateInpJB()
{
    if (!instancja())
        instancja() = NowyInpJB(QCoreApplication::instance());
    return instancja();
}

bool FreeInpJB()
{
    try {
        // Deleting a null pointer does nothing, so the call succeeds without an instance as well.
        delete instancja().data();
        instancja() = nullptr;
        return true;
    } catch (const std::exception &) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu funkcji pomocniczych."),
                                    ui::Button::Ok);
        return false;
    }
}

TdtmInpJB *dtmInpJB()
{
    if (SesjaSprawozdania *s = SesjaSprawozdania::Biezaca(); s && s->Wprowadzanie())
        return s->Wprowadzanie();
    return instancja();
}
