// An Rb-28S printout of 3,000 classification rows (60 chapters of 50
// paragraphs) laid out with the shipped template and written to a PDF,
// against the bare baseline: the same rows and chapter sums painted by Qt as
// a plain table of framed cells into a PDF on as many pages as the
// template's printout has, with page breaks and nothing else. Medians of 5 interleaved turns;
// at the end the ratio template / bare table in one line. Set
// ORVENA_BENCH_PDF to a folder to keep the two PDFs for a look.
#include "RaportIlorazow.h"
#include "platform/print/CzytnikSzablonu.h"
#include "platform/print/RysowanieWydruku.h"
#include "platform/print/SilnikWydruku.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"

#include <QApplication>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <clocale>
#include <string>

namespace {

const QStringList Kwoty{QStringLiteral("R1"), QStringLiteral("R10"), QStringLiteral("R4"), QStringLiteral("R11"),
                        QStringLiteral("R12U"), QStringLiteral("R12B"), QStringLiteral("R14"), QStringLiteral("R9")};

struct Dane {
    druk::ZbiorDanych sumy, wiersze;
};

Dane dane(int rozdzialow, int naRozdzial)
{
    QStringList kolumny{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("KOD_GRPAR"),
                        QStringLiteral("PAR"), QStringLiteral("PAR4")};
    kolumny += Kwoty;
    Dane d{druk::ZbiorDanych(kolumny), druk::ZbiorDanych(kolumny)};
    for (int r = 0; r < rozdzialow; ++r) {
        const QString dzial = QString::number(700 + r / 4), rozdzial = dzial + QStringLiteral("%1").arg(r % 4 * 10 + 1, 2, 10, QLatin1Char('0'));
        QVector<double> suma(Kwoty.size());
        for (int p = 0; p < naRozdzial; ++p) {
            QVector<QVariant> w{dzial, rozdzial, QString(), QString::number(401 + p), QStringLiteral("0")};
            for (int k = 0; k < Kwoty.size(); ++k) {
                const double v = 1000.0 * (p + 1) + 12.34 * k + r;
                w << v;
                suma[k] += v;
            }
            d.wiersze.dodajWiersz(w);
        }
        QVector<QVariant> s{dzial, rozdzial, QString(), QStringLiteral("0"), QString()};
        for (double v : suma)
            s << v;
        d.sumy.dodajWiersz(s);
    }
    return d;
}

// The printout's rows: 60 chapters of 50 paragraphs (2 in the short run of the test suite).
Dane daneRb28S()
{
    return dane(bench::krotko() ? 2 : 60, 50);
}

QString folderWyniku(QTemporaryDir &tmp)
{
    const QString f = qEnvironmentVariable("ORVENA_BENCH_PDF");
    return f.isEmpty() ? tmp.path() : f;
}

// The template's engine over the rows, ready to lay them out.
void przygotujSilnik(druk::SilnikWydruku &s, const Dane &d)
{
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    s.ustawSzablon(druk::CzytnikSzablonu::czytajPlik(QStringLiteral(ORVENA_SZABLONY "/jb_frSprW_2010.frf")));
    s.ustawZbior(QStringLiteral("frSumW"), d.sumy);
    s.ustawZbior(QStringLiteral("frW"), d.wiersze);
    s.ustawZbior(QStringLiteral("qrUwagi"), druk::ZbiorDanych({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                                                               QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("UWAGI")}));
    s.ustawObslugeZmiennych([](const QString &n, QVariant &w) {
        w = n == QLatin1String("nazwa_jb") ? QStringLiteral("Szkoła Podstawowa nr 1") : QStringLiteral(" ");
        return true;
    });
}

// The pages of the template's printout of the rows (laid out once).
int stronSzablonu()
{
    static const int stron = [] {
        const Dane d = daneRb28S();
        druk::SilnikWydruku s;
        przygotujSilnik(s, d);
        return int(s.przygotuj().strony.size());
    }();
    return stron;
}

void BM_Rb28S_SzablonDoPdf(benchmark::State &state)
{
    const Dane d = daneRb28S();
    druk::SilnikWydruku s;
    przygotujSilnik(s, d);
    QTemporaryDir tmp;
    const QString plik = QDir(folderWyniku(tmp)).filePath(QStringLiteral("bench_Rb-28S.pdf"));
    int stron = 0;
    for (auto _ : state) {
        const druk::PrzygotowanyWydruk w = s.przygotuj();
        stron = int(w.strony.size());
        if (!druk::RysowanieWydruku::zapiszPdf(w, plik))
            state.SkipWithError("PDF not written");
    }
    state.counters["stron"] = stron;
}

// The baseline: the rows, each chapter's sum after its paragraphs, as a
// plain table of framed cells, 8 amounts each, formatted with two decimals;
// page breaks only, the rows spread evenly over the template's page count.
void BM_Rb28S_GolaTabelaQt(benchmark::State &state)
{
    const Dane d = daneRb28S();
    const int naRozdzial = d.wiersze.liczbaWierszy() / d.sumy.liczbaWierszy();
    const int wierszy = d.wiersze.liczbaWierszy() + d.sumy.liczbaWierszy();
    const int cel = stronSzablonu();
    if (cel < 1) {
        state.SkipWithError("the template laid out no page");
        return;
    }
    const int naStrone = (wierszy + cel - 1) / cel;
    QTemporaryDir tmp;
    const QString plik = QDir(folderWyniku(tmp)).filePath(QStringLiteral("bench_tabela.pdf"));
    int stron = 0;
    for (auto _ : state) {
        QPdfWriter pdf(plik);
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 8, 10, 8),
                                      QPageLayout::Millimeter));
        QPainter p(&pdf);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(6);
        p.setFont(f);
        const double mm = pdf.resolution() / 25.4;
        const double wysokosc = std::min(4.5 * mm, double(pdf.height()) / naStrone), szerokosc = pdf.width();
        const double kol = szerokosc / (4 + Kwoty.size());
        double y = 0;
        stron = 1;
        for (int r = 0; r < wierszy; ++r) {
            if (qint64(r) * cel / wierszy >= stron) {
                pdf.newPage();
                ++stron;
                y = 0;
            }
            // Each chapter's paragraphs, then its sum.
            const int rozdzial = r / (naRozdzial + 1), wRozdziale = r % (naRozdzial + 1);
            const QVector<QVariant> &w = wRozdziale < naRozdzial ? d.wiersze.wiersz(rozdzial * naRozdzial + wRozdziale)
                                                                  : d.sumy.wiersz(rozdzial);
            for (int k = 0; k < 4 + Kwoty.size(); ++k) {
                const QRectF c(k * kol, y, kol, wysokosc);
                p.drawRect(c);
                const QString t = k < 4 ? w.at(k == 3 ? 3 : k).toString() : QString::number(w.at(k + 1).toDouble(), 'f', 2);
                p.drawText(c.adjusted(mm * 0.6, 0, -mm * 0.6, 0), Qt::AlignRight | Qt::AlignVCenter, t);
            }
            y += wysokosc;
        }
    }
    state.counters["stron"] = stron;
    if (stron != cel)
        state.SkipWithError("the bare table's pages differ from the template's");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    bench::krotko() = bench::wyjmijOpcje(argc, argv, "krotko").has_value();
    bench::zarejestrujTurami({{"BM_Rb28S_SzablonDoPdf", BM_Rb28S_SzablonDoPdf}, {"BM_Rb28S_GolaTabelaQt", BM_Rb28S_GolaTabelaQt}});
    bench::RaportIlorazow raport(argc, argv, {{"", "BM_Rb28S_SzablonDoPdf", "BM_Rb28S_GolaTabelaQt"}},
                                 bench::opisIlorazow("BM_Rb28S_SzablonDoPdf / BM_Rb28S_GolaTabelaQt, "
                                                     + std::to_string(stronSzablonu()) + " pages each"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&raport);
    benchmark::Shutdown();
    return raport.bledy() ? 1 : 0;
}
