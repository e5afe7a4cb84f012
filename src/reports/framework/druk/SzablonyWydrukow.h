#pragma once
// Where print templates are found and which file serves a template object.
// Templates are looked up in the configured template folder (PathFrm) and
// then in the "szablony" folder installed beside the program, so that a
// workstation can override a shipped template with its own.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace SzablonyWydrukow {

// The folders searched, in order.
QStringList Foldery();
// Replaces the folders searched (tests; an empty list: the default again).
void UstawFoldery(const QStringList &foldery);
// The full path of the first existing file of that name; empty when none.
QString Sciezka(const QString &nazwa);

// The file of a template object valid for a report's period (the version
// rows of the template objects), or the object's name when none applies.
QString PlikSzablonu(const QString &obiekt, const QString &rok = {}, const QString &okres = {},
                     const QDate &data = {});
// Replaces the version look-up (tests; nullptr: the session's again).
using WyszukiwanieWersji = std::function<QString(const QString &obiekt, const QString &rok, const QString &okres,
                                                 const QDate &data)>;
void UstawWyszukiwanieWersji(WyszukiwanieWersji w);

// The default CSV file name of a printout: prefix + "_20" + year, then for a
// quarter "_kwartal_" + the code, for the month codes "-" + the Roman month.
QString NazwaPlikuCsv(const QString &prefiks, const QString &rok, const QString &okres);
// The file name a saved printout proposes: the report's symbol, "_", the
// unit's name (at most 40 characters, blanks and characters a file name may
// not hold as "_"), then the period as in NazwaPlikuCsv
// ("Rb-27S_Szkoła_Podstawowa_nr_1_2019_kwartal_4").
QString NazwaPlikuSprawozdania(const QString &symbol, const QString &jednostka, const QString &rok, const QString &okres);

// Design mode: the program was started with the switch "frf".
bool TrybProjektowania();
// Opens the template file in the user's editor and waits until it closes
// ($VISUAL, $EDITOR, else the desktop's handler). Tests replace it.
using EdycjaSzablonu = std::function<void(const QString &sciezka)>;
void EdytujSzablon(const QString &sciezka);
void UstawEdycjeSzablonu(EdycjaSzablonu e);

} // namespace SzablonyWydrukow
