#pragma once
// A program that answers DDE conversations inside this process: what a
// conversation (TDDEClient) sends to its service and topic.
//
// There is no DDE on this system; the spreadsheet the program talks to is the
// in-process workbook layer (AplikacjaArkusza). A conversation opens when the
// server has the topic; commands, pokes and requests are answered at once.
#include <QString>
#include <optional>

namespace excel {

class SerwerDde {
public:
    virtual ~SerwerDde() = default;

    // The service name conversations ask for ("Excel").
    virtual QString Usluga() const = 0;
    virtual bool MaTemat(const QString &temat) const = 0;
    // One execute transaction: a string of commands. False when refused.
    virtual bool Wykonaj(const QString &temat, const QString &polecenia) = 0;
    // One poke transaction: data into an item of the topic.
    virtual bool Wstaw(const QString &temat, const QString &element, const QString &dane) = 0;
    // One request transaction: the item's data; nullopt when refused.
    virtual std::optional<QString> Podaj(const QString &temat, const QString &element) = 0;
    // The program has ended (its conversations are over).
    virtual bool Zakonczony() const = 0;
    // Why the last refused transaction was refused (Polish), empty when it is not known.
    virtual QString OpisBledu() const = 0;
};

} // namespace excel
