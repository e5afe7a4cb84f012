#pragma once
// The users module behind the accounts dialog: the user table, the selected
// user's rights of one group, the rights pattern of new users, and the
// selected user's two access lists (budget units, report types).
//
// Data rules: a new user gets an identifier derived from the login and the
// pattern's rights; a user cannot delete itself, and deleting a user removes
// all its rights (its unit-access rows stay); revoking "Wszystkie JB" also
// revokes "Logowanie w JST", "Wysyłka" and "Wczytywanie danych"; the access
// lists of a user are written when the dialog moves to another user or closes.
// Refusals are told to the user and end in the silent abort.
#include "platform/ui/DataModule.h"

#include <QString>
#include <functional>

namespace db {
class DataSet;
class DataSource;
class MemTable;
class Query;
class Table;
} // namespace db

class TdtmUser : public ui::DataModule {
    Q_OBJECT
public:
    enum Tryb { Przegladanie = 0, Edycja = 1, Wstawianie = 2 };

    explicit TdtmUser(QObject *owner = nullptr);
    ~TdtmUser() override;

    db::Table *TblUsr = nullptr;         // users (USER_), with the calculated Rok and Kwartal
    db::DataSource *SrcUsr = nullptr;
    db::Table *TblRights = nullptr;      // the selected user's rights of the chosen group
    db::DataSource *SrcRights = nullptr;
    db::Table *DBRightsPat = nullptr;    // RIGHPAT
    db::MemTable *memJB = nullptr;       // USERID, ID_JB, URZAD, Zapis: unit access
    db::DataSource *srcMemJB = nullptr;
    db::MemTable *memSpr = nullptr;      // USERID, Spr, Nazwa, Zapis: report types
    db::DataSource *srcMemSpr = nullptr;

    Tryb tryb() const { return m_tryb; }
    // Either list was edited since it was read.
    bool listyZmienione() const { return m_zmienione; }

    // Opens the users, rights and pattern; writable only when `zapis`.
    void Otworz(bool zapis);
    bool tylkoDoOdczytu() const { return m_tylkoOdczyt; }
    // The group whose rights are shown ("Uprawnienia").
    void UstawGrupe(const QString &grupa);
    const QString &grupa() const { return m_grupa; }

    // The selected user's row ("Uprawnienia", option) exists and is "Nie".
    bool PrawoWybranegoNie(const QString &opcja) const;
    // Toggles the selected right ("Tak" becomes "Nie", anything else "Tak")
    // and saves it; a user's own "Administrator" right is refused.
    void PrzelaczPrawo();

    // The access lists of a user: read, and written when changed.
    void WczytajJednostki(const QString &idUzytkownika);
    void ZapiszJednostki();
    void WczytajSprawozdania(const QString &idUzytkownika);
    void ZapiszSprawozdania();
    // The unit-access list ordered by "ID_JB" or by the unit's name ("Nazwa").
    void SortujJednostki(const QString &porzadek);
    // Saves what the dialog leaves: a user row being edited is posted, a new
    // one only when it got its identifier (else dropped), then both lists.
    void Zamknij();

    // The dialog's part in a refused save: show the users page and focus the
    // login (or the identifier) field before the message.
    std::function<void()> PokazPoleLoginu;
    std::function<void()> PokazPoleIdentyfikatora;

signals:
    // Another user was selected, or the selected user's rights changed.
    void zmianaUzytkownika();
    void zmianaTrybu();

private:
    void przedZapisemUzytkownika(db::DataSet &ds);
    void poZapisieUzytkownika(db::DataSet &ds);
    void przedUsunieciemUzytkownika(db::DataSet &ds);
    void poZapisiePrawa(db::DataSet &ds);
    void wybranoUzytkownika();
    void ustawTryb(Tryb t);
    QString wybranyId() const;

    Tryb m_tryb = Przegladanie;
    QString m_grupa = QStringLiteral("Uprawnienia");
    bool m_zmienione = false;
    bool m_wczytywanie = false;
    bool m_tylkoOdczyt = true;
    bool m_usuwanieWTransakcji = false;
    QString m_idList;          // whose lists are loaded
    bool m_listyWczytane = false;
};

namespace DmUser {

// A free identifier for a new user: the login's first four characters, else
// its first three followed by 1..9, else its first two followed by 1..99 (a
// shorter login is used whole). Empty when every candidate is taken.
QString NadajIdUzytkownika(const QString &login);

} // namespace DmUser
