#pragma once
// What the fixtures of the debt report families share: the report-session
// fixture (a pre-built database, unit 100 of JST 1, the fourth quarter of
// 2019, scripted dialogs and modal windows) with the family registered under
// its session name on a module of the fixture's context, the module of the
// open session, rows stored as the program would have stored them, and the
// stored rows read back.
#include "../framework/sesja/SesjaTestowa.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "support/TestDb.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

#include <QPointer>
#include <QVariantMap>

template <class Modul>
class BazaRodzinyDlugu : public SesjaTestowa {
protected:
    explicit BazaRodzinyDlugu(QString rodzina) : m_rodzina(std::move(rodzina)) {}

    void TearDown() override
    {
        delete s_sesyjny.data();
        s_sesyjny = nullptr;
        s_licznik = 0;
        SesjaTestowa::TearDown();
    }

    // The family of the session on a module of the fixture's context.
    void zarejestrujRodzine()
    {
        ZadeklarujTypyZN();
        ZadeklarujTypyPRB();
        uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[m_rodzina] = RodzinaSesji{
            .Pobierz =
                [this](const QString &) {
                    return ModulSprawozdanSzczegoly::Acquire(s_sesyjny, s_licznik,
                                                             [this] { return new Modul(nullptr, &kontekst); });
                },
            .Zwolnij = [] { return ModulSprawozdanSzczegoly::Release(s_sesyjny, s_licznik); },
            .UtworzPozycje = {}};
    }
    // The module of the open session (nullptr when none).
    Modul *sesyjny() const { return qobject_cast<Modul *>(s_sesyjny.data()); }

    // Sets fields of the table's current row (appending one to an empty table) and posts.
    static void ustaw(db::MemTable &t, const QVariantMap &wartosci, bool nowy = false)
    {
        if (nowy || t.isEmpty())
            t.append();
        else
            t.edit();
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
            t.fieldByName(it.key()).setValue(it.value());
        t.post();
    }
    // A date as the storage binds it.
    QVariant data(const QDate &d) const
    {
        if (!d.isValid())
            return {};
        return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
    }
    // A row of a table: the head's columns and values, then the given values.
    void wstaw(const QString &tabela, QStringList kolumny, QVariantList wartosci, const QVariantMap &inne)
    {
        for (auto it = inne.cbegin(); it != inne.cend(); ++it) {
            kolumny << it.key();
            wartosci << (it.value().typeId() == QMetaType::QDate ? data(it.value().toDate()) : it.value());
        }
        QStringList znaki;
        for (int i = 0; i < kolumny.size(); ++i)
            znaki << QStringLiteral("?");
        wykonaj(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela, kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                wartosci);
    }
    // Values of the stored rows of a table of a version, as "A|B|C" lines in IDD order.
    QStringList zapisane(const QString &tabela, int idSpraw, const QString &kolumny)
    {
        QStringList wynik;
        for (const QVariantList &w : testing_support::wiersze(
                 baza(), QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? ORDER BY IDD").arg(kolumny, tabela), {idSpraw})) {
            QStringList t;
            for (const QVariant &v : w)
                t << testing_support::tekst(v);
            wynik << t.join(QLatin1Char('|'));
        }
        return wynik;
    }

private:
    QString m_rodzina;
    static inline QPointer<TdtmSprawJB> s_sesyjny;
    static inline int s_licznik = 0;
};
