// The record checks that compare a member's rows with the codes of its file
// name. A member that cannot be read, or lacks one of the compared fields,
// counts as no mismatch; an empty value in the member is no mismatch either
// (as a comparison with an empty value is not true), and neither is a code
// the name does not tell (a JST the program does not know gives no GT):
// only a value that differs from a code known is reported.
#include "import/archiwum/TdtmUnArchJB.h"

#include "platform/base/Errors.h"

#include <QDir>
#include <QFileInfo>

namespace import {

namespace {

bool niezgodne(const QString &plik, const QString &folder, const QList<std::pair<QString, QString>> &pola)
{
    QString sciezka = QDir(folder).filePath(plik);
    if (!QFileInfo(sciezka).isFile()) {
        const QStringList pliki = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        sciezka.clear();
        for (const QString &p : pliki)
            if (p.compare(plik, Qt::CaseInsensitive) == 0)
                sciezka = QDir(folder).filePath(p);
        if (sciezka.isEmpty())
            return false;
    }
    try {
        const CzlonDbf m = CzlonDbf::Czytaj(sciezka);
        for (const auto &p : pola)
            if (!m.ma(p.first))
                return false;
        for (int w = 0; w < m.liczbaWierszy(); ++w)
            for (const auto &p : pola) {
                const QString t = m.tekst(w, p.first);
                if (!t.isEmpty() && !p.second.isEmpty() && t != p.second)
                    return true;
            }
    } catch (const Exception &) {
        return false;
    }
    return false;
}

} // namespace

bool TdtmUnArchJB::RekordyNiezgodneZNazwa(const QString &plik, const QString &folder, const QString &gt, const QString &gk,
                                          const QString &pk, const QString &wk, const QString &okres, const QString &rok)
{
    return niezgodne(plik, folder,
                     {{QStringLiteral("ROK"), rok}, {QStringLiteral("KWARTAL"), okres}, {QStringLiteral("WK"), wk},
                      {QStringLiteral("PK"), pk}, {QStringLiteral("GK"), gk}, {QStringLiteral("GT"), gt}});
}

bool TdtmUnArchJB::RekordyNiezgodnePRB(const QString &plik, const QString &folder, const QString &okres, const QString &rok)
{
    // These members carry the year in four digits.
    return niezgodne(plik, folder, {{QStringLiteral("ROK"), QStringLiteral("20") + rok}, {QStringLiteral("KWARTAL"), okres}});
}

} // namespace import
