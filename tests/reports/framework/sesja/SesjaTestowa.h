#pragma once
// Fixture of the report-session tests: the report-module fixture (a
// pre-built database, unit 100 of JST 1, the fourth quarter of 2019, a
// scripted dialog service) with the test family registered as the family of
// the Rb types, of Rb-ST, Rb-PDP, Rb-28S and the debt-by-title reports, so
// that a session opened for "RB30", "RB34", "RB50", "RBZZ", "ST", "P", "W"
// or "PRBN" acquires a module of the
// test family on the type's row table. The verification runs the rule
// script of the fixture's own rules folder (no functions unless a test
// writes some) on the fixture's databases. The error list is answered by
// `listaBledow`, the other modal windows by `okno` (nullptr: cancelled).
#include "../BazaTestowa.h"
#include "core/ui/PokazModalnie.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace db {
class DataSet;
} // namespace db

class TFrmBledyJB;

class SesjaTestowa : public BazaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // The module of the open session (nullptr when none).
    ModulTestowy *modul() const;
    // The current header record's field of the open report module (null when none is open).
    QVariant pole(const char *nazwa) const;
    // A header of the report `typ` with version `wersja` (-1 registered only)
    // and the registry pointing at it; DATAZAK set approves it. Its IDSPRAW.
    int dodajWersje(const QString &typ, int wersja, const QDate &dataZak = {}, int podtyp = 0, int czast = 0,
                    const QString &okres = QStringLiteral("4"), const QDate &datSkw = QDate(2019, 12, 31));
    // Opens a session as the openers do; false when it was cancelled.
    bool otworz(const QString &typ, int podtyp = 0, bool edytowalne = true, int czast = 0);
    void zamknij(const QString &typ);
    // A form shown, the events it posted handled.
    template <class F>
    static std::unique_ptr<F> pokazany(std::unique_ptr<F> f)
    {
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The form goes before the session of `typ` ends.
    template <class F>
    void zamknijSesje(std::unique_ptr<F> &f, const QString &typ)
    {
        f.reset();
        zamknij(typ);
    }

    // A row of a position table by its position (ID_S_SPRPO); its amount
    // (-999999 without the row); an amount typed into it and posted.
    static bool naPozycji(db::DataSet &t, int id);
    static double kwota(db::DataSet &t, int id, const char *pole);
    static void wpisz(db::DataSet &t, int id, const char *pole, double kwota);
    // Texts of the messages shown so far.
    QStringList komunikaty() const { return dialogs->texts(); }

    // Replaces the rule script of the rules folder.
    void skryptRegul(const QString &tekst);
    // A rule of the type in force for the fixture's period and JST kind,
    // calling `funkcja` of the rule script; `rodzaj` "B" error, "O" warning,
    // "K" critical error.
    void regula(const QString &typ, const QString &funkcja, const QString &rodzaj,
                const QString &pole = QStringLiteral("RJST"));

    // How the next modal windows are answered.
    std::function<int(QDialog &)> okno;
    // Types `tekst` into the remarks editors shown from now on and closes them.
    void wpiszUwage(const QString &tekst);
    std::function<int(TFrmBledyJB &)> listaBledow;
    // Error lists shown so far.
    int pokazaneListy = 0;
    // The names of a form's navigator buttons, in their order.
    static QStringList przyciskiNawigatora(const QWidget *nawigator)
    {
        QStringList nazwy;
        for (const QWidget *b : nawigator->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            nazwy << b->objectName();
        return nazwy;
    }
    // Set by a family whose module is created with an annex table.
    bool zZalacznikiem = false;

private:
    PokazywanieModalne m_poprzednie;
    QTemporaryDir m_reguly;
};
