#pragma once
// The structure and data-repair steps of the two upgrade ladders, from the
// oldest threshold on, and the building blocks they share.
//
// A step brings the tables it names to what the schema catalogue says of them
// (the columns, keys and indexes of the program's layout), on either storage,
// and repairs the rows the change concerns. Each step looks before it changes:
// a column, table, index or row that is there already is left as it is, so a
// step that runs again (a later step stopped the previous start) changes
// nothing the second time. On the server every change of structure is
// committed on its own, and a start killed inside a step leaves part of it
// done: the step runs again at the next start and completes it, each piece
// looked at on its own through the building blocks below, never once for the
// whole step (docs/architecture.md, "A start killed on the server"). A required column added to a table with rows gets
// its values in the same step and is made required only when no row lacks a
// value. Tables of the sibling program that the catalogue does not describe
// are left alone.
#include "platform/db/Schema.h"

#include <QList>
#include <QString>
#include <QStringList>

class TAktualizacjaBazy;

namespace aktualizacja::struktura {

// A catalogue column a step adds, and the SQL expression its empty values get
// (a literal such as "0" or "'T'", or an expression over the row's columns);
// empty: none.
struct Kolumna {
    QString nazwa;
    QString wypelnienie = {};
};

// Creates a table of the catalogue that the database lacks, with its
// generators, key, indexes and triggers. True when it was made.
//
// On the server each change of structure is committed on its own, so a
// start killed in the middle leaves the table half made: its generator
// without the table, or the table without an index or trigger. The call
// that follows completes it (what is there stays, what is missing is made,
// each piece on its own), and so does every step that makes a table through
// it: the steps that bring tables (and a new one of the ladder) call this,
// never the table's DDL themselves. The local storage upgrades in one
// transaction: a table there is whole or missing.
bool UtworzTabele(TAktualizacjaBazy &a, const QString &tabela);
// The same for a table the catalogue does not describe (the sibling program's).
bool UtworzTabele(TAktualizacjaBazy &a, const db::schema::TableDef &tabela);
// Adds those of the catalogue's columns that the table lacks, at the
// catalogue's places; fills the empty values of every listed column that has
// a fill. A table the database lacks is left alone. Throws on a failure, and
// when a required column would keep an empty value.
void DodajKolumny(TAktualizacjaBazy &a, const QString &tabela, const QList<Kolumna> &kolumny);
// The catalogue's indexes of the table: a missing one is made, one of that
// name over other columns is made again.
void ZapewnijIndeksy(TAktualizacjaBazy &a, const QString &tabela);
// The catalogue's primary key of the table, made again when it lies over
// other columns.
void ZapewnijKluczGlowny(TAktualizacjaBazy &a, const QString &tabela);
// Drops those of the columns that the table has.
void UsunKolumny(TAktualizacjaBazy &a, const QString &tabela, const QStringList &kolumny);
// Gives a column the catalogue's type when the database declares another
// (a text column widened); the values stay.
void ZmienTypKolumny(TAktualizacjaBazy &a, const QString &tabela, const QString &kolumna);
// The catalogue's own triggers on the table and the catalogue's views over
// tables the database has, each made when missing.
void ZapewnijWyzwalacze(TAktualizacjaBazy &a, const QString &tabela);
void ZapewnijWidoki(TAktualizacjaBazy &a);

// ---- steps of the first pass ---------------------------------------------------------------
bool Prawa37(TAktualizacjaBazy &a);                    // "3.7": RIGHTJB, rights of every unit and of the JST log-in
bool KluczBufJbObs(TAktualizacjaBazy &a);              // "3.7", server: the key of BUF_JBOBS
bool Prawa371(TAktualizacjaBazy &a);                   // "3.7.1": rights of the report types
bool TabelePodpisow(TAktualizacjaBazy &a);             // "3.7.3": JBSPRAWOZDPODPISY and its buffer copy
bool KolumnaR14(TAktualizacjaBazy &a);                 // "3.7.3": R14 of JBW2
bool KolumnaAR14(TAktualizacjaBazy &a);                // "3.7.4": AR14 of JBW2SUM
bool KolumnaIduBuforaUwag(TAktualizacjaBazy &a);       // "3.7.4": BUF_JBUWAGI.IDU without a default
bool KolumnyA1PA2W(TAktualizacjaBazy &a);              // "3.7.5": the sibling's F2 only
bool CzescSprawozdania(TAktualizacjaBazy &a);          // "3.7.6": CZAST and the report-part tables
bool FlagiPar4(TAktualizacjaBazy &a);                  // "3.7.9": PAR4G and PAR4_0..9 of S_GRPAR
// Server, after the ladder: what an interrupted start left half made (a
// table without its trigger, a column out of its place, a missing index or
// generator) is made as the catalogue lays it out; a database that matches
// is only read.
bool StrukturaJakWKatalogu(TAktualizacjaBazy &a);
bool WidokiGrupParagrafow(TAktualizacjaBazy &a);       // "3.8.0": the two views, GRUPYPAR without group columns
bool SkroconeNazwy(TAktualizacjaBazy &a);              // "3.8.1": NAZWA_S of JBDOP and JBOBS

// ---- steps of the main ladder ---------------------------------------------------------------
bool PolaJbDop265(TAktualizacjaBazy &a);               // "2.6.5"
bool PoleIdSBilPoz270(TAktualizacjaBazy &a);           // "2.7.0"
bool PowiazaniaBilansu271(TAktualizacjaBazy &a);       // "2.7.1"
bool PolaU2P2IDochodyUtracone273(TAktualizacjaBazy &a);// "2.7.3"
bool UsunAktBezPlanu274(TAktualizacjaBazy &a);         // "2.7.4"
bool CzwartaCyfraParagrafu275(TAktualizacjaBazy &a);   // "2.7.5"
bool PolaIdGrpPar301(TAktualizacjaBazy &a);            // "3.0.1"
bool IdObcyIVal4302(TAktualizacjaBazy &a);             // "3.0.2"
bool PolaPdp320(TAktualizacjaBazy &a);                 // "3.2.0" and "3.3.9"
bool Kolumny34(TAktualizacjaBazy &a);                  // "3.4"
bool PolaUwag35(TAktualizacjaBazy &a);                 // "3.5"
bool DaneGrupRb50351(TAktualizacjaBazy &a);            // "3.51"
bool PolaBils353(TAktualizacjaBazy &a);                // "3.53": the sibling's BILS only
bool PolaUwag36(TAktualizacjaBazy &a);                 // "3.6"
bool DodajPolaMnoznikowWBilansach(TAktualizacjaBazy &a); // "3.6"
bool DodajPolaF2(TAktualizacjaBazy &a);                // "3.6": the sibling's F2 only
bool KolumnyZ2008(TAktualizacjaBazy &a);               // "3.6": Z columns of 2008, the rules of 2007-2008
bool JednostkiRbN361(TAktualizacjaBazy &a);            // "3.61"
bool DodajPolaProcentUdzialu(TAktualizacjaBazy &a);    // "3.62"
bool DodajPolaFJ2008kw4(TAktualizacjaBazy &a);         // "3.63"
bool PozycjeRbN2010(TAktualizacjaBazy &a);             // "3.7.7"
bool IndeksRejestru378(TAktualizacjaBazy &a);          // "3.7.8"
bool TabeleParametrow(TAktualizacjaBazy &a);           // "3.8.5", "3.8.7"
bool Pozycja412(TAktualizacjaBazy &a);                 // "3.8.8"
bool SekcjeRb34(TAktualizacjaBazy &a);                 // "3.9.0"
bool PolaUwag392(TAktualizacjaBazy &a);                // "3.9.2"
bool RodziceBilansu395(TAktualizacjaBazy &a);          // "3.9.5"
bool SkroconeNazwy50(TAktualizacjaBazy &a);            // "3.9.6"
bool DodajLoginUzytkownika(TAktualizacjaBazy &a);      // "3.9.7"
bool TabeleNws(TAktualizacjaBazy &a);                  // "3.9.83": JBNWS and its buffer copy
bool DodajTabelePodpisElektroniczny(TAktualizacjaBazy &a);      // "3.9.87"
bool AktualizujTabelePodpisElektroniczny(TAktualizacjaBazy &a); // "3.9.89"
bool AktualizujPodpisElektroniczny2(TAktualizacjaBazy &a);      // "3.9.90"
bool DodajPolaP2_AA(TAktualizacjaBazy &a);             // "3.9.98", "4.0.2"
// Server: the local government's budget-result tables F2H and F2UZUPELNIENIE
// and their buffer copies, each with its key, index on IDSPRAW, generator and
// identity trigger (and the domain T_YESNO of their flag), each object made
// where it is missing; the local storage has none of them. "3.9.98" and
// every start (a new database, one brought up by an earlier build).
bool TabeleWynikuBudzetuJst(TAktualizacjaBazy &a);
// "3.9.98": those tables, then the columns of DodajPolaP2_AA.
bool TabeleWynikuJstIPolaP2_AA(TAktualizacjaBazy &a);
bool WierszIsGrpw(TAktualizacjaBazy &a);               // "4.0.5"
bool KodyGrupParagrafow405(TAktualizacjaBazy &a);      // "4.0.5": TYP_GRPAR, NAZWA, KOD_GRPAR
bool NazwaSkrotGrup407(TAktualizacjaBazy &a);          // "4.0.7"
bool KodyGrupZero(TAktualizacjaBazy &a);               // "4.0.8", "4.0.90"
bool BufIdP2409(TAktualizacjaBazy &a);                 // "4.0.9"

// For a report type, the rows of its reports of 2004 that are not approved
// get the fourth digit "0" where they have none; the user is warned once
// when the type has any report of 2004. True when it had.
bool OznaczStareSprawozdania(TAktualizacjaBazy &a, const QString &typSpr);

} // namespace aktualizacja::struktura
