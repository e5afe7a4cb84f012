#pragma once
// What a report family gives the report data module (TdtmSprawJB): the
// layout of its memory tables, loading and saving its rows, the dictionaries
// its forms choose from, and holding back its controls while the module
// moves through its rows. A family is a plain class; the module it is given
// to owns it, creates its memory tables and calls it, passing itself so that
// the family reaches its tables (TdtmSprawJB::Pamiec), the module's
// collaborators set for the open report (Wiersze, Dodatki, Slowniki) and its
// state (SumaKwot).
//
// The family's routines raise on failure; the module turns that into its
// answer (false, 0 or -1) with the reason in OstatniBlad(), and a save that
// raises leaves nothing stored. Operations only one family has (summing the
// partial reports of D and W) are that family's own routines, not the base's.
//
// See the test family in tests/reports/framework (RodzinaTestowa) for the shape.
#include "core/OkresSprawozdawczy.h"
#include "platform/db/DataSet.h"

#include <QList>
#include <QString>
#include <QVector>

class TdtmSprawJB;

class RodzinaSprawozdan {
public:
    // One memory table of the family: its name (forms and the module find
    // it by it), its fields (TabeleSprawozdan::PolaPamieci of its table,
    // then the family's own), and the name of the data source the forms
    // show it through ("SrcW2"; empty: none).
    struct Tabela {
        QString nazwa;
        QVector<db::FieldDef> pola;
        QString zrodlo;
    };

    virtual ~RodzinaSprawozdan() = default;

    // The memory tables, created (closed) by the module when it is given the family.
    virtual QVector<Tabela> UkladPamieci() const = 0;
    // Loads the rows of version IDSPRAW of the type into the memory tables
    // (and whatever else the family keeps with them: remarks, parameters).
    virtual void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) = 0;
    // Replaces the stored rows of version IDSPRAW of the report `klucz` by
    // the memory rows; with LiczSume the module's SumaKwot becomes the sum of
    // the amounts written. Runs inside the module's transaction; the module
    // has refused an approved version before.
    virtual void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) = 0;
    // Opens the dictionaries of the type's forms (the chapters of the section
    // of the current row...). None by default.
    virtual void OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &typ) {}
    // Holds back and lets go the controls of the family's datasets: by
    // default those of TabeleKontrolek.
    virtual void WstrzymajKontrolki(TdtmSprawJB &modul)
    {
        for (db::DataSet *t : TabeleKontrolek(modul))
            t->disableControls();
    }
    virtual void WznowKontrolki(TdtmSprawJB &modul)
    {
        for (db::DataSet *t : TabeleKontrolek(modul))
            t->enableControls();
    }
    // The datasets whose controls are held back. None by default.
    virtual QList<db::DataSet *> TabeleKontrolek(TdtmSprawJB &modul) const { return {}; }
    // A new version of a report whose positions follow a dictionary (FJ, ZS)
    // aligns its memory rows with the positions in force in the period
    // before they are written; the number of changes. None by default.
    virtual int AktualizujPozycje(TdtmSprawJB &modul, const QString &typ, const OkresSprawozdawczy &okres) { return 0; }
};
