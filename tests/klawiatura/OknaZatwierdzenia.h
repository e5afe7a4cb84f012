#pragma once
// The windows a person meets on the way of an approval and a printout,
// handled from a timer as a person handles them once they are on top.
#include "reports/framework/druk/TfrmAdresat.h"
#include "core/ui/WizardNotebook.h"
#include "reports/framework/sesja/ZatwWizJB.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "platform/print/PodgladWydruku.h"
#include "platform/print/RysowanieWydruku.h"
#include "support/Klawiatura.h"
#include "support/TekstPdf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The printouts are read back with pdftotext (poppler-utils); a test that
// reads one is skipped where it is missing.
#define POMIN_BEZ_PDFTOTEXT()                                                   \
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) \
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests"

// The windows on the way of an approval and a printout, each handled as a
// person handles it once it is on top: the approval wizard through its
// "Dalej" button, the first addressee chosen, the preview written to a PDF
// file and closed; the list of a verification's findings read and closed
// with its own button (the report is approved with them).
class OknaZatwierdzenia : public QObject {
public:
    explicit OknaZatwierdzenia(QString pdf) : m_pdf(std::move(pdf))
    {
        m_zegar.setInterval(30);
        connect(&m_zegar, &QTimer::timeout, this, [this] { sprawdz(); });
        m_zegar.start();
    }
    // The printout written into a folder of its own, removed with the watcher.
    OknaZatwierdzenia() : OknaZatwierdzenia(QString()) { m_pdf = m_katalog.filePath(QStringLiteral("wydruk.pdf")); }
    const QString &pdf() const { return m_pdf; }
    // The text of the printout written.
    QString tekst() const { return testing_support::tekstPdf(m_pdf); }
    QStringList okna;
    bool pdfZapisany = false;
    // The fields the last list of findings named ("Pole").
    QStringList polaBledow;

    // The answers a person gives on the way of "Zatwierdź": the verdict of
    // the verification it runs, the end of the approval told, the printout wanted.
    static void uzbroj(klawiatura::Odpowiedzi &odpowiedzi, const QString &werdykt = QStringLiteral("Dane poprawne."))
    {
        odpowiedzi.dodaj(werdykt, QStringLiteral("OK"));
        odpowiedzi.dodaj(QStringLiteral("Zatwierdzanie zakończone."), QStringLiteral("OK"));
        odpowiedzi.dodaj(QStringLiteral("Czy chcesz wydrukować"), QStringLiteral("Tak"));
    }

    // A report form's "Weryfikacja" (its verdict `werdykt` answered), then
    // "Zatwierdź" as below with the verdict and the end of the approval
    // answered. False: a button was missing or no printout came.
    bool zweryfikujIZatwierdz(QWidget &forma, klawiatura::Odpowiedzi &odpowiedzi,
                              const QString &werdykt = QStringLiteral("Dane poprawne."))
    {
        odpowiedzi.dodaj(werdykt, QStringLiteral("OK"));
        if (!klawiatura::kliknij(&forma, QStringLiteral("Weryfikacja")))
            return false;
        klawiatura::czekajNa([&] { return odpowiedzi.oczekujace() == 0; }, 10000);
        klawiatura::czekaj(100);
        return zatwierdz(forma, odpowiedzi, {werdykt, QStringLiteral("Zatwierdzanie zakończone.")});
    }

    // A report form's "Weryfikacja" alone: with `poprawne` its verdict "Dane
    // poprawne." answered, else the list of findings waited for (and closed).
    bool zweryfikuj(QWidget &forma, klawiatura::Odpowiedzi &odpowiedzi, bool poprawne)
    {
        if (poprawne)
            odpowiedzi.dodaj(QStringLiteral("Dane poprawne."), QStringLiteral("OK"));
        if (!klawiatura::kliknij(&forma, QStringLiteral("Weryfikacja")))
            return false;
        const bool doczekano = poprawne ? klawiatura::czekajNa([&] { return odpowiedzi.oczekujace() == 0; }, 15000)
                                        : klawiatura::czekajNa([this] { return okna.contains(QStringLiteral("TFrmBledyJB")); }, 15000);
        klawiatura::czekaj(50);
        return doczekano;
    }

    // "Zatwierdź" clicked on the report form, the messages of `komunikaty`
    // (fragments) answered "OK" and the printout asked for; true once its
    // PDF is written. `okna` then lists the windows met on the way.
    bool zatwierdz(QWidget &forma, klawiatura::Odpowiedzi &odpowiedzi, const QStringList &komunikaty = {})
    {
        okna.clear();
        for (const QString &k : komunikaty)
            odpowiedzi.dodaj(k, QStringLiteral("OK"));
        odpowiedzi.dodaj(QStringLiteral("Czy chcesz wydrukować"), QStringLiteral("Tak"));
        if (!klawiatura::kliknij(&forma, QStringLiteral("Zatwierdź")))
            return false;
        klawiatura::czekajNa([this] { return pdfZapisany; }, 15000);
        klawiatura::czekaj(100);
        return pdfZapisany;
    }

private:
    void sprawdz()
    {
        QWidget *gora = QApplication::activeModalWidget();
        if (!gora || qobject_cast<QMessageBox *>(gora))
            return;
        QPointer<QWidget> w(gora);
        if (auto *z = qobject_cast<TfrmZatwWizJB *>(gora)) {
            notuj(gora);
            // Enter goes on: the focus is never on "Pomoc".
            EXPECT_NE(QApplication::focusWidget(), z->SpeedButton1) << "Enter in the approval would open the help";
            if (z->btnNext->isVisible() && z->btnNext->isEnabled())
                QTimer::singleShot(0, z, [z = QPointer<TfrmZatwWizJB>(z)] {
                    if (!z)
                        return;
                    if (QApplication::focusWidget() == z->btnNext)
                        QTest::keyClick(z->btnNext, Qt::Key_Return);
                    else
                        z->btnNext->click();
                });
        } else if (auto *a = qobject_cast<TfrmAdresat *>(gora); a && w != m_ostatnie) {
            notuj(gora);
            m_ostatnie = w;
            QTimer::singleShot(0, a, [a = QPointer<TfrmAdresat>(a)] {
                if (!a)
                    return;
                a->dbgAdresat->setCurrentRow(0);
                a->OK();
            });
        } else if (auto *b = qobject_cast<TFrmBledyJB *>(gora); b && w != m_ostatnie) {
            notuj(gora);
            m_ostatnie = w;
            polaBledow.clear();
            for (int i = 0; i < b->lstPola->count(); ++i)
                polaBledow << b->lstPola->item(i)->text();
            QTimer::singleShot(0, b, [b = QPointer<TFrmBledyJB>(b)] {
                if (b)
                    b->btnZamknij->click();
            });
        } else if (auto *p = qobject_cast<druk::PodgladWydruku *>(gora); p && w != m_ostatnie) {
            notuj(gora);
            m_ostatnie = w;
            pdfZapisany = druk::RysowanieWydruku::zapiszPdf(p->wydruk(), m_pdf);
            QTimer::singleShot(0, p, [p = QPointer<druk::PodgladWydruku>(p)] {
                if (p)
                    p->close();
            });
        }
    }
    void notuj(QWidget *w)
    {
        const QString n = QString::fromLatin1(w->metaObject()->className());
        if (okna.isEmpty() || okna.constLast() != n)
            okna << n;
    }

    QTemporaryDir m_katalog;
    QString m_pdf;
    QTimer m_zegar;
    QPointer<QWidget> m_ostatnie;
};

// The time from a step that asks for a printout to the preview shown with
// its page drawn, less the time the addressee's window stood open: the
// addressee is the first one, the preview is closed again. A watcher of the
// windows on top, from its start to its end.
class PomiarPodgladu {
public:
    PomiarPodgladu()
    {
        m_straz.setInterval(2);
        QObject::connect(&m_straz, &QTimer::timeout, [this] { sprawdz(); });
        m_straz.start();
        m_zegar.start();
    }
    // The clock starts again: the step that asks for the printout begins now.
    void odTeraz() { m_odKlikniecia = m_zegar.elapsed(); }
    // Also the approval wizard gone through ("Dalej"), and "Tak" clicked on
    // "Czy chcesz wydrukować" with the clock started on that click.
    void przezZatwierdzenie() { m_zatwierdzanie = true; m_odKlikniecia = -1; }
    // Waits for the preview; the milliseconds (-1: no addressee asked, or no preview).
    qint64 czekaj(int *stron = nullptr, int msMax = 20000)
    {
        EXPECT_TRUE(klawiatura::czekajNa([&] { return m_doPodgladu >= 0; }, msMax))
            << "no preview; on the way: " << m_przebieg.join(QStringLiteral(" | ")).toStdString();
        m_straz.stop();
        if (stron)
            *stron = m_stron;
        if (m_odKlikniecia < 0 || m_przedAdresatem < 0 || m_doPodgladu < 0)
            return -1;
        return m_przedAdresatem - m_odKlikniecia + (m_doPodgladu - m_doAdresata);
    }

private:
    void sprawdz()
    {
        QWidget *gora = QApplication::activeModalWidget();
        if (gora) {
            QString n = QString::fromLatin1(gora->metaObject()->className());
            if (auto *m = qobject_cast<QMessageBox *>(gora))
                n += QLatin1Char(' ') + m->text();
            else if (auto *z = qobject_cast<TfrmZatwWizJB *>(gora))
                n += QLatin1Char(' ') + z->lblErrInfo->text();
            if (m_przebieg.isEmpty() || m_przebieg.constLast() != n)
                m_przebieg << n;
        }
        if (auto *z = qobject_cast<TfrmZatwWizJB *>(gora); z && m_zatwierdzanie) {
            // One click on "Dalej" a page.
            const int strona = z->wzrdZatw->currentIndex();
            if (z->btnNext->isVisible() && z->btnNext->isEnabled() && (z != m_kreator || strona != m_stronaKreatora)) {
                m_kreator = z;
                m_stronaKreatora = strona;
                QTimer::singleShot(0, z, [z = QPointer<TfrmZatwWizJB>(z)] {
                    if (z)
                        z->btnNext->click();
                });
            }
        } else if (auto *m = qobject_cast<QMessageBox *>(gora); m && m_zatwierdzanie && m != m_pytanie) {
            // The verification's verdict, when it has no findings to list, taken
            // note of; the printout asked for, the clock started with the click.
            const bool werdykt = m->text().contains(QStringLiteral("Dane poprawne."));
            const bool wydruk = m_odKlikniecia < 0 && m->text().contains(QStringLiteral("Czy chcesz wydrukować"));
            for (QAbstractButton *b : m->buttons()) {
                const QString tekst = QString(b->text()).remove(QLatin1Char('&'));
                if ((werdykt && tekst == QLatin1String("OK")) || (wydruk && tekst == QLatin1String("Tak"))) {
                    m_pytanie = m;
                    if (wydruk)
                        m_odKlikniecia = m_zegar.elapsed();
                    b->click();
                    break;
                }
            }
        } else if (auto *b = qobject_cast<TFrmBledyJB *>(gora); b && b != m_bledy) {
            // The verification's findings read and closed (the report is approved with them).
            m_bledy = b;
            QTimer::singleShot(0, b, [b = QPointer<TFrmBledyJB>(b)] {
                if (b)
                    b->btnZamknij->click();
            });
        } else if (auto *a = qobject_cast<TfrmAdresat *>(gora); a && m_przedAdresatem < 0) {
            m_przedAdresatem = m_zegar.elapsed();
            QTimer::singleShot(0, a, [this, a = QPointer<TfrmAdresat>(a)] {
                if (!a)
                    return;
                a->dbgAdresat->setCurrentRow(0);
                m_doAdresata = m_zegar.elapsed();
                a->OK();
            });
        } else if (auto *p = qobject_cast<druk::PodgladWydruku *>(gora); p && m_doPodgladu < 0) {
            // Shown with its page drawn.
            p->grab();
            m_doPodgladu = m_zegar.elapsed();
            m_stron = int(p->wydruk().strony.size());
            QTimer::singleShot(0, p, [p = QPointer<druk::PodgladWydruku>(p)] {
                if (p)
                    p->close();
            });
        }
    }

    QTimer m_straz;
    QElapsedTimer m_zegar;
    bool m_zatwierdzanie = false;
    QPointer<TfrmZatwWizJB> m_kreator;
    int m_stronaKreatora = -1;
    QPointer<TFrmBledyJB> m_bledy;
    QPointer<QMessageBox> m_pytanie;
    qint64 m_odKlikniecia = 0, m_przedAdresatem = -1, m_doAdresata = -1, m_doPodgladu = -1;
    int m_stron = 0;
    QStringList m_przebieg;   // the windows met, with their texts
};

// A form's print button clicked: the milliseconds from the click to the
// preview shown with its page drawn, less the time the addressee's window
// stood open (-1: no addressee asked or no preview); the addressee is the
// first one, the preview is closed again and `stron` gets its page count.
inline qint64 czasDrukujDoPodgladu(QAbstractButton &drukuj, int *stron = nullptr)
{
    PomiarPodgladu pomiar;
    pomiar.odTeraz();
    drukuj.click();
    return pomiar.czekaj(stron);
}

// "Zatwierdź" clicked on a report form: the messages of `komunikaty`
// (fragments: the end of the approval...) answered "OK", the verification's
// verdict taken note of or its findings read and closed, the wizard gone
// through, the printout asked for; the milliseconds from the click on "Tak"
// to the preview drawn, as above.
inline qint64 czasZatwierdzDoPodgladu(QWidget &forma, klawiatura::Odpowiedzi &odpowiedzi, const QStringList &komunikaty,
                                      int *stron = nullptr)
{
    for (const QString &k : komunikaty)
        odpowiedzi.dodaj(k, QStringLiteral("OK"));
    PomiarPodgladu pomiar;
    pomiar.przezZatwierdzenie();
    if (!klawiatura::kliknij(&forma, QStringLiteral("Zatwierdź")))
        return -1;
    return pomiar.czekaj(stron, 30000);
}
