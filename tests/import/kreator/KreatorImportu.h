#pragma once
// The import wizard opened from the main window's "Pobierz sprawozdanie" over
// the data of the main window's tests: the workstation's folders in the
// test's own folder, files to import written into the folder the wizard
// shows first ("odbior"), an export archive written by the dispatch writer,
// XML packages of unit 1 (REGON 111111111, REGON_2 00012) of 2019 Q4.
#include "../../klawiatura/OknoProgramu.h"

#include "core/Konfiguracja.h"
#include "core/ui/WizardNotebook.h"
#include "dispatch/ArchiwumEksportu.h"
#include "dispatch/ArchiwumSesji.h"
#include "import/kreator/DyskWizJB.h"
#include "import/bufor/BuforImportu.h"
#include "import/archiwum/TdtmUnArchJB.h"
#include "platform/db/MemTable.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

class KreatorImportu : public OknoProgramu {
protected:
    // The JST's codes, which the names of archives and members carry; its
    // units carry them as well, as their rows do.
    void kodyJst()
    {
        sqlSesji(QStringLiteral("UPDATE JSTOBS SET WK = '02', PK = '01', GK = '01', GT = '1', PT = '1' WHERE ID_JST = 7"));
        sqlSesji(QStringLiteral("UPDATE JBOBS SET WK = '02', PK = '01', GK = '01', GT = '1', PT = '1' WHERE ID_JST = 7"));
        db::MemTable &m = sesjaRekord();
        m.edit();
        for (const auto &[pole, wartosc] : {std::pair{"WK", "02"}, {"PK", "01"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}})
            m.fieldByName(QLatin1String(pole)).setValue(QString::fromLatin1(wartosc));
        m.post();
    }

    // The main window's data, `rok` chosen when given (else 2019 Q4).
    void przygotujImport(const char *rok = nullptr)
    {
        if (rok)
            przygotujRok(rok, {});
        else
            przygotuj({});
        if (HasFatalFailure())
            return;
        kodyJst();
        TKonfiguracja &k = Konfiguracja();
        for (const char *f : {"program", "arch", "zip", "temp", "odbior"})
            QDir().mkpath(m_foldery.filePath(QLatin1String(f)));
        k.PathMain = m_foldery.filePath(QStringLiteral("program"));
        k.PathArch = odbior();
        k.PathArchZIP = m_foldery.filePath(QStringLiteral("zip"));
        k.PathTemp = m_foldery.filePath(QStringLiteral("temp"));
        k.EksportFTP = false;
        k.ProgFTP.clear();
        k.CommunicationSrv.clear();
        k.Czastkowe = false;
    }

    QString odbior() const { return m_foldery.filePath(QStringLiteral("odbior")); }

    QString zapisz(const QString &nazwa, const QByteArray &tresc)
    {
        const QString p = QDir(odbior()).filePath(nazwa);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ADD_FAILURE() << "cannot write " << p.toStdString();
        f.write(tresc);
        return p;
    }

public:
    // A package of unit 1 in 2019 Q4 with the reports given.
    static QByteArray paczka(const QByteArray &raporty)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n"
               "<Okres><TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok></Okres>\n"
               "<Jednostki><Jednostka>\n<Typ>JB</Typ><Nazwa>Szkoła Podstawowa nr 1</Nazwa>\n"
               "<Regon>11111111100012</Regon>\n<Sprawozdania>\n"
               + raporty + "</Sprawozdania>\n</Jednostka></Jednostki>\n</PaczkaSprawozdan>\n";
    }
    static QByteArray raportD(const QByteArray &kwota = "1234.56")
    {
        return "<Rb-27s><Naglowek><WERSJA>1</WERSJA><DataSprawozdania>2020-01-15</DataSprawozdania></Naglowek>\n"
               "<Pozycje><Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><Paragraf>083</Paragraf><P4>0</P4><PL>"
               + kwota + "</PL><DW>" + kwota + "</DW></Pozycja></Pozycje></Rb-27s>\n";
    }
    static QByteArray raportW()
    {
        return "<Rb-28s><Naglowek><WERSJA>1</WERSJA><DataSprawozdania>2020-01-15</DataSprawozdania></Naglowek>\n"
               "<Pozycje><Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><Paragraf>401</Paragraf><P4>0</P4><PL>500</PL>"
               "<WW>250.5</WW></Pozycja></Pozycje></Rb-28s>\n";
    }

protected:
    // The dispatch writer's archive of the session's approved reports
    // (report 102, W of unit 1), copied into the folder the wizard shows
    // first; report 102 then leaves the database, so that loading the
    // archive writes it anew. The archive's name.
    QString archiwum()
    {
        wysylka::ArchiwumEksportu a(*dmMainJB::dtmMainJB()->DB_JB, wysylka::UstawieniaArchiwumSesji(KontekstSesjiProgramu()));
        const wysylka::WynikArchiwum w = a.Eksportuj(wysylka::RodzajWysylki::Calosc, wysylka::TrybArchiwum::Podstawowe);
        EXPECT_EQ(w.wyslane, 1);
        const QString cel = QDir(odbior()).filePath(w.nazwa);
        QFile::remove(cel);
        EXPECT_TRUE(QFile::copy(w.archiwum, cel)) << w.archiwum.toStdString();
        for (const char *t : {"JBW2", "JBBLEDY", "JBSPRAWOZD"})
            sqlSesji(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = 102").arg(QLatin1String(t)));
        return w.nazwa;
    }

    bool otworzKreator(const std::function<void(TfrmDyskWizJB &)> &krok)
    {
        return otworzForme<TfrmDyskWizJB>("BtnDyskiet", krok);
    }
    static bool naStronie(TfrmDyskWizJB &w, int strona, int ms = 15000)
    {
        return klawiatura::czekajNa([&] { return w.wzrdImport->currentIndex() == strona; }, ms);
    }
    // Chooses the file in the file list with the arrow keys.
    static bool wybierz(TfrmDyskWizJB &w, const QString &nazwa)
    {
        w.FList->setFocus();
        klawiatura::czekajNa([&] { return klawiatura::fokus() == w.FList; }, 2000);
        klawiatura::nacisnij(Qt::Key_Home);
        for (int i = 0; i < w.FList->count() + 1 && w.FileEdit->text().compare(nazwa, Qt::CaseInsensitive) != 0; ++i)
            klawiatura::nacisnij(Qt::Key_Down);
        return w.FileEdit->text().compare(nazwa, Qt::CaseInsensitive) == 0;
    }
    // Next or Back by its mnemonic, then waits for the page.
    static bool dalej(TfrmDyskWizJB &w, int strona, Qt::Key litera = Qt::Key_D)
    {
        klawiatura::nacisnij(litera, Qt::AltModifier);
        const bool ok = naStronie(w, strona);
        if (!ok)
            ADD_FAILURE() << "expected page " << strona << ", on page " << w.wzrdImport->currentIndex() << " with "
                          << w.FileEdit->text().toStdString() << ": " << w.MInfo->toPlainText().toStdString();
        return ok;
    }
    static bool cofnij(TfrmDyskWizJB &w, int strona)
    {
        klawiatura::nacisnij(Qt::Key_C, Qt::AltModifier);
        return naStronie(w, strona);
    }

    int wBuforze(const QString &zapytanie)
    {
        const int bufId = import::PodajBufId(*dmMainJB::dtmMainJB()->DBi_JB);
        const QList<QVariantList> w = wierszeSesji(zapytanie, {bufId});
        return w.isEmpty() ? -1 : w.first().value(0).toInt();
    }
    QString okresSesji()
    {
        return sesjaRekord().fieldByName("ROK").asString().trimmed() + QLatin1Char('/')
               + sesjaRekord().fieldByName("OKRES").asString().trimmed();
    }

    QTemporaryDir m_foldery;
};
