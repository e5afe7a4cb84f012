#pragma once
// Electronic signatures of reports: the signature data module `TdtmPodpis`.
//
// An approved report is signed on its own XML (`TdtmArchX::XmlJednegoSprawozdania`,
// the report element of the XML package), stored once in JBSPRAWOZDXML and
// signed by every signer in turn; each signature is a row of
// JBSPRAWOZDEPODPIS. An Rb-50 report is signed in its two parts, "D" and
// "W": two XML rows and, per signer, two signature rows. The signing itself
// is the signing layer's (`podpis::podpisywacz()`), with a profile of
// "podpis.ini" in the program folder.
//
// The module holds no window of its own: it asks through the dialog service,
// the PIN too (`podajPin`, by default `ZapytajOPin`, unless a test puts its
// own answer in place). Every write is one transaction: on a failure
// nothing is half-written and the failure reaches the caller as Exception
// with a Polish message.
#include "platform/sign/Podpisywanie.h"
#include "platform/ui/DialogService.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace wysylka {

// TYPPODPISU of a stored XML row is raised by this when a later load of the
// report replaced the rows it was made of: the row and the signatures on it
// are kept, as signatures of an earlier version (0 becomes 10, the detached
// package's 1 becomes 11).
constexpr int kXmlWczesniejszejWersji = 10;
// The text the verification adds for such a signature.
inline const char kOpisWczesniejszejWersji[] =
    "Podpis dotyczy wcześniejszej wersji sprawozdania, zastąpionej przy ponownym wczytaniu: nie obejmuje danych "
    "zapisanych obecnie.";

// What the PIN dialog gives: the chosen profile with its name and role, the
// PIN and the tick "Podpis z upoważnienia ".
struct WyborPodpisu {
    podpis::ProfilPodpisu profil;
    QString nazwa;           // the signer stored: the profile's, or the card holder's after a card check
    QString rola;
    QString pin;
    bool zUpowaznienia = false;

    // The choice of the dialog service's answer among the profiles: the
    // profile with its signer and role (none for an index out of them).
    static WyborPodpisu Z(const QList<podpis::ProfilPodpisu> &profile, const ui::PinAnswer &odpowiedz);
};

// The wait window of a signature check ("Sprawdzanie ceryfikatu") as the
// module sees it: the window library fills it at the program's start. Without
// it a check runs unseen and a card check finds no holder.
struct OknoSprawdzania {
    std::function<void(int n)> pokazOczekiwanie;   // n: 0 the card check, else the signature's key
    std::function<void(int n, const podpis::WynikWeryfikacji &)> odpowiedz;
    std::function<void()> zamknij;
    // Waits until the window is closed; the card holder it kept.
    std::function<QString()> czekajNaZamkniecie;
};
OknoSprawdzania &oknoSprawdzania();

// The PIN asked through the dialog service ("Podaj PIN"): the profiles to
// choose from; nothing when cancelled.
std::optional<WyborPodpisu> ZapytajOPin(const QList<podpis::ProfilPodpisu> &profile);

// A stored signature as the signature window lists it.
struct EPodpis {
    int idEPodpis = 0;
    int idSpraw = 0;
    QString typ;             // "" for a whole report, "D" or "W" for an Rb-50 part
    QString nazwa;
    QString rola;
    QString podpisujacy;
    QDateTime dataPodpisu;   // DATA_WAZNOSCI
    bool kwalifikowany = false;
    bool zUpowaznienia = false;
    int idSprawXml = 0;
    QString wystawca;
    QString nazwaWeryfikacji;
    QString dane;            // the signature element
    bool wczesniejszaWersja = false;   // signs the XML of a version a later load replaced
};

// A stored XML of a report.
struct EXml {
    int idSprawXml = 0;
    QString typ;
    QString xml;
    QString idElementu;
    int typPodpisu = 0;
};

// The header of a report as the signature window shows it.
struct NaglowekPodpisu {
    int idSpraw = 0;
    int idJb = 0;
    QString typ;
    QString rok, okres;
    int wersja = -1;
    QDate datSkw;
    QDate dataZak;
};

class TdtmPodpis {
public:
    // `plikIni` is "podpis.ini" of the program folder.
    TdtmPodpis(db::Database &baza, QString plikIni);

    // The PIN: the profiles to choose from; nothing when cancelled.
    std::function<std::optional<WyborPodpisu>(const QList<podpis::ProfilPodpisu> &)> podajPin;
    // The card check of a choice: the certificate holder's name, empty when
    // the card was not verified. By default `SprawdzKarte`.
    std::function<QString(const WyborPodpisu &)> sprawdzKarte;
    // The moment stored as the signing date (tests fix it).
    std::function<QDateTime()> teraz = [] { return QDateTime::currentDateTime(); };

    NaglowekPodpisu Naglowek(int idSpraw) const;
    // The report's signatures: all of them without a part, else those of the
    // whole report and of the part; in the order of their date and name.
    QList<EPodpis> Podpisy(int idSpraw, const QString &czesc = {}) const;
    // The report's own XML rows (TYPPODPISU 0): without a part those without
    // one, else those of the part.
    QList<EXml> XmlRaportu(int idSpraw, const QString &czesc = {}) const;

    // Makes the report's XML (of a part of an Rb-50 report) and stores it,
    // replacing the report's own row of that part; gives the row's key.
    // A report whose XML cannot be made raises Exception: nothing is stored.
    int EksportujXml(int idSpraw, const QString &czesc = {});

    // Signs one approved report with the profile and PIN the user gives
    // (both parts of an Rb-50 report): the key opened once, its certificate
    // judged (CertyfikatPrzyjety) before anything is signed. True when the
    // signatures are stored.
    bool PodpiszSprawozdanie(int idSpraw, bool rb50);
    // A report of the type is signed in parts (its declaration's
    // czesciPodpisu: Rb-50's "D" and "W").
    static bool WCzesciach(const QString &typ);

    // A batch: the PIN dialog and the optional card check once; nothing when
    // cancelled or the card was not verified.
    std::optional<WyborPodpisu> PodajPIN();
    // Opens the signing of many reports with one PIN entry. A certificate
    // outside its validity today is told first (CertyfikatPrzyjety): No
    // ends the batch before anything is signed.
    bool RozpocznijSesje(const WyborPodpisu &wybor);
    // Whether signing with the key the signer's session opened goes on: a
    // certificate that is not valid today (expired, or not valid yet) is
    // told before anything is signed and the signer decides (Yes/No); any
    // other certificate, or no session, goes on without a word.
    bool CertyfikatPrzyjety();
    // Signs one report of a batch (no duplicate check, no card check).
    bool PodpiszSprawozdanieWSesji(int idSpraw, const WyborPodpisu &wybor, const QString &typ);

    // Deletes one signature (of part "D" with its "W" twin); deletes all the
    // report's signatures and XML rows.
    void UsunPodpis(int idEPodpis);
    void UsunPodpisy(int idSpraw);

    // The package a stored signature is verified on: the XML it signed and
    // the signature inside "PaczkaSprawozdan", as UTF-8.
    QByteArray PaczkaWeryfikacji(int idEPodpis) const;
    // Whether a stored signature signs a version a later load replaced.
    bool CzyWczesniejszejWersji(int idEPodpis) const;
    // Verifies a stored signature and hands the answer to the main window
    // through the wait window (`oknoSprawdzania`, n = the signature's key).
    void WeryfikujPodpis(int idEPodpis);
    // Signs the fixed test package with the choice and verifies it; waits
    // until the wait window is closed and gives the certificate holder's
    // name (empty when the card was not verified).
    QString SprawdzKarte(const WyborPodpisu &wybor);

    // The signature element of the signing layer's answer: what follows the
    // first "<Podpisz>" up to the first "</Podpisz>" after it; empty without
    // the end tag.
    static QString WytnijPodpis(const QByteArray &odpowiedz);
    // The test package of the card check and the id of its signed element.
    static QByteArray PaczkaTestowa();

    const QString &plikIni() const { return m_plikIni; }

private:
    struct Czesc {
        QString czesc;
        QString xml;
        QString idElementu;
        int idSprawXml = 0;
    };
    Czesc xmlDoPodpisu(int idSpraw, const QString &czesc);
    // The parts to sign of a report (Rb-50: "D" and "W"); empty after an
    // error box when an XML cannot be had (a missing XML is never signed).
    std::optional<QList<Czesc>> czesciDoPodpisu(int idSpraw, bool rb50);
    // "Czy sprawdzić kartę?": an empty name when the user declines, the
    // card holder's name when the card checks out, nothing (after the box
    // saying so) when it does not.
    std::optional<QString> sprawdzenieKarty(const WyborPodpisu &w);
    std::optional<WyborPodpisu> zapytajOPin();
    bool podpiszCzesci(int idSpraw, const QList<Czesc> &czesci, const WyborPodpisu &w);
    int nowyKlucz(const QString &tabela, const QString &kolumna);

    db::Database &m_baza;
    QString m_plikIni;
};

// The moment of a DATE or TIMESTAMP value as the storages give it.
QDateTime MomentWartosci(const QVariant &v);

} // namespace wysylka
