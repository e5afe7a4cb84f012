#include "reports/plans/rbzz/WydrukRBZZ.h"

#include "reports/plans/rbzz/SzablonyRBZZ.h"
#include "reports/plans/rbzz/dmInpRBZZJB.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/print/SilnikWydruku.h"

#include <QMap>

namespace WydrukRBZZ {

namespace {

QString tabela(const Parametry &p, const char *nazwa)
{
    return (p.bufor ? QStringLiteral("BUF_") : QString()) + QLatin1String(nazwa);
}

QString warunekBufora(const Parametry &p)
{
    return p.bufor ? QStringLiteral(" AND BUF_ID = :BUF_ID") : QString();
}

druk::ZbiorDanych czytaj(db::Database &baza, const QString &sql, const Parametry &p, const QVariantMap &wartosci = {})
{
    db::Statement st(baza, sql);
    st.bind(QStringLiteral("IDSPRAW"), p.IDSPRAW);
    if (p.bufor)
        st.bind(QStringLiteral("BUF_ID"), p.BUF_ID);
    for (auto w = wartosci.cbegin(); w != wartosci.cend(); ++w)
        st.bind(w.key(), w.value());
    std::vector<QVector<QVariant>> wiersze = st.exec().rows();
    const QString lista = sql.mid(7, sql.indexOf(QLatin1String(" FROM ")) - 7);
    QStringList nazwy;
    for (const QString &k : lista.split(QLatin1Char(',')))
        nazwy << k.trimmed().section(QLatin1Char(' '), -1).toUpper();
    druk::ZbiorDanych z(nazwy);
    for (QVector<QVariant> &w : wiersze) {
        for (QVariant &v : w)
            if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed();
        z.dodajWiersz(std::move(w));
    }
    return z;
}

// Only the rows whose remark says something.
druk::ZbiorDanych zUwagami(const druk::ZbiorDanych &z)
{
    druk::ZbiorDanych wynik(z.kolumny());
    for (int i = 0; i < z.liczbaWierszy(); ++i)
        if (!z.wartosc(i, QStringLiteral("UWAGI")).toString().trimmed().isEmpty())
            wynik.dodajWiersz(z.wiersz(i));
    return wynik;
}

// Per dział of a part's rows: the control number from its rozdziały and the totals.
druk::ZbiorDanych sumyDzialow(const druk::ZbiorDanych &wiersze)
{
    struct Dzial {
        QStringList rozdzialy;
        double r2 = 0, r5 = 0, r6 = 0;
    };
    QMap<QString, Dzial> dzialy;
    for (int i = 0; i < wiersze.liczbaWierszy(); ++i) {
        Dzial &d = dzialy[wiersze.wartosc(i, QStringLiteral("DZIAL")).toString()];
        d.rozdzialy << wiersze.wartosc(i, QStringLiteral("ROZDZIAL")).toString();
        d.r2 += wiersze.wartosc(i, QStringLiteral("R2")).toDouble();
        d.r5 += wiersze.wartosc(i, QStringLiteral("R5")).toDouble();
        d.r6 += wiersze.wartosc(i, QStringLiteral("R6")).toDouble();
    }
    druk::ZbiorDanych z(QStringList{QStringLiteral("DZIAL"), QStringLiteral("AROZDZIAL"), QStringLiteral("AR2"),
                                    QStringLiteral("AR5"), QStringLiteral("AR6"), QStringLiteral("CNT")});
    const auto grosze = [](double v) { return double(qRound64(v * 100)) / 100; };
    for (auto d = dzialy.cbegin(); d != dzialy.cend(); ++d)
        z.dodajWiersz({d.key(), LiczbaKontrolnaDzialuDU(d.key(), d->rozdzialy), grosze(d->r2), grosze(d->r5), grosze(d->r6),
                       int(d->rozdzialy.size())});
    return z;
}

} // namespace

bool UstawZbiory(druk::SilnikWydruku &s, db::Database &baza, const Parametry &p, const db::DataSet *naglowek)
{
    const QString zz = tabela(p, "JBRBZZ"), du = tabela(p, "JBRBZZDU"), bufor = warunekBufora(p);
    s.ustawZbior(QStringLiteral("frDBqryRBZZ"),
                 czytaj(baza,
                        QStringLiteral("SELECT IDSPRAW, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R2, R4, R11, R12, R10, R5, R6 "
                                       "FROM %1 WHERE IDSPRAW = :IDSPRAW%2 ORDER BY DZIAL, ROZDZIAL, STATUS, PAR")
                            .arg(zz, bufor),
                        p));
    s.ustawZbior(QStringLiteral("frDBqryRBZZSum"),
                 czytaj(baza,
                        QStringLiteral("SELECT DZIAL, SUM(R1) SUMR1, SUM(R2) SUMR2, SUM(R4) SUMR4, SUM(R11) SUMR11, "
                                       "SUM(R12) SUMR12, SUM(R10) SUMR10, SUM(R5) SUMR5, SUM(R6) SUMR6, COUNT(*) CNT FROM %1 "
                                       "WHERE IDSPRAW = :IDSPRAW%2 AND STATUS = '0' GROUP BY DZIAL HAVING COUNT(*) > 0 "
                                       "ORDER BY DZIAL")
                            .arg(zz, bufor),
                        p));
    druk::ZbiorDanych uwagi = zUwagami(czytaj(
        baza,
        QStringLiteral("SELECT IDSPRAW, DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW = :IDSPRAW%2 "
                       "AND UWAGI IS NOT NULL ORDER BY DZIAL, ROZDZIAL, PAR")
            .arg(zz, bufor),
        p));
    bool saUwagi = uwagi.liczbaWierszy() > 0;
    s.ustawZbior(QStringLiteral("frDBQryRBZZUwagi"), std::move(uwagi));
    for (const char *czesc : {"A", "B"}) {
        const QVariantMap du_{{QStringLiteral("DU"), QLatin1String(czesc)}};
        druk::ZbiorDanych wiersze =
            czytaj(baza,
                   QStringLiteral("SELECT IDSPRAW, STATUS, DZIAL, ROZDZIAL, R2, R5, R6 FROM %1 WHERE STATUS = '0' AND "
                                  "IDSPRAW = :IDSPRAW%2 AND DU = :DU ORDER BY DZIAL, ROZDZIAL, STATUS")
                       .arg(du, bufor),
                   p, du_);
        s.ustawZbior(QStringLiteral("frdsDU%1sum").arg(QLatin1String(czesc)), sumyDzialow(wiersze));
        s.ustawZbior(QStringLiteral("frdsqDU%1").arg(QLatin1String(czesc)), std::move(wiersze));
        druk::ZbiorDanych u = zUwagami(
            czytaj(baza,
                   QStringLiteral("SELECT IDSPRAW, DZIAL, ROZDZIAL, UWAGI FROM %1 WHERE STATUS = '0' AND IDSPRAW = :IDSPRAW%2 "
                                  "AND UWAGI IS NOT NULL AND DU = :DU ORDER BY DZIAL, ROZDZIAL")
                       .arg(du, bufor),
                   p, du_));
        saUwagi = saUwagi || u.liczbaWierszy() > 0;
        s.ustawZbior(QStringLiteral("frdsDU%1uwagi").arg(QLatin1String(czesc)), std::move(u));
    }
    druk::ZbiorDanych uwaga(QStringList{QStringLiteral("IDSPRAW"), QStringLiteral("UWAGI")});
    QString tekstUwagi;
    if (naglowek && naglowek->active() && !naglowek->isEmpty())
        if (const db::Field *f = naglowek->findField(QStringLiteral("UWAGI")); f && !f->isNull())
            tekstUwagi = f->asString();
    uwaga.dodajWiersz({p.IDSPRAW, tekstUwagi});
    s.ustawZbior(QStringLiteral("frDBQryRBZZUwaga"), std::move(uwaga));
    return saUwagi || !tekstUwagi.trimmed().isEmpty();
}

void UstawStrony(druk::Szablon &szablon, const QDate &koniecOkresu, bool uwagi)
{
    for (int i = 0; i < szablon.strony.size(); ++i)
        szablon.ustawWidocznoscStrony(i, true);
    if (!SzablonyRBZZ::ZDanymiUzupelniajacymi(koniecOkresu)) {
        szablon.ustawWidocznoscStrony(SzablonyRBZZ::StronaDUA, false);
        szablon.ustawWidocznoscStrony(SzablonyRBZZ::StronaDUB, false);
    }
    if (!uwagi)
        szablon.ustawWidocznoscStrony(SzablonyRBZZ::StronaUwag, false);
}

} // namespace WydrukRBZZ
