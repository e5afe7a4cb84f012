/*
 * Collects the dictionary names of a classification's parts and shows them in the remark window,
 * switched to read-only. The overload taking a module builds the dictionary set and the step that
 * opens the chapters, then hands over to the other overload. That one formats the lines
 * LinieOpisuKlasyfikacji returns. Dictionary failures are absorbed while the lines are built, so
 * the window opens with a blank in place of the name.
 */
#include "reports/framework/formularz/OpisKlasyfikacji.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/UwagiJB.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace uMMUtilsJB {

namespace {

// A missing or closed dictionary, a code not found and a failed lookup all give an empty name, so
// one bad dictionary does not cost the other names.
QString nazwa(db::DataSet *slownik, const QString &pola, const QVariant &klucz)
{
    if (!slownik || !slownik->active())
        return {};
    try {
        const QVariant v = slownik->lookup(pola, klucz, QStringLiteral("NAZWA"));
        return v.isNull() ? QString() : v.toString();
    } catch (...) {
        return {};
    }
}

} // namespace

QList<LiniaOpisu> LinieOpisuKlasyfikacji(const SlownikiKlasyfikacjiWierszy &slowniki, const QString &dzial,
                                         const QString &rozdzial, const QString &par, const QString &par4)
{
    // The chapters are opened for this section before the lookup. With no opening step set, the
    // dictionary is used as it stands.
    bool rozdzialy = true;
    try {
        if (slowniki.otworzRozdzialy)
            slowniki.otworzRozdzialy(dzial);
    } catch (...) {
        rozdzialy = false;
    }
    const QString nazwaRozdzialu =
        rozdzialy ? nazwa(slowniki.S_ROZDZ, QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{dzial, rozdzial}) : QString();
    // The order is the display order, and a name not found still takes its line. Paragraph "401"
    // with fourth digit "0" is headed "Paragraf 4010", followed by one name for each part.
    return {
        {QStringLiteral("Dział ") + dzial, true},
        {nazwa(slowniki.S_DZIAL, QStringLiteral("DZIAL"), dzial)},
        {QString()},
        {QStringLiteral("Rozdział ") + rozdzial, true},
        {nazwaRozdzialu},
        {QString()},
        {QStringLiteral("Paragraf ") + par + par4, true},
        {nazwa(slowniki.S_PARD, QStringLiteral("PAR"), par)},
        {nazwa(slowniki.S_PARD4, QStringLiteral("PAR4"), par4)},
    };
}

void OpisKlasyfikacji(const SlownikiKlasyfikacjiWierszy &slowniki, const QString &dzial, const QString &rozdzial,
                      const QString &par, const QString &par4)
{
    TFrmUwagiJB okno(QApplication::activeWindow());
    okno.setWindowTitle(dzial + QLatin1Char(' ') + rozdzial + QLatin1Char(' ') + par + par4);
    okno.MoznaEdytowac = false;
    okno.MemoUwagi->setReadOnly(true);
    okno.RxRichE->setGeometry(0, 9, 633, 273);
    okno.RxRichE->clear();
    okno.RxRichE->show();
    // Read once, before a format is applied, so the sizes do not build up: from a base of 9, each
    // heading gets 11 and each name 9.
    const qreal rozmiar = okno.RxRichE->font().pointSizeF();
    for (const LiniaOpisu &l : LinieOpisuKlasyfikacji(slowniki, dzial, rozdzial, par, par4)) {
        QTextCharFormat f;
        f.setFontWeight(l.naglowek ? QFont::Bold : QFont::Normal);
        f.setFontPointSize(l.naglowek ? rozmiar + 2 : rozmiar);
        // Set before append, because the appended line takes the current format.
        okno.RxRichE->setCurrentCharFormat(f);
        okno.RxRichE->append(l.tekst);
    }
    okno.exec();
}

void OpisKlasyfikacji(TdtmSprawJB &modul, const QString &dzial, const QString &rozdzial, const QString &par,
                      const QString &par4)
{
    SlownikiKlasyfikacjiWierszy s = SlownikiKlasyfikacjiWierszy::zModulu(modul);
    // The reference to `modul` is used only during the modal call below, while the caller's module
    // still exists.
    s.otworzRozdzialy = [&modul](const QString &d) {
        if (!modul.OtworzRozdzialy(d))
            throw Exception(modul.OstatniBlad());
    };
    OpisKlasyfikacji(s, dzial, rozdzial, par, par4);
}

} // namespace uMMUtilsJB
