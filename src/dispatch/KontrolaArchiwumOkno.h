#pragma once
// The archive control windows: "Kontrola zawartości pliku zip" (the choice of
// an archive, its analysis and the log that can be saved as text) and
// "Zawartość pliku ZIP" (the reports of the archive and the check of a stamp
// retyped from a printed report).
#include "dispatch/KontrolaArchiwum.h"
#include "reports/framework/KontekstSesji.h"

#include <QDialog>
#include <QUrl>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace wysylka {

class OknoKontroliArchiwum : public QDialog {
    Q_OBJECT
public:
    OknoKontroliArchiwum(std::unique_ptr<KontrolaArchiwum> kontrola, QWidget *parent = nullptr);
    ~OknoKontroliArchiwum() override;
    // The folder the file chooser opens first (the session's archive folder).
    void UstawFolderArchiwum(const QString &folder) { m_folderArchiwum = folder; }

    KontrolaArchiwum &kontrola() { return *m_kontrola; }

    // Asks for an archive and analyses it ("Inny plik ZIP" adds a separator first).
    void wybierzPlik();
    void innyPlik();
    // Analyses the archive without asking (the file label and log as after a choice).
    void analizuj(const QString &zip);
    void zapiszLog();

    QLabel *lblPlik = nullptr;
    QPlainTextEdit *memLog = nullptr;
    QPushButton *btnInny = nullptr;
    QPushButton *btnZapisz = nullptr;
    QPushButton *btnPomoc = nullptr;
    QPushButton *btnZamknij = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void odswiezLog();

    std::unique_ptr<KontrolaArchiwum> m_kontrola;
    QString m_ostatni;
    QString m_folderArchiwum;
    bool m_pytano = false;
};

class OknoSprawozdanArchiwum : public QDialog {
    Q_OBJECT
public:
    OknoSprawozdanArchiwum(KontrolaArchiwum &kontrola, const WynikKontroli &wynik, QWidget *parent = nullptr);

    void sprawdzZnacznik();
    void coZrobic();

    // Opens a document in the desktop's own program (tests put their own).
    static std::function<bool(const QUrl &)> &otwieraczDokumentow();

    QTableWidget *grid = nullptr;
    QLabel *lblJB = nullptr;
    QLabel *lblTyp = nullptr;
    QLineEdit *edZnacznik = nullptr;
    QPlainTextEdit *memUwagi = nullptr;
    QPushButton *btnTestZn = nullptr;
    QPushButton *btnCoZrobic = nullptr;
    QPushButton *btnZamknij = nullptr;

private:
    void pokazWiersz(int wiersz);

    KontrolaArchiwum &m_kontrola;
    WynikKontroli m_wynik;
};

// Opens the archive control window modally; true unless it was cancelled.
bool KontrolaPlikuZip(const KontekstSesji &k);

} // namespace wysylka
