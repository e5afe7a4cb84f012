#pragma once
// The budget classification as the classification editor keeps it: sections
// (S_DZIAL), chapters (S_ROZDZ), income and expenditure paragraphs (S_PARD,
// S_PARW), their fourth digits (S_PARD4, S_PARW4), the letters of
// expenditure groups (S_GPARW) and the user's own paragraph groups
// (S_GRPPAR), and every rule that applies when a row is written.
//
// A chapter or paragraph code has versions told apart by HIST, each valid
// from DPOCZ to DKON (both days included; versions of one code never
// overlap). A new version takes the lowest free HIST from 0 up to 20: the
// database refuses a taken key and the insert is repeated with the next one.
#include "platform/base/Errors.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
} // namespace db

// The three kinds of rows the editor writes.
enum class RodzajKlasyfikacji { Rozdzialy, ParagrafyDochodow, ParagrafyWydatkow };

// The applicability flags of a paragraph version (GPW letters).
struct FlagiGPW {
    bool IsG = false;   // gmin
    bool IsP = false;   // powiatów
    bool IsW = false;   // województw
    bool IsZ = false;   // związków JST
    bool IsM = false;   // miast na pr. pow.
    bool IsS = false;   // sprawozdania Rb-3x
    bool operator==(const FlagiGPW &) const = default;
};

// A write refused by a rule: its message, the caption of the box, and the
// field the user is sent back to.
class EOdmowaZapisu : public EAbort {
public:
    enum class Pole { Brak, Kod, DataOd };
    EOdmowaZapisu(QString tekst, QString tytul, Pole pole)
        : EAbort(std::move(tekst)), m_tytul(std::move(tytul)), m_pole(pole)
    {
    }
    QString className() const override { return QStringLiteral("EOdmowaZapisu"); }
    const QString &tytul() const { return m_tytul; }
    Pole pole() const { return m_pole; }

private:
    QString m_tytul;
    Pole m_pole;
};

namespace DmKlasyfb {
// Quarter given as "1".."4" or as the list's text ("I kwart." .. "IV kwart.").
QDate PoczatekKwartalu(const QString &rok, const QString &kwartal);
QDate KoniecKwartalu(const QString &rok, const QString &kwartal);
QString KwartalDaty(const QDate &d);
QString RokDaty(const QDate &d);
// Closed ranges overlap (an empty start or end is open on its side).
bool OkresyNachodza(const QDate &od1, const QDate &do1, const QDate &od2, const QDate &do2);
// GPW from the flags, the letters in the order G, P, W, Z, M, S; and back.
QString ZbudujGPW(const FlagiGPW &f);
FlagiGPW FlagiZGPW(const QString &gpw);
// The highest version number a code can reach.
inline constexpr int NajwyzszaHistoria = 20;
} // namespace DmKlasyfb

// One paragraph version in the lists of the group editor (MemPar, MemParAll).
struct ParagrafGrupy {
    QString PAR;
    int HIST = 0;
    QString NAZWA;
    QString UWAGI;
    QDate DPOCZ;
    QDate DKON;
    std::optional<int> ID_GrpPar;
    bool bDel = false;
};

class TdtmKlasyFb {
public:
    // On the session's main database (DB_JB) unless another is given.
    explicit TdtmKlasyFb(db::Database *baza = nullptr);

    db::Database &baza() const { return *m_baza; }
    static QString Tabela(RodzajKlasyfikacji r);

    QList<QVariantMap> Dzialy() const;
    QList<QVariantMap> Rozdzialy(const QString &dzial) const;
    QList<QVariantMap> Paragrafy(RodzajKlasyfikacji r) const;
    QList<QVariantMap> CzwarteCyfry(bool wydatki) const;
    QList<QVariantMap> GrupyWydatkow() const;   // S_GPARW
    QList<QVariantMap> GrupyUzytkownika() const;
    // The paragraph versions of a user group (of its type's table).
    QList<QVariantMap> ParagrafyGrupy(int idGrupy, const QString &typ) const;

    // Checks and writes a chapter or paragraph version. `wiersz` holds the
    // columns (DZIAL, ROZDZIAL or PAR, NAZWA, DPOCZ, DKON, UWAGI, GRUPA);
    // `flagi` rebuild GPW of a paragraph; `edytowanyHist` names the version
    // being changed (empty: a new one). Returns the version's HIST. Throws
    // EOdmowaZapisu when a rule refuses it (nothing written).
    int Zapisz(RodzajKlasyfikacji r, const QVariantMap &wiersz, const std::optional<FlagiGPW> &flagi,
               std::optional<int> edytowanyHist);
    void Usun(RodzajKlasyfikacji r, const QVariantMap &wiersz);

    // User groups.
    int NowaGrupa();   // Parent 0, Typ "D", written at once
    void ZapiszGrupe(int id, const QString &nazwa, const QString &typ, const QString &uwagi);
    void UsunPustaGrupe(int id);   // the row only (a new group given up)
    // Frees the group's paragraph versions and deletes the group, in one transaction.
    void UsunGrupeUzytkownika(int id);
    // The remarks of a paragraph version.
    void ZapiszUwagiParagrafu(RodzajKlasyfikacji r, const QString &par, int hist, const QString &uwagi);

    // The group editor's lists.
    QList<ParagrafGrupy> WczytajWszystkieParagrafy(const QString &typ) const;
    QList<ParagrafGrupy> WczytajParagrafyGrupy(int idGrupy, const QString &typ) const;
    // What MemParAll shows: versions not picked in memPar (or picked and
    // marked removed) and belonging to no group.
    static QList<ParagrafGrupy> Dostepne(const QList<ParagrafGrupy> &wszystkie, const QList<ParagrafGrupy> &memPar);
    static void DodajParagrafDoGrupy(QList<ParagrafGrupy> &memPar, const ParagrafGrupy &p, int idGrupy);
    // Writes memPar back in one transaction: removed ones freed, the others
    // given the group (a version another group took meanwhile is left to it).
    void ZapiszParagrafyGrupy(int idGrupy, const QString &typ, const QList<ParagrafGrupy> &memPar);

private:
    void sprawdz(RodzajKlasyfikacji r, const QVariantMap &wiersz, std::optional<int> edytowanyHist) const;
    db::Database *m_baza;
};
