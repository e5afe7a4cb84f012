#pragma once
// The window "Podpisywanie wielu sprawozdań": the units of the main window's
// period with their current reports and signatures; approved reports ticked
// by hand or by rule, signed all with one PIN entry, or handed to the
// ministry-system export program.
#include "dispatch/PodpisSprawozdania.h"
#include "dispatch/WyborDoPodpisu.h"
#include "reports/framework/KontekstSesji.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace wysylka {

class TfmPodWieluSprawozdan : public QDialog {
    Q_OBJECT
public:
    // `kontekst`: the session (its configuration's program folder, its unit list).
    TfmPodWieluSprawozdan(TdtmPodpis &modul, db::Database &baza, QString rok, QString okres,
                          const KontekstSesji &kontekst, QWidget *parent = nullptr);

    // "Odśwież listę sprawozdań".
    void Wczytaj();
    // "Podpisz wybrane sprawozdania".
    void PodpiszWybrane();
    // "Eksportuj": the command line of the export program with the ticked reports.
    void Eksportuj();
    // "Przejdź do sprawozdań jednostki".
    void PrzejdzDoJednostki();

    const WyborDoPodpisu &wybor() const { return m_wybor; }
    WyborDoPodpisu &wybor() { return m_wybor; }
    // The unit whose reports the right grid shows.
    int biezacaJednostka() const { return m_jednostka; }
    void PokazJednostke(int indeks);

    // How the export program is started: program, arguments, working folder;
    // false when it did not start (tests look at the call instead).
    std::function<bool(const QString &, const QStringList &, const QString &)> uruchom;

    QTableWidget *gridJednostki = nullptr;
    QTableWidget *gridSprawozdania = nullptr;
    QPushButton *btnWszystkie = nullptr, *btnNiepodpisane = nullptr, *btnJedenPodpis = nullptr, *btnOdswiez = nullptr,
                *btnUsunZaznaczenie = nullptr, *btnPrzejdz = nullptr, *btnPodpisz = nullptr, *btnEksportuj = nullptr;

private:
    void pokaz();
    void zmianaJednostki(QTableWidgetItem *it);
    void zmianaSprawozdania(QTableWidgetItem *it);

    TdtmPodpis &m_modul;
    db::Database &m_baza;
    QString m_rok, m_okres;
    WyborDoPodpisu m_wybor;
    int m_jednostka = 0;
    KontekstSesji m_kontekst;
    bool m_wczytane = false;
};

namespace fmPodpisWieluSpr {
// Opens the window for the main window's period.
void PodpisywanieWieluSprawozdan(const KontekstSesji &k);
}

} // namespace wysylka
