/*
 * Builds the one form that serves both Rb-UN and Rb-UZ and opens it from two thin entry points. An
 * opener passes its type to otworz, whose factory sets it on the module before constructing the
 * form; the constructor then picks the policy by that type and gives it to the paged tree form. A
 * type set after construction would leave the form with the other report's policy.
 */
#include "reports/revenue/supplementary/InpUNZ.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "platform/base/Errors.h"

TfrmUNZ::TfrmUNZ(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TFrmStronDrzewa(sesja, QStringLiteral("TfrmUNZ"), wlasciciel)
{
    setObjectName(QStringLiteral("frmUNZ"));
    m_modulUNZ = qobject_cast<TdtmSprawJB_UNZ *>(sesja.Modul());
    if (!m_modulUNZ)
        throw EAbstractError(QStringLiteral("Nie otwarto sprawozdania Rb-UN ani Rb-UZ."));
    std::unique_ptr<PolitykaUNZ> polityka;
    try {
        polityka = PolitykaUNZ::Dla(m_modulUNZ->Typ(), *m_modulUNZ);
        if (!polityka)
            throw EAbstractError(QStringLiteral("Nieznany typ sprawozdania uzupełniającego \"%1\".").arg(m_modulUNZ->Typ()));
    } catch (const std::exception &) {
        const bool uz = m_modulUNZ->Typ() == QLatin1String("UZ");
        ZDutils::ObsluzBlad(uz ? QStringLiteral("TfrmUZ.Create") : QStringLiteral("TfrmUN.Create"),
                            QStringLiteral("Błąd w trakcie dostępu do danych sprawozdań %1.")
                                .arg(uz ? QStringLiteral("Rb-UZ") : QStringLiteral("Rb-UN")),
                            true, QString(), true);
        // The failure has been reported just above, so construction ends with a silent
        // cancellation in place of the original exception.
        throw EAbort();
    }
    // The plain pointer is taken before the move, which leaves polityka empty and passes ownership
    // on.
    m_politykaUNZ = polityka.get();
    przygotuj(*m_modulUNZ, std::move(polityka));
}

// ---- the openers --------------------------------------------------------------------------------------

namespace {

void otworz(const QString &typ, bool zBufora, int bufId)
{
    OtwarcieFormularza::Parametry p;
    p.typ = typ;
    p.zBufora = zBufora;
    p.idBufora = bufId;
    p.kontekst = ModulSprawozdan<TdtmSprawJB_UNZ>::Kontekst();
    p.utworz = [typ](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
        // The module serves the type opened, whatever it served before.
        if (auto *m = qobject_cast<TdtmSprawJB_UNZ *>(sesja.Modul()))
            m->UstawTyp(typ);
        return std::make_unique<TfrmUNZ>(sesja);
    };
    try {
        OtwarcieFormularza::Otworz(p);
    } catch (const std::exception &) {
        // Standard exceptions are handled here, with the type in the context, for example
        // "UN.OtworzSprawozdanie".
        ZDutils::ObsluzBladKontekst(typ + QStringLiteral(".OtworzSprawozdanie"));
    }
}

} // namespace

namespace UN {
void OtworzSprawozdanie(bool zBufora, int bufId)
{
    otworz(QStringLiteral("UN"), zBufora, bufId);
}
} // namespace UN

namespace UZ {
void OtworzSprawozdanie(bool zBufora, int bufId)
{
    otworz(QStringLiteral("UZ"), zBufora, bufId);
}
} // namespace UZ
