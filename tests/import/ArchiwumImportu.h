#pragma once
// The archive writer's fixture (a database of the program's layout, a period
// "19"/"4", units and reports) with what the reading side needs: a scripted
// dialog service, member files written with the writer's layouts, archives
// unpacked into a folder, and the import engine of workstation kBuf.
#include "dispatch/ArchiwumFixture.h"
#include "dispatch/CzlonyArchiwum.h"
#include "import/archiwum/TdtmUnArchJB.h"
#include "platform/db/DbfTable.h"
#include "platform/excel/ArchiwumZip.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QDir>
#include <QFile>

class ArchiwumImportu : public ArchiwumFixture {
protected:
    static constexpr int kBuf = 7;

    void SetUp() override
    {
        ArchiwumFixture::SetUp();
        dialogs = std::make_shared<ui::ScriptedDialogService>();
        m_override = std::make_unique<ui::DialogServiceOverride>(dialogs);
    }
    void TearDown() override { m_override.reset(); }

    std::unique_ptr<import::TdtmUnArchJB> silnik()
    {
        auto s = std::make_unique<import::TdtmUnArchJB>(baza(), baza(), kBuf, kJst);
        return s;
    }

    // A folder of its own under the test's folder.
    QString katalog(const QString &nazwa)
    {
        const QString k = m_dir.filePath(nazwa);
        QDir(k).removeRecursively();
        QDir().mkpath(k);
        return k;
    }

    // The fields the writer gives the member of a row code ("D", "RB30", "BILJ"...).
    QVector<db::DbfFieldDef> polaCzlonu(const QString &kod, wysylka::TrybArchiwum tryb = wysylka::TrybArchiwum::Podstawowe)
    {
        for (const wysylka::CzlonArchiwum &c : wysylka::CzlonyArchiwum(tryb, okres))
            if (c.kod == kod || (kod.isEmpty() && c.tabela.isEmpty()) || c.litera == kod)
                return c.polaDbf();
        ADD_FAILURE() << "no member " << kod.toStdString();
        return {};
    }
    static QVector<db::DbfFieldDef> bez(QVector<db::DbfFieldDef> pola, const QStringList &nazwy)
    {
        pola.erase(std::remove_if(pola.begin(), pola.end(), [&](const db::DbfFieldDef &p) { return nazwy.contains(p.name); }),
                   pola.end());
        return pola;
    }

    // Writes a member: rows given as field -> value (fields not given stay blank).
    QString czlon(const QString &folder, const QString &nazwa, const QVector<db::DbfFieldDef> &pola,
                  const QList<QVariantMap> &wiersze)
    {
        const QString p = QDir(folder).filePath(nazwa);
        db::DbfTable t(nullptr, p);
        t.createTable(pola);
        for (const QVariantMap &w : wiersze) {
            t.append();
            for (auto it = w.cbegin(); it != w.cend(); ++it)
                t.fieldByName(it.key()).setValue(it.value());
            t.post();
        }
        t.close();
        return p;
    }

    // The common columns of a report row of unit 11 (REGON 123456789/00000) in period 19/4.
    static QVariantMap wspolne(const QVariantMap &w, const QVariant &idJb = 11, const QString &regon = QStringLiteral("123456789"))
    {
        QVariantMap r = {{"ID_JB", idJb}, {"REGON", regon}, {"REGON_2", "00000"}, {"WK", "12"}, {"PK", "61"}, {"GK", "01"},
                         {"GT", "1"}, {"PT", "1"}, {"ROK", "19"}, {"KWARTAL", "4"}};
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            r.insert(it.key(), it.value());
        return r;
    }

    // Writes a member again with the fields `pola` (its rows kept, as far
    // as it has the fields).
    void przepiszPolami(const QString &plik, const QVector<db::DbfFieldDef> &pola)
    {
        const import::CzlonDbf m = import::CzlonDbf::Czytaj(plik);
        QList<QVariantMap> wiersze;
        for (int w = 0; w < m.liczbaWierszy(); ++w) {
            QVariantMap r;
            for (const db::DbfFieldDef &p : pola)
                if (m.ma(p.name))
                    r.insert(p.name, m.wartosc(w, p.name));
            wiersze << r;
        }
        QFile::remove(plik);
        czlon(QFileInfo(plik).absolutePath(), QFileInfo(plik).fileName(), pola, wiersze);
    }
    // Writes a member again without some of its fields (its rows kept).
    void przepiszBez(const QString &plik, const QStringList &pola)
    {
        przepiszPolami(plik, bez(import::CzlonDbf::Czytaj(plik).pola(), pola));
    }

    // The members of an archive, unpacked with its password into a folder of their own.
    QString rozpakujDoKatalogu(const QString &zip, const QString &haslo)
    {
        const QString k = katalog(QStringLiteral("czlony_") + QFileInfo(zip).completeBaseName());
        for (const auto &[nazwa, tresc] : excel::czytajArchiwumZip(zip, haslo)) {
            QFile f(QDir(k).filePath(nazwa));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        }
        return k;
    }

    int bufor(const QString &tabela, const QString &warunek = {}, const QVariantList &w = {})
    {
        return liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=%2%3")
                          .arg(tabela)
                          .arg(kBuf)
                          .arg(warunek.isEmpty() ? QString() : QStringLiteral(" AND ") + warunek),
                      w);
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogs;

private:
    std::unique_ptr<ui::DialogServiceOverride> m_override;
};
