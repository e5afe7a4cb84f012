/*
 * Writes one worksheet in order from top to bottom. The constructor opens the sheet and its data
 * section, teksty and kwoty each add one complete row, and zakoncz closes the sheet. The class
 * does not close it by itself, so zakoncz has to follow the last row.
 */
#include "reports/framework/formularz/komorki/ArkuszKomorek.h"

#include "reports/framework/formularz/uXlsx.h"
#include "platform/db/DataSet.h"

ArkuszKomorek::ArkuszKomorek(TEksportXlsx &xlsx, const QString &nazwa, const Metryka &metryka) : m_xlsx(xlsx)
{
    const QString n = nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa;
    xlsx.BeginSheet(n, 19, 5);
    QList<int> szerokosci{80};
    for (int i = 0; i < 16; ++i)
        szerokosci << 16;
    xlsx.ColsFromWidths(szerokosci);
    xlsx.BeginSheetData();
    m_styl = xlsx.AddMoneyFormat();
    if (metryka)
        metryka(xlsx);
}

void ArkuszKomorek::teksty(const QStringList &teksty)
{
    m_xlsx.BeginRow();
    for (const QString &s : teksty) {
        m_xlsx.AddStringCell(s);
        m_xlsx.SkipCell();
    }
    m_xlsx.EndRow();
}

void ArkuszKomorek::kwoty(const QString &opis, const db::DataSet &tabela, const QStringList &pola)
{
    // A closed or empty table still gets its row, with zeros, so the rows below keep their places.
    const bool wiersz = tabela.active() && !tabela.isEmpty();
    m_xlsx.BeginRow();
    m_xlsx.AddStringCell(opis);
    m_xlsx.SkipCell();
    for (const QString &p : pola) {
        if (!p.isEmpty())
            m_xlsx.AddStyledNumberCell(m_styl, wiersz ? tabela.fieldByName(p).asFloat() : 0.0);
        m_xlsx.SkipCell();
    }
    m_xlsx.EndRow();
}

void ArkuszKomorek::zakoncz()
{
    m_xlsx.EndSheet();
}
