#pragma once
// The dialog of the extra functions: the list and "Wykonaj wybraną funkcję".
#include "reports/framework/weryfikacja/FunSpec.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTableWidget;

class TfrmFunSpec : public QDialog {
    Q_OBJECT
public:
    // `lista` reads the list again after a run; `wykonaj` runs one function
    // from the script `plik`.
    TfrmFunSpec(std::function<QList<FunkcjaDodatkowa>()> lista, QString plik,
                std::function<void(const QString &plik, const QString &funkcja)> wykonaj, QWidget *parent = nullptr);

    // What the button and a double click do.
    void WykonajWybrana();

    QTableWidget *grdFunkcje = nullptr;
    QPushButton *btnWykonaj = nullptr;

private:
    void wczytaj();

    std::function<QList<FunkcjaDodatkowa>()> m_lista;
    QString m_plik;
    std::function<void(const QString &, const QString &)> m_wykonaj;
    QList<FunkcjaDodatkowa> m_funkcje;
};
