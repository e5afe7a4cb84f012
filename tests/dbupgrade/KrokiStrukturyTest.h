#pragma once
// The fixture of the tests of the upgrade's structure and data-repair steps:
// a database of the storage under test, built whole or as of an older
// version, and reading its rows as text.
#include "PomocTestow.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/KrokiStruktury.h"
#include "platform/base/Errors.h"
#include "platform/db/Introspection.h"

using pomoc::kolumny;
using pomoc::liczba;
using pomoc::tekst;
using pomoc::wartosc;
using pomoc::wiersze;
using pomoc::wykonaj;
namespace ks = aktualizacja::struktura;

class KrokiStruktury : public TestAktualizacji {
protected:
    void zbudujJakW(const QString &wersja)
    {
        BudowaBazy budowa;
        budowa.ustawWersje(wersja);
        budowa.zbuduj(baza());
    }
    // The rows sorted as texts (the storages' collations order them apart).
    QStringList posortowane(const QString &sql)
    {
        QStringList out = tekstem(sql);
        out.sort();
        return out;
    }
    QStringList tekstem(const QString &sql, const QVariantList &w = {})
    {
        QStringList out;
        for (const auto &r : wiersze(baza(), sql, w)) {
            QStringList p;
            for (const QVariant &v : r)
                p << tekst(v).trimmed().left(v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? 10 : -1);
            out << p.join(QLatin1Char('|'));
        }
        return out;
    }
    void usunKolumne(const QString &tabela, const QString &kolumna)
    {
        wykonaj(baza(), pomoc::serwer() ? QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, kolumna)
                                        : QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tabela, kolumna));
    }
    // The table's columns as the catalogue orders them, of those the database has.
    QStringList wgKatalogu(const QString &tabela)
    {
        const QStringList jest = kolumny(baza(), tabela);
        QStringList out;
        for (const QString &k : SchemaCatalogue().tableAt(tabela)->columnNames())
            if (jest.contains(k))
                out << k;
        return out;
    }
};
