#pragma once
// The program's print preview window: a toolbar of zoom, page and file
// buttons above the pages, a zoom menu (also on a right click on the page)
// and keyboard navigation. Print modules show a prepared printout in it and
// derive their own preview windows from it.
#include "platform/print/PrzygotowanyWydruk.h"

#include <QDialog>
#include <functional>

class QAction;
class QMenu;
class QScrollArea;
class QScrollBar;
class QToolButton;
class QWidget;

namespace druk {

class PodgladWydruku : public QDialog {
    Q_OBJECT
public:
    // The first view: 0 the default (100 %), 1 page width, 2 whole page, 3 two pages.
    enum Widok { Domyslny = 0, SzerokoscStrony = 1, CalaStrona = 2, DwieStrony = 3 };

    explicit PodgladWydruku(QWidget *parent = nullptr);

    // The printout shown; `przygotuj` (when set) prepares it again for a
    // rebuild (Odswiez of derived windows).
    virtual void UstawRaport(const PrzygotowanyWydruk &w);
    // Sets the zoom when `procent` is above -1; in every case the zoom
    // button's caption becomes the current zoom and "%".
    virtual void UstawZoom(int procent);
    // Checks this menu item only and presses the view button that belongs to it.
    virtual void ZaznaczZoom(QAction *pozycja);
    // Presses exactly this view button (none for nullptr).
    virtual void WcisnijWidok(QToolButton *przycisk);

    void ustawWidokPoczatkowy(int widok) { m_widokPoczatkowy = widok; }
    // The file name (without its extension) the save dialog proposes; without
    // one, the printout's title.
    void ustawNazwePliku(const QString &nazwa) { m_nazwaPliku = nazwa; }
    QString nazwaPliku() const;
    const PrzygotowanyWydruk &wydruk() const { return m_wydruk; }
    int biezacaStrona() const { return m_strona; }
    int zoom() const;
    void idzDoStrony(int indeks);

    QToolButton *przycisk(const QString &nazwa) const;
    QAction *pozycjaMenu(const QString &nazwa) const;
    QScrollArea *obszar() const { return m_obszar; }

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // The top panel, for derived windows' own buttons.
    QWidget *panelGora() const { return m_panel; }

private:
    enum class Tryb { Procent, Szerokosc, Cala, Dwie };
    PrzygotowanyWydruk m_wydruk;
    QWidget *m_panel = nullptr;
    QScrollArea *m_obszar = nullptr;
    QWidget *m_strony = nullptr;
    QMenu *m_menu = nullptr;
    Tryb m_tryb = Tryb::Procent;
    int m_procent = 100;
    int m_strona = 0;
    int m_widokPoczatkowy = Domyslny;
    QString m_nazwaPliku;

    friend class ObszarStron;
    void ustawTryb(Tryb t);
    void odswiezStrony();
    double skala() const;
    void drukuj();
    void ustawieniaStrony();
    void znajdz();
    void zapisz();
    void otworz();
    static void przesun(QScrollBar *pasek, int krok);
};

} // namespace druk
