// An Rb-28S printout of 3,000 classification rows (60 chapters of 50
// paragraphs) laid out with the shipped template and written to a PDF,
// against the bare baseline: the same rows painted by Qt as a plain table of
// framed cells into a PDF, with page breaks and nothing else. Set
// ORVENA_BENCH_PDF to a folder to keep the two PDFs for a look.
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
#include <clocale>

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

QString folderWyniku(QTemporaryDir &tmp)
{
    const QString f = qEnvironmentVariable("ORVENA_BENCH_PDF");
    return f.isEmpty() ? tmp.path() : f;
}

void BM_Rb28S_SzablonDoPdf(benchmark::State &state)
{
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    const Dane d = dane(60, 50);
    druk::SilnikWydruku s;
    s.ustawSzablon(druk::CzytnikSzablonu::czytajPlik(QStringLiteral(ORVENA_SZABLONY "/jb_frSprW_2010.frf")));
    s.ustawZbior(QStringLiteral("frSumW"), d.sumy);
    s.ustawZbior(QStringLiteral("frW"), d.wiersze);
    s.ustawZbior(QStringLiteral("qrUwagi"), druk::ZbiorDanych({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                                                               QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("UWAGI")}));
    s.ustawObslugeZmiennych([](const QString &n, QVariant &w) {
        w = n == QLatin1String("nazwa_jb") ? QStringLiteral("Szkoła Podstawowa nr 1") : QStringLiteral(" ");
        return true;
    });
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

// The baseline: the rows as a plain table of framed cells, 8 amounts each,
// formatted with two decimals; page breaks only.
void BM_Rb28S_GolaTabelaQt(benchmark::State &state)
{
    const Dane d = dane(60, 50);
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
        const double wysokosc = 4.5 * mm, szerokosc = pdf.width();
        const double kol = szerokosc / (4 + Kwoty.size());
        double y = 0;
        stron = 1;
        for (int r = 0; r < d.wiersze.liczbaWierszy(); ++r) {
            if (y + wysokosc > pdf.height()) {
                pdf.newPage();
                ++stron;
                y = 0;
            }
            const QVector<QVariant> &w = d.wiersze.wiersz(r);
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
}

} // namespace

BENCHMARK(BM_Rb28S_SzablonDoPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rb28S_GolaTabelaQt)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
