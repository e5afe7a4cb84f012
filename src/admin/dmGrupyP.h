#pragma once
// The paragraph-groups data module: the groups of S_GRPAR (a code unique
// within its flow, a name, remarks and the fourth paragraph digits that count,
// PAR4G with the flags PAR4_0 .. PAR4_9) and the paragraph versions assigned
// to them in GRUPYPAR. The summaries by paragraph groups read both through the
// views GRUPYPARS_GRPAR_D and GRUPYPARS_GRPAR_W.
//
// Every statement works on the session's main database "DB_JB" with bound
// values; each writing routine is one transaction, committed at once so that
// other workstations see it. The questions and refusals go through the
// program's message box.
#include "platform/ui/DataModule.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>

class TdtmGrupyP;

namespace dmGrupyP {

// The module shared by its users: the first creates it, the last frees it.
// A failure is told ("Błąd w trakcie tworzenia modułu ...") and answered with false.
bool CreateDmGrupyP();
void FreeDmGrupyP();
TdtmGrupyP *dtmGrupyP();

// The paragraph codes of one line of the statutory data file: three
// characters at the positions 1, 6, 11, ... (each code and two separators),
// read while the position is smaller than the line's length (a lone last
// character is not a code); blank codes are left out.
QStringList KodyWiersza(const QString &linia);

// The fourth digits as PAR4G keeps them: the ticked ones in ascending order.
QString Par4G(const std::array<bool, 10> &cyfry);

// The name of the statutory data file and of its INI entry.
inline constexpr const char *PlikGrupUstawowych = "GrPar2010.dat";
inline constexpr const char *WpisGrupUstawowych = "GrPar2010";

} // namespace dmGrupyP

class TdtmGrupyP : public ui::DataModule {
    Q_OBJECT
public:
    explicit TdtmGrupyP(QObject *owner = nullptr);
    ~TdtmGrupyP() override;

    // The flow of the group list: "D" income, "W" expenditure; empty: none chosen.
    QString Przeplyw;
    // The date of the paragraph filter's mode 2.
    QDate DataFiltru = QDate::currentDate();
    // The reporting period of the filter's mode 1 and of the statutory lists.
    QDate PoczatekOkresu;
    QDate KoniecOkresu;

    // The groups of the current flow by code, every column (none before a flow is chosen).
    QList<QVariantMap> Grupy() const;
    // The paragraph versions of the flow's dictionary (S_PARD or S_PARW) by
    // code and version: mode 0 all; 1 those valid on some day of the period;
    // 2 those valid on DataFiltru.
    QList<QVariantMap> Paragrafy(int tryb) const;
    // The assignments of the group with the name and dates of the version in
    // each dictionary (NAZWA_D, DPOCZ_D, DKON_D, NAZWA_W, DPOCZ_W, DKON_W).
    QList<QVariantMap> Przypisania(int idGrupy) const;
    // A version not valid on any day of the period.
    bool NieaktywnyWOkresie(const QVariant &dpocz, const QVariant &dkon) const;

    // Writes the group (ID_GRPAR 0 or absent: a new one) with the ticked
    // fourth digits. Refused with the user told: no digit ticked, no code, a
    // code too long, a name too long, a code another group of the flow has.
    // An empty flow takes the module's. Returns the group's ID_GRPAR, 0 when refused.
    int ZapiszGrupe(QVariantMap grupa, const std::array<bool, 10> &cyfry);
    // Deletes the group; one with assigned paragraphs only after the user's
    // yes, and then the assignments with it in one transaction. False when
    // not deleted.
    bool UsunGrupe(int idGrupy);
    // Assigns the paragraph version; false when it is in the group already.
    bool DodajPrzypisanie(const QString &par, int hist, int idGrupy);
    void UsunPrzypisanie(const QString &par, int idGrupy, int hist);

    // The statutory data file when it lies in the program folder or beside
    // the print templates; empty when there is none.
    static QString PlikDanychUstawowych();
    // The offer stands: the data file is there and the INI entry is not "OK".
    static bool OfertaGrupUstawowych();
    // Inserts the sixteen statutory groups and the paragraph lists of the data
    // file after the user's yes (see the window's button); true when done.
    bool DopiszGrupyUstawowe(const QString &plik = PlikDanychUstawowych());
    // The version of the paragraph the statutory lists take: the one valid in
    // the period, else the highest; -1 when the dictionary lacks the code.
    int WersjaParagrafu(const QString &przeplyw, const QString &par) const;
};
