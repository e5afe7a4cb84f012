#pragma once
// The editor of one addressee: the dictionary name and the full address.
// "Zapisz" refuses an empty name with a warning and otherwise writes the row.
#include <QDialog>

class AdresaciJB;
class QLineEdit;
class QPlainTextEdit;

class TAdresatEdycja : public QDialog {
    Q_OBJECT
public:
    // IDTF 0: a new addressee.
    TAdresatEdycja(AdresaciJB &adresaci, int IDTF, QWidget *parent = nullptr);

    QLineEdit *ADRESAT = nullptr;
    QPlainTextEdit *ADRES = nullptr;
    int IDTF() const { return m_idtf; }
    // Writes the row and closes with OK; false (and a warning) for an empty name.
    bool Zapisz();

private:
    AdresaciJB &m_adresaci;
    int m_idtf;
};

namespace AdresatEdycjaFM {
// The editor in add mode; the name typed (also after "Anuluj").
QString DodajAdresata(AdresaciJB &adresaci, QWidget *wlasciciel);
void ZmienAdresata(AdresaciJB &adresaci, QWidget *wlasciciel, int IDTF, const QString &nazwa, const QString &adres);
} // namespace AdresatEdycjaFM
