// Opening an expenditure report (Rb-28S) of 3,000 rows as a user opens it:
// "Rb-28S" clicked on the main window, to the form's grid painted (the
// type's opener, the report session begun, the version read into the
// family's memory tables, the form made and shown), against a bare Qt SQL
// program on its own connection doing the floor of the same work: the
// version's rows read once (each value read once, in the order they were
// written) into a plain grid (a table model over the rows read, in a
// QTableView, the columns the form shows) painted the same way, and its chapter sums (the
// automatic sums and the manual sum rows) read once beside it. The report
// was saved by the family's module as the form saves it, over the
// classification in force shipped with the program.
//
// After each turn what the form shows is compared with the bare grid, row
// by row and column by column (codes as text, amounts to the cent, the
// remark's mark), and so are the sums of the first row's chapter the form
// shows under its grid. The turns alternate; prints both medians and the
// median of the ratios of the pairs of turns (a measurement, not a limit: a
// loaded machine moves it). Its short
// run in the normal suite (ORVENA_BENCH_KROTKO=1): 60 rows, one turn, and
// the check shown to tell the form's side broken on purpose (an amount a
// cent off, a row missing, a remark's mark lost, a chapter sum a cent off).
#include "OknoProgramu.h"

#include "support/GolePolaczenie.h"
#include "support/Pomiar.h"

#include "reports/framework/KontekstSesji.h"
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QAbstractTableModel>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const int kWierszy = testing_support::wielkoscPomiaru(3000, 60);
// The amounts of a row of Rb-28S.
const char *const kKwoty[] = {"R1", "R10", "R4", "R11", "R12", "R12U", "R12B", "R14", "R9"};

bool kwota(const QString &pole)
{
    return std::any_of(std::begin(kKwoty), std::end(kKwoty), [&](const char *k) { return pole == QLatin1String(k); });
}

// A shown value as compared: an amount in cents, other values as trimmed text.
QString wartosc(const QString &pole, const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (kwota(pole))
        return QString::number(std::llround(v.toDouble() * 100.0));
    return v.toString().trimmed();
}

// What a side shows: each row "<column>=<value>|...", in the grid's order;
// then the chapter sums of the first row ("sumy:<column>=<value>|...").
using Obraz = QStringList;

// The first lines where two images differ, empty when they agree.
QStringList roznice(const Obraz &formularz, const Obraz &goly)
{
    QStringList r;
    if (formularz.size() != goly.size())
        r << QStringLiteral("the form shows %1 lines, bare %2").arg(formularz.size()).arg(goly.size());
    for (int i = 0; i < std::max(formularz.size(), goly.size()) && r.size() < 5; ++i)
        if (formularz.value(i) != goly.value(i))
            r << QStringLiteral("line %1: the form %2\n        bare %3").arg(i).arg(formularz.value(i), goly.value(i));
    return r;
}

// An amount as a box shows it ("1 234,56").
double liczba(const QString &tekst)
{
    QString t;
    for (const QChar c : tekst)
        if (c.isDigit() || c == u'-')
            t += c;
        else if (c == u',' || c == u'.')
            t += u'.';
    return t.toDouble();
}

qint64 mediana(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

class OtwarcieFormularzaBench : public OknoProgramu {
protected:
    void TearDown() override
    {
        UstawPokazywanieModalne(nullptr);
        m_siatka.setModel(nullptr);
        OknoProgramu::TearDown();
    }

    // The new report begun from the main window, then its 3,000 rows over the
    // classification in force saved by the family's module as the form saves
    // them (rows, manual sum rows, chapter sums); its IDSPRAW.
    int zapiszRaport()
    {
        przygotuj({QStringLiteral("W")});
        if (HasFatalFailure())
            return 0;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        EXPECT_TRUE(otworz("BtnInpW", QStringLiteral("Rb-28S"), [](QWidget &w) {
            EXPECT_TRUE(klawiatura::kliknij(&w, QStringLiteral("&Zamknij")));
            klawiatura::czekaj(100);
        }));
        const auto id = wierszeSesji(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'W'"));
        EXPECT_EQ(id.size(), 1);
        if (id.size() != 1)
            return 0;
        const int idSpraw = id.at(0).at(0).toInt();
        const QDate dzien(2019, 12, 31);
        QStringList rozdzialy, paragrafy;
        for (const QVariantList &r : wierszeSesji(QStringLiteral("SELECT R.DZIAL, R.ROZDZIAL FROM S_ROZDZ R JOIN S_DZIAL D ON D.DZIAL = "
                                                                 "R.DZIAL AND D.DPOCZ <= ? AND D.DKON >= ? WHERE R.DPOCZ <= ? AND "
                                                                 "R.DKON >= ? ORDER BY R.DZIAL, R.ROZDZIAL"),
                                                  {dzien, dzien, dzien, dzien}))
            rozdzialy << r.at(0).toString().trimmed() + u'|' + r.at(1).toString().trimmed();
        for (const QVariantList &r : wierszeSesji(QStringLiteral("SELECT PAR FROM S_PARW WHERE DPOCZ <= ? AND DKON >= ? AND GPW LIKE "
                                                                 "'%G%' ORDER BY PAR"),
                                                  {dzien, dzien}))
            paragrafy << r.at(0).toString().trimmed();
        // Thirty paragraphs in each chapter, as many chapters as the rows need.
        const int naRozdzial = 30;
        EXPECT_GE(paragrafy.size(), naRozdzial);
        EXPECT_GE(rozdzialy.size() * naRozdzial, kWierszy) << "too few chapters in force";
        if (HasFailure())
            return 0;
        const KontekstSesji kontekst = KontekstSesjiProgramu();
        TdtmSprawJB_DW modul(nullptr, &kontekst);
        db::MemTable &mem = *modul.MemW2;
        for (int i = 0; i < kWierszy; ++i) {
            const QStringList rozdzial = rozdzialy.at(i / naRozdzial).split(u'|');
            mem.append();
            mem.fieldByName(QStringLiteral("DZIAL")).setValue(rozdzial.at(0));
            mem.fieldByName(QStringLiteral("ROZDZIAL")).setValue(rozdzial.at(1));
            mem.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
            mem.fieldByName(QStringLiteral("PAR")).setValue(paragrafy.at(i % naRozdzial));
            mem.fieldByName(QStringLiteral("PAR4")).setValue(QString::number(i % 3 == 0 ? 0 : 1));
            int k = 0;
            for (const char *kw : kKwoty)
                mem.fieldByName(QLatin1String(kw)).setValue(std::round(((1000.0 + i * 10.25) * ++k + 0.01 * (i % 7)) * 100) / 100);
            if (i % 50 == 0)
                mem.fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("uwaga do wiersza %1").arg(i));
            mem.post();
        }
        modul.PrzeliczSumyW2();
        const KluczSprawozdania klucz{.ID_JST = 7,
                                      .ID_JB = 1,
                                      .okres = OkresSprawozdawczy(Rok{QStringLiteral("19")}, KodOkresu{QStringLiteral("4")}),
                                      .TYPSPR = QStringLiteral("W"),
                                      .PODTYP = 0,
                                      .CZAST = 0};
        EXPECT_TRUE(modul.ZapiszWTransakcji(idSpraw, true, klucz)) << modul.OstatniBlad().toStdString();
        return idSpraw;
    }

    // "Rb-28S" clicked on the main window, to the form's grid painted; its
    // time, and what the form shows in `obraz`. The form is given up once
    // painted (the window shown in place of its modal loop).
    qint64 otworzFormularz(Obraz &obraz)
    {
        QElapsedTimer t;
        qint64 ns = -1;
        const PokazywanieModalne dawne = UstawPokazywanieModalne([&](QDialog &okno) {
            auto *forma = qobject_cast<TfrmInpKlasyfikacji *>(&okno);
            if (!forma)
                return int(QDialog::Rejected);
            okno.show();
            QApplication::processEvents();
            forma->Grid->grab();
            ns = t.nsecsElapsed();
            obraz = obrazFormularza(*forma);
            return int(QDialog::Rejected);
        });
        QPushButton *b = przycisk("BtnInpW");
        t.start();
        if (b && b->isEnabled())
            b->click();
        UstawPokazywanieModalne(dawne);
        return ns;
    }

    // The form's grid: the columns it shows, in their order, and every row;
    // then the automatic sums under it (the current row's chapter).
    static Obraz obrazFormularza(TfrmInpKlasyfikacji &forma)
    {
        Obraz o;
        const db::DataSetModel &m = *forma.Grid->dataModel();
        const QHeaderView &h = *forma.Grid->horizontalHeader();
        QVector<const db::Field *> pola;
        for (int v = 0; v < h.count(); ++v) {
            const int c = h.logicalIndex(v);
            if (!forma.Grid->isColumnHidden(c))
                pola << m.field(c);
        }
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList w;
            for (const db::Field *f : std::as_const(pola))
                w << f->fieldName() + u'=' + wartosc(f->fieldName(), m.value(r, *f));
            o << w.join(u'|');
        }
        QStringList s;
        for (const char *k : kKwoty)
            if (const auto *e = forma.findChild<QLineEdit *>(QStringLiteral("EdA") + QLatin1String(k)))
                s << QLatin1String(k) + u'=' + QString::number(std::llround(liczba(e->text()) * 100.0));
        o << QStringLiteral("sumy:") + s.join(u'|');
        return o;
    }

    // A plain table model over rows read once: a row a vector of its values.
    class ModelWierszy : public QAbstractTableModel {
    public:
        ModelWierszy(const QStringList &kolumny, QObject *rodzic) : QAbstractTableModel(rodzic), m_kolumny(kolumny) {}
        int rowCount(const QModelIndex &r = {}) const override { return r.isValid() ? 0 : int(wiersze.size()); }
        int columnCount(const QModelIndex &r = {}) const override { return r.isValid() ? 0 : int(m_kolumny.size()); }
        QVariant data(const QModelIndex &i, int rola) const override
        {
            return rola == Qt::DisplayRole ? wiersze[size_t(i.row())].at(i.column()) : QVariant();
        }
        QVariant headerData(int c, Qt::Orientation o, int rola) const override
        {
            return o == Qt::Horizontal && rola == Qt::DisplayRole ? QVariant(m_kolumny.value(c)) : QVariant();
        }
        std::vector<QVector<QVariant>> wiersze;

    private:
        QStringList m_kolumny;
    };

    // The bare program: the version's rows read once into a plain grid of
    // the columns the form shows, painted; the chapter sums (automatic and
    // manual) read once beside it. Its time, and what it shows in `obraz`
    // (`kolumny`: the columns of the form's image, in its order).
    qint64 golySql(const QSqlDatabase &b, int idSpraw, const QStringList &kolumny, Obraz &obraz)
    {
        QElapsedTimer t;
        t.start();
        // The columns shown, the remark for the "U" mark, the status to tell the manual sum rows.
        QStringList wybor;
        for (const QString &k : kolumny)
            wybor << (k == QLatin1String("JESTU") ? QStringLiteral("UWAGI") : k);
        QSqlQuery q(b);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT STATUS, %1 FROM JBW2 WHERE IDSPRAW = ? ORDER BY IDD").arg(wybor.join(QStringLiteral(", "))));
        q.addBindValue(idSpraw);
        if (!q.exec())
            ADD_FAILURE() << q.lastError().text().toStdString();
        const int k = int(kolumny.size());
        const int uwagi = int(kolumny.indexOf(QStringLiteral("JESTU")));
        auto *model = new ModelWierszy(kolumny, &m_siatka);
        std::vector<QVector<QVariant>> reczne;
        while (q.next()) {
            QVector<QVariant> w(k);
            for (int i = 0; i < k; ++i)
                w[i] = q.value(i + 1);
            if (q.value(0).toString() != QLatin1String("0")) {
                reczne.push_back(std::move(w));
                continue;
            }
            if (uwagi >= 0)
                w[uwagi] = w.at(uwagi).toString().isEmpty() ? QString() : QStringLiteral("U");
            model->wiersze.push_back(std::move(w));
        }
        QSqlQuery s(b);
        s.setForwardOnly(true);
        s.prepare(QStringLiteral("SELECT * FROM JBW2SUM WHERE IDSPRAW = ?"));
        s.addBindValue(idSpraw);
        if (!s.exec())
            ADD_FAILURE() << s.lastError().text().toStdString();
        const QSqlRecord rs = s.record();
        const int dzialS = rs.indexOf(QStringLiteral("DZIAL")), rozdzialS = rs.indexOf(QStringLiteral("ROZDZIAL"));
        QHash<QString, QVector<QVariant>> sumy;
        while (s.next()) {
            QVector<QVariant> w(rs.count());
            for (int i = 0; i < w.size(); ++i)
                w[i] = s.value(i);
            sumy.insert(w.at(dzialS).toString().trimmed() + u'|' + w.at(rozdzialS).toString().trimmed(), std::move(w));
        }
        QAbstractItemModel *stary = m_siatka.model();
        m_siatka.setModel(model);
        if (!m_siatka.isVisible()) {
            m_siatka.resize(1000, 600);
            m_siatka.show();
        }
        QApplication::processEvents();
        m_siatka.grab();
        const qint64 ns = t.nsecsElapsed();
        // The grid of the turn before goes as the form of the turn before
        // went: after its time.
        delete stary;

        obraz.clear();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList w;
            for (int i = 0; i < k; ++i)
                w << kolumny.at(i) + u'=' + wartosc(kolumny.at(i), model->index(r, i).data());
            obraz << w.join(u'|');
        }
        QStringList sumyPierwszego;
        if (model->rowCount() > 0) {
            const int d = int(kolumny.indexOf(QStringLiteral("DZIAL"))), rz = int(kolumny.indexOf(QStringLiteral("ROZDZIAL")));
            const QVector<QVariant> w = sumy.value(model->index(0, d).data().toString().trimmed() + u'|'
                                                   + model->index(0, rz).data().toString().trimmed());
            for (const char *kw : kKwoty) {
                const int i = rs.indexOf(QStringLiteral("A") + QLatin1String(kw));
                if (i >= 0)
                    sumyPierwszego << QLatin1String(kw) + u'=' + wartosc(QLatin1String(kw), w.value(i));
            }
        }
        obraz << QStringLiteral("sumy:") + sumyPierwszego.join(u'|');
        return ns;
    }

    // The columns of a side's image, from its first row.
    static QStringList kolumnyObrazu(const Obraz &o)
    {
        QStringList k;
        for (const QString &c : o.value(0).split(u'|'))
            k << c.section(u'=', 0, 0);
        return k;
    }

    QTableView m_siatka;
};

TEST_F(OtwarcieFormularzaBench, TheRb28SOpenedFromTheMainWindowAgainstABareReadInAPlainGrid)
{
    const int idSpraw = zapiszRaport();
    ASSERT_GT(idSpraw, 0);
    ASSERT_FALSE(HasFailure());
    {
        QSqlDatabase d = testing_support::golePolaczenie(dmMainJB::dtmMainJB()->DBi_JB->settings(), QStringLiteral("GOLE_SQL"));
        ASSERT_TRUE(d.open()) << d.lastError().text().toStdString();
    }
    QSqlDatabase gole = QSqlDatabase::database(QStringLiteral("GOLE_SQL"), false);

    // Warm-up, and the same values both ways.
    Obraz formularz, goly;
    ASSERT_GE(otworzFormularz(formularz), 0) << "the form was not shown";
    ASSERT_EQ(formularz.size(), kWierszy + 1);
    const QStringList kolumny = kolumnyObrazu(formularz);
    ASSERT_TRUE(kolumny.contains(QStringLiteral("R4")) && kolumny.contains(QStringLiteral("JESTU"))) << kolumny.join(u',').toStdString();
    golySql(gole, idSpraw, kolumny, goly);
    const auto sprawdz = [&] {
        const QStringList r = roznice(formularz, goly);
        EXPECT_TRUE(r.isEmpty()) << "the form and the bare grid show different values:\n" << r.join(u'\n').toStdString();
    };
    sprawdz();
    if (testing_support::krotkiPomiar()) {
        // The form's side broken on purpose, one value at a time: the check tells each.
        const QString sumy = formularz.last();
        const auto zepsute = [&](const std::function<void(Obraz &)> &zepsuj) {
            Obraz o = formularz;
            zepsuj(o);
            return !roznice(o, goly).isEmpty();
        };
        EXPECT_TRUE(zepsute([](Obraz &o) {
            QStringList w = o[1].split(u'|');
            for (QString &c : w)
                if (c.startsWith(QLatin1String("R4=")))
                    c = QStringLiteral("R4=") + QString::number(c.mid(3).toLongLong() + 1);
            o[1] = w.join(u'|');
        })) << "an amount a cent off";
        EXPECT_TRUE(zepsute([](Obraz &o) { o.removeAt(2); })) << "a row missing";
        EXPECT_TRUE(zepsute([](Obraz &o) { o[0].replace(QStringLiteral("JESTU=U"), QStringLiteral("JESTU=")); }))
            << "a remark's mark lost";
        EXPECT_TRUE(zepsute([](Obraz &o) {
            QStringList w = o.last().mid(5).split(u'|');
            w[0] = w[0].section(u'=', 0, 0) + u'=' + QString::number(w[0].section(u'=', 1).toLongLong() + 1);
            o.last() = QStringLiteral("sumy:") + w.join(u'|');
        })) << "a chapter sum a cent off";
        EXPECT_NE(sumy, QStringLiteral("sumy:")) << "no chapter sums shown";
    }

    QList<qint64> formularzNs, golyNs;
    const int przebiegi = testing_support::wielkoscPomiaru(9, 1);
    for (int i = 0; i < przebiegi; ++i) {
        if (i % 2 == 0) {
            formularzNs << otworzFormularz(formularz);
            golyNs << golySql(gole, idSpraw, kolumny, goly);
        } else {
            golyNs << golySql(gole, idSpraw, kolumny, goly);
            formularzNs << otworzFormularz(formularz);
        }
        sprawdz();
    }
    ASSERT_FALSE(formularzNs.contains(-1)) << "the form was not shown";
    const double mf = mediana(formularzNs) / 1e6, mg = mediana(golyNs) / 1e6;
    std::printf("[ bench    ] bench_otwarcie_formularza: ratio %s %.2f (an Rb-28S of %d rows opened from the main window to "
                "its painted grid %.2f ms / its rows and chapter sums read once by bare SQL, the rows in a plain table model "
                "%.2f ms (medians), every shown value checked, the median of the ratios of %d alternating pairs)\n",
                testing_support::engineName().toUtf8().constData(), testing_support::medianaIlorazow(formularzNs, golyNs),
                kWierszy, mf, mg, przebiegi);
    std::fflush(stdout);
    m_siatka.setModel(nullptr);
    gole = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("GOLE_SQL"));
}

} // namespace
