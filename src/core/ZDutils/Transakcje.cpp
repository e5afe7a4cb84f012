#include "core/ZDutils/Transakcje.h"

#include "core/ZDutils/Baza.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace ZDutils {

namespace {

void wymagajBazy(const db::Database *baza)
{
    if (!baza)
        throw EDatabaseError(QStringLiteral("Brak bazy danych."));
}

// Commit and rollback share everything but the operation and the texts.
struct Zakonczenie {
    const char *kontekst;
    const char *brakTransakcji;
    const char *blad;
    void (db::Database::*operacja)();
};

bool zakonczTransakcje(db::Database *baza, bool cichoBezTransakcji, bool przerwijPrzyBledzie,
                       const Zakonczenie &z)
{
    const QString kontekst = QString::fromUtf8(z.kontekst);
    try {
        wymagajBazy(baza);
        if (baza->inTransaction()) {
            (baza->*z.operacja)();
            return !baza->inTransaction();
        }
    } catch (...) {
        ObsluzBladKomunikat(kontekst, QString::fromUtf8(z.blad));
        if (przerwijPrzyBledzie)
            throw EAbort();
        return false;
    }
    // Outside any handler: the log gets the block without an exception.
    ObsluzBladLog(QStringLiteral("(poza blokiem except)"),
                  cichoBezTransakcji ? QString() : QString::fromUtf8(z.brakTransakcji), kontekst, false);
    return false;
}

} // namespace

bool StartTransactionZ(db::Database *baza, bool przerwijPrzyBledzie)
{
    try {
        wymagajBazy(baza);
        if (baza->inTransaction())
            return true;
        baza->startTransaction();
        return baza->inTransaction();
    } catch (...) {
        ObsluzBladKomunikat(QStringLiteral("ZDutils.StartTransactionZ"),
                            QStringLiteral("Błąd w trakcie blokowania dostępu do danych."));
        if (przerwijPrzyBledzie)
            throw EAbort();
        return false;
    }
}

bool CommitX(db::Database *baza, bool cichoBezTransakcji, bool przerwijPrzyBledzie)
{
    static const Zakonczenie z{"ZDutils.CommitX", "Nie można rozpocząć zapisu danych (brak transakcji).",
                               "Błąd w trakcie zapisu danych.", &db::Database::commit};
    return zakonczTransakcje(baza, cichoBezTransakcji, przerwijPrzyBledzie, z);
}

bool RollbackX(db::Database *baza, bool cichoBezTransakcji, bool przerwijPrzyBledzie)
{
    static const Zakonczenie z{"ZDutils.RollbackX",
                               "Nie można rozpocząć przywracania danych do postaci sprzed zmian (brak transakcji).",
                               "Błąd w trakcie przywracania danych do postaci sprzed zmian.",
                               &db::Database::rollback};
    return zakonczTransakcje(baza, cichoBezTransakcji, przerwijPrzyBledzie, z);
}

bool CommitLubRollbackX(db::Database *baza, bool cichoBezTransakcji, bool przerwijPrzyBledzie)
{
    const bool zapisano = CommitX(baza, cichoBezTransakcji, przerwijPrzyBledzie);
    if (!zapisano)
        RollbackX(baza, cichoBezTransakcji, przerwijPrzyBledzie);
    return zapisano;
}

quint8 JestTabelaParadox(const db::DataSet *ds)
{
    // The local storage is one SQLite file, in place of the local Paradox
    // tables the name speaks of: its tables and queries answer 1, and so do
    // dBase files (local files too). There are no database aliases; a table or
    // query without a database cannot be told and answers 255.
    if (qobject_cast<const db::DbfTable *>(ds))
        return 1;
    if (!qobject_cast<const db::Table *>(ds) && !qobject_cast<const db::Query *>(ds))
        return 0;
    const db::Database *baza = BazaZbioru(ds);
    if (!baza)
        return 255;
    return baza->isServer() ? 0 : 1;
}

bool BDEcommit(db::DataSet *ds, bool tylkoTabeleLokalne)
{
    try {
        if (!ds)
            throw EDatabaseError(QStringLiteral("Brak zbioru danych."));
        const db::Database *baza = BazaZbioru(ds);
        const bool serwer = baza ? baza->isServer() : JestInterBase();
        if (serwer)
            return true;
        if (tylkoTabeleLokalne && JestTabelaParadox(ds) != 1)
            return true;
        const bool tabela = qobject_cast<db::Table *>(ds) || qobject_cast<db::Query *>(ds)
            || qobject_cast<db::DbfTable *>(ds);
        if (!tabela)
            return false;
        // SQLite and the dBase files receive every post at once: there are no
        // engine buffers to flush, only a pending edit to post.
        ds->checkBrowseMode();
        return ds->active();
    } catch (...) {
        ObsluzBladLog(QStringLiteral("(wyciszony)"), QString(), QStringLiteral("ZDutils.BDEcommit(TDataSet)"), false);
        return false;
    }
}

} // namespace ZDutils
