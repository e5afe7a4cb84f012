/*
 * Builds xlsx workbooks with one sheet per unit. The three public exports differ in the query that
 * lists the units and in whether a leading sheet is wanted; eksportuj does the rest: it begins the
 * workbook, loads and writes unit after unit through the Jednostki callbacks, finishes the file
 * and brings the current unit back. JednostkiModulu supplies callbacks that load other units into
 * the same data module the form uses, which is why the restoring step must run on success and on
 * failure.
 */
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"

#include "core/Konfiguracja.h"
#include "core/dmMainJB.h"
#include "reports/framework/KontekstSesji.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/uXlsx.h"

bool EksportXlsxSprawozdania::EksportXlsxWlaczony(const KontekstSesji &k)
{
    if (Konfiguracja().EksportXlsx)
        return true;
    if (!k.DB_JB)
        return false;
    // A PARAMS table that cannot be read counts as "not offered" instead of raising an error. An
    // empty table or a missing column fails the comparison in the same way.
    try {
        const QList<QVariantList> w = db::selectRows(*k.DB_JB, QStringLiteral("SELECT WK, PK FROM PARAMS"));
        return !w.isEmpty() && w.first().value(0).toString().trimmed() == QLatin1String("12")
            && w.first().value(1).toString().trimmed() == QLatin1String("61");
    } catch (const std::exception &) {
        return false;
    }
}

int EksportXlsxSprawozdania::EksportXlsxMetryka(TEksportXlsx &xlsx, const MetrykaSprawozdania &m)
{
    // Version 0 reads "0 - sprawozdanie pierwotne" and version 2 reads "Korekta 2".
    const QList<QStringList> wiersze = {
        {QStringLiteral("METRYKA")},
        {QStringLiteral("Sprawozdanie"), m.tytul},
        {QStringLiteral("Rok"), m.rok},
        {QStringLiteral("Okres "), m.okresNazwa},
        {QStringLiteral("Wersja sprawozdania "),
         m.wersja == 0 ? QStringLiteral("0 - sprawozdanie pierwotne") : QStringLiteral("Korekta ") + QString::number(m.wersja)},
        {QStringLiteral("Data sprawozdania "), m.dataSprawozdania},
    };
    for (const QStringList &w : wiersze) {
        xlsx.BeginRow();
        for (const QString &t : w) {
            xlsx.AddStringCell(t);
            // The skipped cell after each text puts the label in the first column and its value in
            // the third.
            xlsx.SkipCell();
        }
        xlsx.EndRow();
    }
    xlsx.SkipRows(1);
    // The answer is the number of rows in the list above, without the skipped empty row, so a row
    // added to the list must change it too.
    return 6;
}

void EksportXlsxSprawozdania::EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m)
{
    // With two sheet names already listed, an empty name becomes "sheet3". The name has to be
    // settled before BeginSheet adds another.
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, 19, 5);
    xlsx.BeginSheetData();
    xlsx.AddMoneyFormat();
    EksportXlsxMetryka(xlsx, m);
    xlsx.EndSheet();
}

bool EksportXlsxSprawozdania::EksportXlsxJednostki(TEksportXlsx &xlsx, int ID_JB, const Jednostki &jednostki, int PODTYP)
{
    QString nazwa;
    MetrykaSprawozdania m;
    // A subtype above 0 goes to wczytajPodtyp when that is set; otherwise wczytaj is used. If
    // neither fits, the unit counts as having no report and gets no sheet.
    if (PODTYP > 0 && jednostki.wczytajPodtyp) {
        if (!jednostki.wczytajPodtyp(ID_JB, PODTYP, nazwa, m))
            return false;
    } else if (!jednostki.wczytaj || !jednostki.wczytaj(ID_JB, nazwa, m)) {
        return false;
    }
    if (jednostki.arkusz)
        jednostki.arkusz(xlsx, nazwa, m);
    else
        EksportXlsxArkusz(xlsx, nazwa, m);
    return true;
}

QString EksportXlsxSprawozdania::eksportuj(db::Database &baza, const QString &sql, const QVariantList &wartosci,
                                           int najpierw, const OkresSprawozdawczy &okres, const QString &typ,
                                           const QString &folderProgramu, const QString &szablon,
                                           const Jednostki &jednostki)
{
    TEksportXlsx xlsx;
    QString plik;
    try {
        xlsx.Begin(szablon, folderProgramu + QLatin1Char('/') + typ + okres.ROK);
        try {
            // Zero means no leading sheet. The answer is not used here or in the loop below: a
            // unit whose report does not load just lacks a sheet.
            if (najpierw > 0)
                EksportXlsxJednostki(xlsx, najpierw, jednostki);
            // The rows are fetched into a list before the first unit is loaded, so loading reports
            // does not disturb the query. A query with one column gives an invalid second value,
            // which toInt turns into 0, the plain report.
            for (const QVariantList &w : db::selectRows(baza, sql, wartosci))
                EksportXlsxJednostki(xlsx, w.value(0).toInt(), jednostki, w.value(1).toInt());
        } catch (...) {
            // what was written so far still makes a workbook
            plik = xlsx.Finish();
            throw;
        }
        plik = xlsx.Finish();
    } catch (...) {
        // The callbacks may have left another unit's report in the form, so the current one is
        // brought back before the error goes on.
        if (jednostki.przywroc)
            jednostki.przywroc();
        throw;
    }
    if (jednostki.przywroc)
        jednostki.przywroc();
    return plik;
}

QString EksportXlsxSprawozdania::EksportXlsxWszystkie(db::Database &baza, const OkresSprawozdawczy &okres,
                                                      const QString &typ, const QString &folderProgramu,
                                                      const QString &szablon, const Jednostki &jednostki)
{
    return eksportuj(baza,
                     QStringLiteral("SELECT ID_JB FROM JBOBS WHERE ROK = :ROK AND OKRES = :OKRES ORDER BY ID_JB"),
                     {okres.ROK, okres.OKRES}, 0, okres, typ, folderProgramu, szablon, jednostki);
}

QString EksportXlsxSprawozdania::EksportXlsxPlanu(db::Database &baza, const OkresSprawozdawczy &okres,
                                                  const QString &typ, const QString &VAL1, const QString &folderProgramu,
                                                  const QString &szablon, const Jednostki &jednostki)
{
    // The values carry no names, so they must stand in the order of the placeholders. Here the
    // type serves both as a filter and as the start of the output folder's name.
    return eksportuj(baza,
                     QStringLiteral("SELECT p.ID_JB, p.PODTYP FROM JBOBS j JOIN JBSPRAWPLAN p ON (j.OKRES = p.KWARTAL "
                                    "AND j.ROK = p.ROK AND j.ID_JB = p.ID_JB) WHERE p.TYPSPR = :TYPSPR AND j.ROK = :ROK "
                                    "AND j.OKRES = :OKRES AND p.VAL1 = :VAL1 ORDER BY p.ID_JB, p.PODTYP"),
                     {typ, okres.ROK, okres.OKRES, VAL1}, 0, okres, typ, folderProgramu, szablon, jednostki);
}

QString EksportXlsxSprawozdania::EksportXlsxGrupy(db::Database &baza, const OkresSprawozdawczy &okres,
                                                  const QString &typ, int idGrupy, const QString &folderProgramu,
                                                  const QString &szablon, const Jednostki &jednostki)
{
    // The group id is passed twice: as the query's last value and as the unit to write first,
    // because the group's own report is loaded by that same id.
    return eksportuj(baza,
                     QStringLiteral("SELECT b.ID_JB FROM JBOBS b JOIN JBGRUPS g ON (b.ID_JB = g.ID_JB AND b.ROK = g.ROK "
                                    "AND b.OKRES = g.OKRES) WHERE b.ROK = :ROK AND b.OKRES = :OKRES "
                                    "AND g.ID_GRUPY = :GRUPA ORDER BY b.ID_JB"),
                     {okres.ROK, okres.OKRES, idGrupy}, idGrupy, okres, typ, folderProgramu, szablon, jednostki);
}

MetrykaSprawozdania EksportXlsxSprawozdania::MetrykaModulu(TdtmSprawJB &modul)
{
    // Reads what the module holds at this moment, so the wanted unit must be loaded first. Where
    // the header is closed or empty, the version stays 0 and the date empty.
    MetrykaSprawozdania m;
    modul.TytulSprawozdania(m.tytul);
    m.rok = dmMainJB::RokSesji();
    if (TdtmMainJB *sesja = dmMainJB::dtmMainJB(); sesja && sesja->MemMain->active() && !sesja->MemMain->isEmpty())
        if (const db::Field *f = sesja->MemMain->findField(QStringLiteral("OkresNazwa")))
            m.okresNazwa = f->asString();
    db::MemTable *n = modul.MemSprawozd;
    if (n && n->active() && !n->isEmpty()) {
        if (const db::Field *f = n->findField(QStringLiteral("WERSJA")))
            m.wersja = f->asInteger();
        if (const db::Field *f = n->findField(QStringLiteral("DAT_SKW")))
            m.dataSprawozdania = f->text();
    }
    return m;
}

EksportXlsxSprawozdania::Jednostki EksportXlsxSprawozdania::JednostkiModulu(TdtmSprawJB &modul, const QString &typ)
{
    Jednostki j;
    // The callbacks hold the module by reference, so they must not be used after it is gone; the
    // type is copied. The sheet callback stays unset for the caller to fill in.
    j.wczytajPodtyp = [&modul, typ](int ID_JB, int PODTYP, QString &nazwa, MetrykaSprawozdania &m) {
        if (!modul.WczytajNaglowekJednostki(ID_JB, typ, PODTYP))
            return false;
        modul.NazwaJednostki(ID_JB, nazwa);
        m = MetrykaModulu(modul);
        return true;
    };
    // This copies wczytajPodtyp as it stands now, so it must come after the assignment above; a
    // later change of wczytajPodtyp would not reach it.
    j.wczytaj = [podtyp = j.wczytajPodtyp](int ID_JB, QString &nazwa, MetrykaSprawozdania &m) {
        return podtyp(ID_JB, 0, nazwa, m);
    };
    j.przywroc = [&modul, typ] {
        modul.OtworzWersje(typ, 0);
        modul.WczytajBiezace(typ);
    };
    return j;
}
