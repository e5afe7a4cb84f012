#include "import/dopasowanie/DopasowanieJB.h"
#include "import/bufor/KluczJednostki.h"

#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <algorithm>
#include <exception>

namespace import {

namespace {

QString tekstPola(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool pytanie(const QString &t)
{
    return ui::dialogs().messageDialog(ui::DialogKind::Confirmation, t, ui::Button::Yes | ui::Button::No)
           == ui::Button::Yes;
}

QString tekstBledu(const std::exception &e)
{
    if (const auto *b = dynamic_cast<const Exception *>(&e))
        return b->message();
    return QString::fromLocal8Bit(e.what());
}

// The unit found by one step of the search: the count decides, the row
// query of the same condition gives the unit.
std::optional<JednostkaBazy> jedyna(db::Database &baza, const QString &warunek, const QVariantList &w)
{
    db::Statement licz(baza, QStringLiteral("SELECT COUNT(*) FROM JBOBS WHERE ") + warunek);
    licz.bindAll(w);
    if (licz.scalar().toInt() != 1)
        return std::nullopt;
    db::Statement st(baza, QStringLiteral("SELECT ID_JB, ID_JST, NAZWA, REGON, REGON_2 FROM JBOBS WHERE ") + warunek);
    st.bindAll(w);
    const auto wiersze = st.exec().rows();
    if (wiersze.size() != 1)
        return std::nullopt;
    const QVector<QVariant> &r = wiersze.front();
    return JednostkaBazy{r.at(0).toInt(), r.at(1).toInt(), tekstPola(r.at(2)), tekstPola(r.at(3)), tekstPola(r.at(4))};
}

std::optional<JednostkaBazy> szukaj(db::Database &baza, const QString &rok, const QString &okres,
                                    const WierszDopasowania &w)
{
    // An empty REGON_2 in the buffer matches an empty one only, whether NULL, "" or blanks.
    // A unit read without a REGON goes through the REGON steps as well, under
    // the same rule: it finds the unit of the period whose REGON is empty too.
    const QString regon = QStringLiteral("ROK=? AND OKRES=? AND ")
        + (w.REGON.isEmpty() ? WarunekRegon2(QStringLiteral("REGON")) : QStringLiteral("REGON=?")) + QStringLiteral(" AND ")
        + WarunekRegon2(QStringLiteral("REGON_2"));
    const QVariantList p{rok, okres, Regon2(w.REGON), Regon2(w.REGON_2)};
    if (auto j = jedyna(baza, regon, p))
        return j;
    if (auto j = jedyna(baza, regon + QStringLiteral(" AND NAZWA=?"), p + QVariantList{w.NAZWA}))
        return j;
    // The name alone must name one unit of the period, and that with the
    // identifier the file gives.
    db::Statement licz(baza, QStringLiteral("SELECT COUNT(*) FROM JBOBS WHERE ROK=? AND OKRES=? AND NAZWA=?"));
    licz.bindAll({rok, okres, w.NAZWA});
    if (licz.scalar().toInt() != 1)
        return std::nullopt;
    return jedyna(baza, QStringLiteral("ROK=? AND OKRES=? AND ID_JB=? AND NAZWA=?"), {rok, okres, w.ID_JB, w.NAZWA});
}

void wyczyscWiersz(WierszDopasowania &w)
{
    w.NAZWA_New.clear();
    w.REGON_New.clear();
    w.REGON_2_New.clear();
    w.ID_JB_New = 0;
    w.ZMIANA = true;
}

void przypisz(WierszDopasowania &w, const JednostkaBazy &j)
{
    w.NAZWA_New = j.NAZWA;
    w.REGON_New = j.REGON;
    w.REGON_2_New = j.REGON_2;
    w.ID_JB_New = j.ID_JB;
}

// One unit of a pass: the identifier found in the buffer, the one written,
// and the REGON pair written with it (when `regon`).
struct Zamiana {
    int z = 0, na = 0;
    bool regon = false;
    QString r, r2;
};

constexpr int kPaczka = 200;   // units per statement

QVariant tekstJednostkiLubNull(const QString &s)
{
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

// Rewrites the unit identifiers of one table. Every unit's rows first take a
// temporary value below anything the table or the pass holds, then their new
// identifier: a unit whose new identifier is another unit's old one is
// rewritten once, and no key meets a value it already holds on the way.
void przepiszTabele(db::Database &bufor, int bufId, const QString &tabela, const QList<Zamiana> &zamiany, bool regon,
                    bool znaczniki)
{
    if (zamiany.isEmpty())
        return;
    db::Statement min(bufor, QStringLiteral("SELECT MIN(ID_JB) FROM %1 WHERE BUF_ID=?").arg(tabela));
    min.bindAll({bufId});
    const QVariant m = min.scalar();
    int dol = 0;
    if (m.isValid() && !m.isNull())
        dol = std::min(dol, m.toInt());
    for (const Zamiana &z : zamiany)
        dol = std::min({dol, z.z, z.na});
    const int baza = dol - 1;   // temporary values: baza, baza-1, ...

    for (int od = 0; od < zamiany.size(); od += kPaczka) {
        const int ile = std::min<int>(kPaczka, zamiany.size() - od);
        QString sql = QStringLiteral("UPDATE %1 SET ID_JB=CASE ID_JB").arg(tabela);
        QVariantList p;
        for (int i = od; i < od + ile; ++i) {
            sql += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            p << zamiany.at(i).z << baza - i;
        }
        sql += QStringLiteral(" ELSE ID_JB END WHERE BUF_ID=? AND ID_JB IN (");
        p << bufId;
        for (int i = od; i < od + ile; ++i) {
            sql += i == od ? QStringLiteral("?") : QStringLiteral(",?");
            p << zamiany.at(i).z;
        }
        bufor.execute(sql + QLatin1Char(')'), p);
    }
    for (int od = 0; od < zamiany.size(); od += kPaczka) {
        const int ile = std::min<int>(kPaczka, zamiany.size() - od);
        QString sql = QStringLiteral("UPDATE %1 SET ID_JB=CASE ID_JB").arg(tabela);
        QVariantList p;
        for (int i = od; i < od + ile; ++i) {
            sql += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            p << baza - i << zamiany.at(i).na;
        }
        sql += QStringLiteral(" ELSE ID_JB END");
        bool zRegonem = false;
        for (int i = od; i < od + ile; ++i)
            zRegonem = zRegonem || zamiany.at(i).regon;
        if (regon && zRegonem) {
            for (const char *kolumna : {"REGON", "REGON_2"}) {
                const bool drugi = qstrcmp(kolumna, "REGON_2") == 0;
                sql += QStringLiteral(", %1=CASE ID_JB").arg(QLatin1String(kolumna));
                for (int i = od; i < od + ile; ++i) {
                    const Zamiana &z = zamiany.at(i);
                    if (!z.regon)
                        continue;
                    sql += drugi ? QStringLiteral(" WHEN ? THEN CAST(? AS VARCHAR(5))")
                                 : QStringLiteral(" WHEN ? THEN CAST(? AS VARCHAR(9))");
                    p << baza - i << tekstJednostkiLubNull(drugi ? z.r2 : z.r);
                }
                sql += QStringLiteral(" ELSE %1 END").arg(QLatin1String(kolumna));
            }
        }
        sql += QStringLiteral(" WHERE BUF_ID=? AND ID_JB<=? AND ID_JB>?");
        p << bufId << baza - od << baza - od - ile;
        bufor.execute(sql, p);
    }
    if (znaczniki)
        bufor.execute(QStringLiteral("UPDATE %1 SET OKRES2=0 WHERE BUF_ID=?").arg(tabela), {bufId});
}

} // namespace

QList<JednostkaBazy> JednostkiDoWyboru(db::Database &baza, const QString &rok, const QString &okres)
{
    db::Statement st(baza, QStringLiteral("SELECT ID_JB, ID_JST, NAZWA, REGON, REGON_2 FROM JBOBS WHERE ROK=? AND OKRES=? "
                                          "AND TYP_JB<>'G' ORDER BY ID_JB"));
    st.bindAll({rok, okres});
    QList<JednostkaBazy> wynik;
    for (const QVector<QVariant> &r : st.exec().rows())
        wynik << JednostkaBazy{r.at(0).toInt(), r.at(1).toInt(), tekstPola(r.at(2)), tekstPola(r.at(3)), tekstPola(r.at(4))};
    return wynik;
}

bool JestPlanZbiorczy(db::Database &baza, const QString &typ, const QString &rok, int idJb, const QString &okres)
{
    if (!TypySprawozdan::PlanZDzialem(typ))
        return false;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE TYPSPR=? AND ROK=? AND KWARTAL=? "
                                 "AND (IVAL4=-1 OR IVAL4>0)");
    QVariantList p{typ, rok, okres};
    if (idJb != 0) {
        sql += QStringLiteral(" AND ID_JB=?");
        p << idJb;
    }
    db::Statement st(baza, sql);
    st.bindAll(p);
    return st.scalar().toInt() > 0;
}

DopasowanieJB::DopasowanieJB(db::Database &baza, db::Database &bufor) : m_baza(baza), m_bufor(bufor) {}

QStringList DopasowanieJB::TabeleDopasowania()
{
    // The unit versions (BUF_JBDOP) keep the identifiers of the file: the
    // load finds a unit's match by them. Signatories, parameters, stored XML,
    // signatures, findings and the sums the import rebuilds go by their
    // report, not by the unit. The rows the import copies into the database
    // carry the matched unit, remarks and balance positions included.
    QStringList t{QStringLiteral("BUF_JBOBS"), QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("BUF_JBSPRAWPLAN")};
    for (const QString &tabela : TypySprawozdan::TabeleKopiowane())
        t << QStringLiteral("BUF_") + tabela;
    return t;
}

void DopasowanieJB::ScalJednostkiPaczek()
{
    // Two files of one archive may name one unit twice (a package that
    // states only its REGON beside one that states its codes too, or one
    // of the older layout): the units the packages' readers made
    // (identifiers below 0) of one period, REGON and REGON_2 whose codes and
    // names do not contradict each other are one unit, the first of them,
    // given the codes either states. A unit whose report is also the first's (the
    // same type, part and version) stays apart: that report is there twice.
    db::Statement st(m_bufor, QStringLiteral("SELECT ID_JB, ROK, OKRES, OKRES2, REGON, REGON_2, WK, PK, GK, GT, PT, NAZWA FROM BUF_JBOBS "
                                             "WHERE BUF_ID=? AND ID_JB<0 ORDER BY ID_JB DESC"));
    st.bindAll({BufId});
    const auto jednostki = st.exec().rows();
    if (jednostki.size() < 2)
        return;
    const QStringList tabele = TabeleDopasowania();
    db::Introspection &s = m_bufor.structure();
    TransakcjaSprawozdan t(&m_bufor);
    QList<QVector<QVariant>> pierwsze;
    for (const QVector<QVariant> &j : jednostki) {
        const QString regon = tekstPola(j.at(4));
        QVector<QVariant> *pierwsza = nullptr;
        for (QVector<QVariant> &p : pierwsze) {
            bool ta = !regon.isEmpty() && tekstPola(p.at(1)) == tekstPola(j.at(1)) && tekstPola(p.at(2)) == tekstPola(j.at(2))
                      && p.at(3).toInt() == j.at(3).toInt() && tekstPola(p.at(4)) == regon && Regon2(p.at(5)) == Regon2(j.at(5));
            // The codes and the name: the same, or given by one of them only.
            for (int k = 6; ta && k <= 11; ++k)
                ta = tekstPola(p.at(k)).isEmpty() || tekstPola(j.at(k)).isEmpty() || tekstPola(p.at(k)) == tekstPola(j.at(k));
            if (ta) {
                pierwsza = &p;
                break;
            }
        }
        const bool dwaRazy = pierwsza
                             && db::scalar(m_bufor,
                                           QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD a JOIN BUF_JBSPRAWOZD b ON b.BUF_ID=a.BUF_ID "
                                                          "AND b.ROK=a.ROK AND b.OKRES=a.OKRES AND b.OKRES2=a.OKRES2 AND b.TYPSPR=a.TYPSPR "
                                                          "AND b.PODTYP=a.PODTYP AND b.CZAST=a.CZAST AND b.WERSJA=a.WERSJA "
                                                          "WHERE a.BUF_ID=? AND a.ID_JB=? AND b.ID_JB=?"),
                                           {BufId, j.at(0), pierwsza->at(0)})
                                    .toInt()
                                    > 0;
        if (!pierwsza || dwaRazy) {
            pierwsze << j;
            continue;
        }
        for (const QString &tabela : tabele)
            if (tabela != QLatin1String("BUF_JBOBS") && s.tableExists(tabela) && s.hasColumn(tabela, QStringLiteral("ID_JB")))
                m_bufor.execute(QStringLiteral("UPDATE %1 SET ID_JB=? WHERE BUF_ID=? AND ID_JB=?").arg(tabela),
                                {pierwsza->at(0), BufId, j.at(0)});
        static const char *const kKody[] = {"WK", "PK", "GK", "GT", "PT"};
        for (int k = 6; k <= 10; ++k)
            if (tekstPola(pierwsza->at(k)).isEmpty() && !tekstPola(j.at(k)).isEmpty()) {
                m_bufor.execute(QStringLiteral("UPDATE BUF_JBOBS SET %1=? WHERE BUF_ID=? AND ID_JB=?").arg(QLatin1String(kKody[k - 6])),
                                {j.at(k), BufId, pierwsza->at(0)});
                (*pierwsza)[k] = j.at(k);
            }
        m_bufor.execute(QStringLiteral("DELETE FROM BUF_JBOBS WHERE BUF_ID=? AND ID_JB=?"), {BufId, j.at(0)});
    }
    t.zatwierdz();
}

void DopasowanieJB::Dopas_PrzepiszJBDoMem()
{
    // The buffer is as read from the file (a file was just read), so no
    // apply is pending whatever came before.
    m_zastosowane = false;
    ScalJednostkiPaczek();
    MemJB.clear();
    m_usuniete.clear();
    m_tymczasoweUsunietych.clear();
    // Table order: the order of the buffer table's key.
    db::Statement st(m_bufor, QStringLiteral("SELECT ID_JB, REGON, REGON_2, NAZWA, ROK, OKRES FROM BUF_JBOBS "
                                             "WHERE BUF_ID=? ORDER BY ROK, OKRES, OKRES2, ID_JB, ID_JST"));
    st.bindAll({BufId});
    const auto porzadek = st.exec().rows();
    for (const QVector<QVariant> &r : porzadek) {
        const int id = r.at(0).toInt();
        if (std::any_of(MemJB.cbegin(), MemJB.cend(), [id](const WierszDopasowania &w) { return w.ID_JB == id; }))
            continue;
        WierszDopasowania w;
        w.ID_JB = id;
        w.REGON = tekstPola(r.at(1));
        w.REGON_2 = tekstPola(r.at(2));
        w.NAZWA = tekstPola(r.at(3));
        if (const auto j = szukaj(m_baza, tekstPola(r.at(4)), tekstPola(r.at(5)), w)) {
            przypisz(w, *j);
            w.ZMIANA = false;
        } else {
            wyczyscWiersz(w);
        }
        MemJB << w;
    }
    UsunPowtorzoneDopasowania();
}

bool DopasowanieJB::WszystkieDopasowane() const
{
    return std::all_of(MemJB.cbegin(), MemJB.cend(), [](const WierszDopasowania &w) { return w.ID_JB_New >= 1; });
}

bool DopasowanieJB::UsunPowtorzoneDopasowania()
{
    bool cos = false;
    for (int i = 0; i < MemJB.size(); ++i) {
        const int id = MemJB.at(i).ID_JB_New;
        if (id == 0)
            continue;
        for (int j = i + 1; j < MemJB.size(); ++j) {
            if (MemJB.at(j).ID_JB_New == id) {
                wyczyscWiersz(MemJB[j]);
                cos = true;
            }
        }
    }
    return cos;
}

bool DopasowanieJB::DopasujJB(int wiersz, const WyborJednostki &wybor)
{
    if (m_zastosowane || wiersz < 0 || wiersz >= MemJB.size() || !wybor)
        return false;
    if (!MemJB.at(wiersz).ZMIANA && !pytanie(QStringLiteral("Przypisanie poprawne. Czy chcesz je zmienić ?")))
        return false;
    const std::optional<JednostkaBazy> j = wybor(RokPliku, OkresPliku);
    if (!j)
        return false;
    WierszDopasowania &w = MemJB[wiersz];
    for (int i = 0; i < MemJB.size(); ++i) {
        if (i != wiersz && MemJB.at(i).ID_JB_New == j->ID_JB) {
            ui::dialogs().messageDialog(ui::DialogKind::Information,
                                        QStringLiteral("Dopasowanie nie jest możliwe!\r\nIstnieją już dopasowania z %1 %2!")
                                            .arg(j->ID_JB)
                                            .arg(j->NAZWA));
            return false;
        }
    }
    if (!pytanie(QStringLiteral("Czy na pewno przypisać do jednostki %1 %2\r\njednostkę %3 %4?")
                     .arg(w.ID_JB)
                     .arg(w.NAZWA)
                     .arg(j->ID_JB)
                     .arg(j->NAZWA)))
        return false;
    przypisz(w, *j);
    w.ZMIANA = true;
    return true;
}

void DopasowanieJB::UsunDopasowanieJB(int wiersz)
{
    if (m_zastosowane || wiersz < 0 || wiersz >= MemJB.size())
        return;
    WierszDopasowania &w = MemJB[wiersz];
    if (w.ID_JB_New != 0) {
        if (pytanie(QStringLiteral("Czy usunąć dopasowanie jednostki ?")))
            wyczyscWiersz(w);
        return;
    }
    if (pytanie(QStringLiteral("Czy usunąć dopasowanie jednostki z tabeli dopasowań ?\r\n"
                               "Sprawozdania nie będą zaimportowane!"))) {
        m_usuniete << w;
        MemJB.removeAt(wiersz);
    }
}

void DopasowanieJB::UstawZmianeRegonu(int wiersz)
{
    if (m_zastosowane || wiersz < 0 || wiersz >= MemJB.size())
        return;
    MemJB[wiersz].ZMIANA_REGONU = pytanie(QStringLiteral("Czy zamienić REGON w bazie?\r\n"
                                                          "Odpowiedź NIE oznacza zmiany tylko w sprawozdaniu"));
}

void DopasowanieJB::RozdajTymczasowe()
{
    for (int i = 0; i < MemJB.size(); ++i) {
        if (MemJB.at(i).ID_JB_New < 0)
            MemJB[i].ID_JB_New = 0;
    }
    UsunPowtorzoneDopasowania();
    int nastepny = -1;
    for (WierszDopasowania &w : MemJB) {
        if (w.ID_JB_New == 0)
            w.ID_JB_New = nastepny--;
    }
    m_tymczasoweUsunietych.clear();
    for (int i = 0; i < m_usuniete.size(); ++i)
        m_tymczasoweUsunietych << nastepny--;
}

bool DopasowanieJB::Przebieg(bool zastosuj)
{
    QList<Zamiana> zamiany;
    for (const WierszDopasowania &w : MemJB) {
        Zamiana z;
        z.z = zastosuj ? w.ID_JB : w.ID_JB_New;
        z.na = zastosuj ? w.ID_JB_New : w.ID_JB;
        // An unmatched unit keeps the REGON pair it was read with.
        z.regon = w.ID_JB_New > 0 && !w.ZMIANA_REGONU;
        z.r = zastosuj ? w.REGON_New : w.REGON;
        z.r2 = zastosuj ? w.REGON_2_New : w.REGON_2;
        if (z.z != z.na || z.regon)
            zamiany << z;
    }
    for (int i = 0; i < m_usuniete.size(); ++i) {
        Zamiana z;
        z.z = zastosuj ? m_usuniete.at(i).ID_JB : m_tymczasoweUsunietych.at(i);
        z.na = zastosuj ? m_tymczasoweUsunietych.at(i) : m_usuniete.at(i).ID_JB;
        zamiany << z;
    }
    try {
        if (BufId <= 0)
            throw EAbstractError(QStringLiteral("Brak identyfikatora bufora importu."));
        db::Introspection &s = m_bufor.structure();
        TransakcjaSprawozdan t(&m_bufor);
        const QStringList tabele = TabeleDopasowania();
        for (int i = 0; i < tabele.size(); ++i) {
            const QString &tabela = tabele.at(i);
            if (!s.tableExists(tabela) || !s.hasColumn(tabela, QStringLiteral("ID_JB")))
                continue;
            const bool regon = tabela != QLatin1String("BUF_JBSPRAWOZD") && tabela != QLatin1String("BUF_JBBILPOZ")
                               && s.hasColumn(tabela, QStringLiteral("REGON"))
                               && s.hasColumn(tabela, QStringLiteral("REGON_2"));
            const bool znaczniki = i < 3 && s.hasColumn(tabela, QStringLiteral("OKRES2"));
            przepiszTabele(m_bufor, BufId, tabela, zamiany, regon, znaczniki);
        }
        t.zatwierdz();
        return true;
    } catch (const std::exception &e) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    (zastosuj ? QStringLiteral("Operacja dopasowania nie powiodła się !")
                                              : QStringLiteral("Operacja wycofania nie powiodła się !"))
                                        + QStringLiteral("\r\n\r\n") + tekstBledu(e));
        return false;
    }
}

bool DopasowanieJB::ZastosujDopasowanie()
{
    if (m_zastosowane)
        return true;
    RozdajTymczasowe();
    if (!Przebieg(true))
        return false;
    m_zastosowane = true;
    return true;
}

bool DopasowanieJB::WycofajDopasowanie()
{
    if (!m_zastosowane)
        return true;
    if (!Przebieg(false))
        return false;
    m_zastosowane = false;
    // The temporary numbers of the units left unmatched were the buffer's
    // only: back on the page they are unmatched again.
    for (WierszDopasowania &w : MemJB)
        if (w.ID_JB_New < 0)
            w.ID_JB_New = 0;
    return true;
}

int DopasowanieJB::IdJbNowy(int idZPliku) const
{
    for (const WierszDopasowania &w : MemJB) {
        if (w.ID_JB == idZPliku)
            return w.ID_JB_New;
    }
    return 0;
}

void DopasowanieJB::OznaczPlanyZbiorcze()
{
    db::Statement st(m_bufor, QStringLiteral("SELECT IDSPRAW, TYPSPR, ROK, ID_JB, OKRES FROM BUF_JBSPRAWOZD "
                                             "WHERE BUF_ID=? ORDER BY IDSPRAW"));
    st.bindAll({BufId});
    const auto naglowki = st.exec().rows();
    TransakcjaSprawozdan t(&m_bufor);
    for (const QVector<QVariant> &n : naglowki) {
        if (JestPlanZbiorczy(m_baza, tekstPola(n.at(1)), tekstPola(n.at(2)), n.at(3).toInt(), tekstPola(n.at(4))))
            m_bufor.execute(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET ZDARZIMP=COALESCE(ZDARZIMP,0)-10 "
                                           "WHERE BUF_ID=? AND IDSPRAW=?"),
                            {BufId, n.at(0)});
    }
    t.zatwierdz();
}

void DopasowanieJB::OdznaczPlanyZbiorcze()
{
    m_bufor.execute(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET ZDARZIMP=ZDARZIMP+10 WHERE BUF_ID=? AND ZDARZIMP<-1"),
                    {BufId});
}

bool DopasowanieJB::ZatwierdzDopasowanie()
{
    // With no unit matched nothing can load: the caller says so, with no
    // question first.
    const bool jakakolwiek =
        std::any_of(MemJB.cbegin(), MemJB.cend(), [](const WierszDopasowania &w) { return w.ID_JB_New >= 1; });
    if (!WszystkieDopasowane() && jakakolwiek
        && ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                       QStringLiteral("Nie wszystkie jednostki mają dopasowane odpowiedniki! Czy kontynuować?"),
                                       ui::Button::Yes | ui::Button::No)
               != ui::Button::Yes)
        return false;
    if (!ZastosujDopasowanie())
        return false;
    try {
        OznaczPlanyZbiorcze();
    } catch (const std::exception &e) {
        // Nothing half done: the matching goes back as well.
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Operacja dopasowania nie powiodła się !")
                                                               + QStringLiteral("\r\n\r\n") + tekstBledu(e));
        WycofajDopasowanie();
        return false;
    }
    return true;
}

bool DopasowanieJB::CofnijDopasowanie()
{
    if (!m_zastosowane)
        return true;
    OdznaczPlanyZbiorcze();
    return WycofajDopasowanie();
}

} // namespace import
