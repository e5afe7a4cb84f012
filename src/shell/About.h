#pragma once
// The About window "O programie ..." and the program's version texts.
#include <QDialog>

class QLabel;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    QLabel *lblWersjaTekst = nullptr;

    // The maker's web page (opened by a click on the maker's name or address,
    // or a double click on the icon).
    static QString StronaProducenta() { return QStringLiteral("https://www.welmora.pl"); }

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
};

namespace About {

// Shows the About window modally and frees it.
void PokazOProgramie();

// The executable's version as four numbers ("3.11.1.395"): the program's
// version and the build number (the fourth part of the application version
// when it has four, else 0).
QString WersjaPliku();
QString NumerKompilacji();
// "3.11.1.395/p", CR LF "Baza: 4.0.91", CR LF "(build date)".
QString TekstWersji(bool serwer, const QString &wersjaBazy, const QString &dataKompilacji);

} // namespace About
