/*
 * Lists extra functions from two rule tables and runs the one chosen in a modal dialog. The dialog
 * gets two callbacks: one fetches the list for the session's unit type and date, the other
 * computes a function in the shared data module. That module has to exist before the dialog opens,
 * and it is released afterwards only when this code created it.
 */
#include "reports/framework/weryfikacja/FunSpec.h"

#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/weryfikacja/TfrmFunSpec.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

namespace FunSpec {

QList<FunkcjaDodatkowa> FunkcjeDodatkowe(db::Database &baza, const QString &TypJst, const QDate &dkon)
{
    const QString wybor = QStringLiteral(
        "SELECT FORMULARZ, FUNKCJA, TRESC, POLEOPIS, KOLEJN FROM %1 WHERE TYPSPR = 'ZZZZ' AND DPOCZ <= :DKON AND DKON >= :DKON "
        "AND SPRAWOZDAN LIKE :TYPJST");
    // UNION merges rows equal in all five columns. POLEOPIS and KOLEJN are selected for the
    // sorting by position and are not copied to the result.
    QString sql = wybor.arg(QStringLiteral("JBS_BLEDY")) + QStringLiteral(" UNION ") + wybor.arg(QStringLiteral("JBS_BLEDYPL"));
    if (!baza.isServer())
        sql += QStringLiteral(" ORDER BY 4, 5");
    db::Statement q(baza, sql);
    // The type is looked for anywhere in SPRAWOZDAN: "GM" is bound as "%GM%". An empty type gives
    // "%%", which matches every non-null value.
    q.bind(QStringLiteral("DKON"), dkon).bind(QStringLiteral("TYPJST"), QStringLiteral("%") + TypJst + QStringLiteral("%")).exec();
    QList<FunkcjaDodatkowa> wynik;
    while (q.next())
        wynik.append({q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString()});
    return wynik;
}

bool PokazFunkcjeDodatkowe()
{
    ui::BusyCursor klepsydra;
    const bool byl = bladDMJB::DataModule1JB() != nullptr;
    if (!bladDMJB::DataModule1JBUtworz())
        return true;
    try {
        const KontekstSesji k = KontekstSesjiProgramu();
        db::Database *baza = k.DB_JB;
        TfrmFunSpec okno(
            [baza, k] { return baza ? FunkcjeDodatkowe(*baza, k.TYPJST, k.DKON) : QList<FunkcjaDodatkowa>(); },
            bladDMJB::PlikRegul(QStringLiteral("specjalneJB.pas")), [](const QString &plik, const QString &funkcja) {
                // Fetched anew at each run instead of being captured, so a missing module ends the
                // call quietly.
                TDataModule1JB *m = bladDMJB::DataModule1JB();
                if (!m)
                    return;
                // Errors are reported inside the callback, so a failing function doesn't throw
                // through the dialog.
                try {
                    m->PoliczFunkcjeSpecjalna(plik, funkcja);
                } catch (const std::exception &) {
                    ZDutils::ObsluzBladKomunikat(QStringLiteral("TDataModule1JB.PoliczFunkcjeSpecjalna"), QString());
                    return;
                }
                if (!m->OstatniBlad().isEmpty())
                    ZDutils::ObsluzBladKomunikat(QStringLiteral("TDataModule1JB.PoliczFunkcjeSpecjalna"), m->OstatniBlad());
            });
        PokazModalnie(okno);
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("FunSpec.PokazFunkcjeDodatkowe"), QString());
    }
    // Reached after an error too, and after the dialog has been destroyed. A module that existed
    // before stays for its other users.
    if (!byl)
        bladDMJB::DataModule1JBZwolnij();
    return true;
}

} // namespace FunSpec
