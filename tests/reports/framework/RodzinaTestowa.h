#pragma once
#include "reports/framework/RodzinaSprawozdan.h"

#include <QString>

namespace db {
class MemTable;
} // namespace db

// The test family, in the shape every family has: its layout is one memory
// table "Mem" + row code with the fields of `tabela`; it loads and saves that
// table with the module's row loader and writer (the one-record ones for
// `jedenRekord`, the debt-by-title ones for a JBPRB table) and counts the
// amounts when asked; its type's dictionaries are the chapters of the section
// of its current row; it holds back its table's controls. `dodatkowe`: further
// tables of its layout, made and never read or written.
class RodzinaTestowa : public RodzinaSprawozdan {
public:
    RodzinaTestowa(QString tabela, QString kod, bool jedenRekord = false, QVector<Tabela> dodatkowe = {});

    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;
    void OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &typ) override;
    void WstrzymajKontrolki(TdtmSprawJB &modul) override;
    void WznowKontrolki(TdtmSprawJB &modul) override;
    int AktualizujPozycje(TdtmSprawJB &modul, const QString &typ, const OkresSprawozdawczy &okres) override;

    QString nazwaPamieci() const { return QStringLiteral("Mem") + m_kod; }

    // What the tests watch and steer.
    int wywolaniaZapisz = 0;
    bool zawiedzPoZapisie = false;   // the next save writes its rows, then fails
    QString opisBledu = QStringLiteral("Nie zapisano uwag sprawozdania.");   // ... in these words
    int zmianyPozycji = 0;           // what a new version's alignment reports

private:
    db::MemTable &pamiec(TdtmSprawJB &modul) const;

    QString m_tabela, m_kod;
    bool m_jedenRekord;
    QVector<Tabela> m_dodatkowe;
};
