#pragma once
// One open report: the report session as an object. It holds the five parts
// the forms work on while the report is open:
//
//  - the family's report module (acquired through the family's part in
//    UslugiSesjiSprawozdan, counted, and made the current report module);
//  - the print module, its own (made through the print service; none
//    without it);
//  - the verification module, its own, its data sources bound to the
//    module's tables;
//  - the input state (TdtmInpJB: the amounts' checks, the error list, the
//    new-report flag), the session's own;
//  - the context it was opened on (period, unit, databases, rights).
//
// The opener (OtwarcieFormularza::Otworz) makes one, opens it with
// uRTUtilsJB::Przygotuj, gives it to the family's factory and ends it after
// the form went; the routines PrzygotujSprawozdanie/ZamknijSprawozdanie
// hold one of their own. Ending gives back exactly the parts it took, on
// every path (a part not reached is not released). Open sessions stand one
// on another; the newest is the current one (Biezaca), which the routines'
// entry points (dtmInpJB(), DataModule1JB(), DtmDrukJB() and the current
// report module) follow. A session's verification and print modules are
// its own, so a session opened on another rebinds nothing of the lower one.
//
// The input forms of the session register with it (Zarejestruj): the error
// list of its report asks it for the open form of a type to jump to
// (SesjaListyBledow). A form is unregistered when it is destroyed. The
// approval wizard shown on its report is known to it the same way.
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/weryfikacja/SesjaListyBledow.h"

#include <QMetaObject>

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TdtmSprawJB;
class TdtmDrukJB;
class TDataModule1JB;
class TdtmInpJB;

class QObject;

class SesjaSprawozdania final : public SesjaListyBledow {
public:
    explicit SesjaSprawozdania(const QString &typ, const KontekstSesji &kontekst = KontekstSesjiProgramu());
    ~SesjaSprawozdania();
    SesjaSprawozdania(const SesjaSprawozdania &) = delete;
    SesjaSprawozdania &operator=(const SesjaSprawozdania &) = delete;

    const QString &Typ() const { return m_typ; }
    const KontekstSesji &Kontekst() const { return m_kontekst; }

    // The parts (nullptr: not made, or gone).
    TdtmSprawJB *Modul() const;
    TdtmDrukJB *ModulDruku() const;
    TDataModule1JB *Weryfikacja() const;
    TdtmInpJB *Wprowadzanie() const { return m_wprowadzanie.get(); }

    // The opening steps, each taking its part; false: refused, its own
    // message shown (the part is not taken).
    bool UtworzWprowadzanie();
    bool PobierzModul();
    bool UtworzModulDruku(bool bufor, int bufId);
    bool PodlaczWeryfikacje();

    // Gives the parts back (the verification and print modules, the family's
    // module, the input state, in that order); a step that fails does not stop
    // the others. Once; the destructor ends a session not ended.
    void Zakoncz();
    bool Zakonczona() const { return m_zakonczona; }

    // The open form `forma` of the type, with its part in the error list's
    // jump; until it is destroyed or unregistered, or the session ends.
    void Zarejestruj(const QString &typ, QObject &forma, FormularzSkoku skok);
    void Wyrejestruj(const QObject &forma);
    // The newest registered form of the type.
    FormularzSkoku FormularzBledow(const QString &typ) const override;

    // The approval wizard shown on the session's report (ZatwWizJB::Uruchom
    // sets it while it shows it, nullptr clears it); held weakly, so a
    // wizard destroyed is no longer open.
    void UstawZatwierdzanie(QObject *kreator) { m_zatwierdzanie = kreator; }
    bool ZatwierdzanieOtwarte() const { return !m_zatwierdzanie.isNull(); }

    // The current session: the newest not ended (nullptr: none).
    static SesjaSprawozdania *Biezaca();

private:
    QString m_typ;
    KontekstSesji m_kontekst;
    QPointer<TdtmSprawJB> m_modul;
    bool m_modulPobrany = false;   // counted with the family: released at the end
    ModulDrukuSesji m_druk;
    // The session's verification module; while the session is the current
    // one, bladDMJB's entry points create and free it here.
    QPointer<TDataModule1JB> m_weryfikacja;
    bool m_weryfikacjaPodlaczona = false;
    std::unique_ptr<TdtmInpJB> m_wprowadzanie;
    bool m_zakonczona = false;
    struct Zarejestrowany {
        QString typ;
        const QObject *forma;
        FormularzSkoku skok;
        QMetaObject::Connection zniszczenie;
    };
    std::vector<Zarejestrowany> m_formularze;
    QPointer<QObject> m_zatwierdzanie;
};
