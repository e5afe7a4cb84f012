/*
 * Acts as a spreadsheet driven by text: a conversation sends macro commands, writes values and
 * asks for cells. Wykonaj parses the text with czytajPolecenia and runs the commands through the
 * table in polecenia(), while Wstaw and Podaj work on the sheet a topic names. They share the open
 * workbooks, owned by m_otwarte, the raw pointer m_aktywny to one of them, the clipboard m_schowek
 * and the reason of the last refusal in m_blad. Commands act on what earlier ones opened,
 * activated or selected, so their order matters, and after QUIT further calls are refused.
 */
#include "platform/excel/AplikacjaArkusza.h"

#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/excel/UslugiExcel.h"
#include "platform/excel/Wpis.h"

#include <QDir>
#include <QFileInfo>

namespace excel {

namespace {

QString nazwaPliku(const QString &sciezka) { return QFileInfo(sciezka.trimmed()).fileName(); }

// An argument left out and one past the end of the list both read as empty text; where the
// difference from a given empty text matters, ask jest first.
QString tekstArg(const QList<std::optional<QString>> &a, int i)
{
    return i < a.size() && a[i] ? *a[i] : QString();
}

// False for an argument skipped between commas, true for a quoted empty one: in [COPY(,"W1K1")]
// argument 0 is missing and argument 1 is given.
bool jest(const QList<std::optional<QString>> &a, int i) { return i < a.size() && a[i].has_value(); }

// A logical argument: TRUE/PRAWDA or a non-zero number.
bool logiczny(const QList<std::optional<QString>> &a, int i, bool domyslnie)
{
    if (!jest(a, i) || a[i]->trimmed().isEmpty())
        return domyslnie;
    const QString t = a[i]->trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QStringLiteral("PRAWDA"))
        return true;
    if (t == QLatin1String("FALSE") || t == QStringLiteral("FAŁSZ"))
        return false;
    // Text that is neither a logical word nor a number falls back to the default instead of
    // failing the command.
    const auto v = czytajLiczbe(t);
    return v ? *v != 0 : domyslnie;
}

std::optional<double> liczbowy(const QList<std::optional<QString>> &a, int i)
{
    if (!jest(a, i))
        return std::nullopt;
    return czytajLiczbe(*a[i]);
}

} // namespace

// Reads a row of commands such as [OPEN("a.xlsx")][SELECT("W1K1")] with one index i that moves
// forward only. Any syntax error gives nullopt for the whole text, also when earlier commands were
// well formed. In [X(1,,"a""b")] the arguments are 1, a missing one and a"b.
std::optional<QList<PolecenieMakra>> czytajPolecenia(const QString &t)
{
    QList<PolecenieMakra> lista;
    qsizetype i = 0;
    auto odstepy = [&] {
        while (i < t.size() && t[i].isSpace())
            ++i;
    };
    odstepy();
    if (i >= t.size())
        return std::nullopt;
    while (i < t.size()) {
        if (t[i] != QLatin1Char('['))
            return std::nullopt;
        ++i;
        PolecenieMakra p;
        while (i < t.size() && t[i] != QLatin1Char('(') && t[i] != QLatin1Char(']'))
            p.nazwa += t[i++];
        // Upper case here is what makes command names case-insensitive: the keys of polecenia()
        // are compared exactly.
        p.nazwa = p.nazwa.trimmed().toUpper();
        if (p.nazwa.isEmpty())
            return std::nullopt;
        if (i < t.size() && t[i] == QLatin1Char('(')) {
            ++i;
            odstepy();
            // "()" has to be caught before the argument loop, which would otherwise read the
            // emptiness between the parentheses as one missing argument.
            if (i < t.size() && t[i] == QLatin1Char(')')) {
                ++i;
            } else {
                for (;;) {
                    odstepy();
                    if (i < t.size() && t[i] == QLatin1Char('"')) {
                        QString v;
                        ++i;
                        for (;;) {
                            if (i >= t.size())
                                return std::nullopt;
                            if (t[i] == QLatin1Char('"')) {
                                // A doubled quote stands for one quote inside the text; a single
                                // one ends it. After the end only a comma or a closing parenthesis
                                // may follow, so "ab"c is refused.
                                if (i + 1 < t.size() && t[i + 1] == QLatin1Char('"')) {
                                    v += QLatin1Char('"');
                                    i += 2;
                                    continue;
                                }
                                ++i;
                                break;
                            }
                            v += t[i++];
                        }
                        p.argumenty.append(v);
                        odstepy();
                    } else {
                        QString v;
                        // Depth of parentheses inside an unquoted argument: in X(SUM(1,2),3) the
                        // comma after 1 is at depth 1 and stays in the first argument, SUM(1,2).
                        // The depth cannot go below 0, because a closing parenthesis at depth 0
                        // ends the loop.
                        int nawiasy = 0;
                        while (i < t.size() && !(nawiasy == 0 && (t[i] == QLatin1Char(',') || t[i] == QLatin1Char(')')))) {
                            if (t[i] == QLatin1Char('('))
                                ++nawiasy;
                            else if (t[i] == QLatin1Char(')'))
                                --nawiasy;
                            v += t[i++];
                        }
                        v = v.trimmed();
                        // An unquoted empty argument is stored as missing, so commands can fall
                        // back to a default or to the selection, and the following arguments keep
                        // their positions.
                        p.argumenty.append(v.isEmpty() ? std::nullopt : std::optional<QString>(v));
                    }
                    if (i >= t.size())
                        return std::nullopt;
                    if (t[i] == QLatin1Char(',')) {
                        ++i;
                        continue;
                    }
                    if (t[i] == QLatin1Char(')')) {
                        ++i;
                        break;
                    }
                    return std::nullopt;
                }
            }
            odstepy();
        }
        if (i >= t.size() || t[i] != QLatin1Char(']'))
            return std::nullopt;
        ++i;
        odstepy();
        lista.append(p);
    }
    return lista;
}

AplikacjaArkusza::AplikacjaArkusza() = default;
AplikacjaArkusza::~AplikacjaArkusza() = default;

// The table from command name to handler, built at the first call and shared by all objects; a
// handler gets the object as its first parameter. Keys must be in upper case. A new command that
// does not change cells also belongs in the list tylkoOdczyt in wykonajJedno, or it marks the
// active workbook as changed.
const QHash<QString, AplikacjaArkusza::Obsluga> &AplikacjaArkusza::polecenia()
{
    static const QHash<QString, Obsluga> mapa = {
        {QStringLiteral("ERROR"), &AplikacjaArkusza::cmdError},
        {QStringLiteral("OPEN"), &AplikacjaArkusza::cmdOpen},
        {QStringLiteral("NEW"), &AplikacjaArkusza::cmdNew},
        {QStringLiteral("SAVE"), &AplikacjaArkusza::cmdSave},
        {QStringLiteral("SAVE.AS"), &AplikacjaArkusza::cmdSaveAs},
        {QStringLiteral("CLOSE"), &AplikacjaArkusza::cmdClose},
        {QStringLiteral("QUIT"), &AplikacjaArkusza::cmdQuit},
        {QStringLiteral("APP.ACTIVATE"), [](AplikacjaArkusza *a, const Argumenty &) { return a->pokaz(); }},
        {QStringLiteral("APP.MAXIMIZE"), [](AplikacjaArkusza *a, const Argumenty &) { return a->pokaz(); }},
        {QStringLiteral("SELECT"), &AplikacjaArkusza::cmdSelect},
        {QStringLiteral("FORMULA.GOTO"), &AplikacjaArkusza::cmdGoto},
        {QStringLiteral("SELECT.LAST.CELL"), &AplikacjaArkusza::cmdLastCell},
        {QStringLiteral("SELECT.SPECIAL"), &AplikacjaArkusza::cmdSelectSpecial},
        {QStringLiteral("CLEAR"), &AplikacjaArkusza::cmdClear},
        {QStringLiteral("COPY"), &AplikacjaArkusza::cmdCopy},
        {QStringLiteral("PASTE"), &AplikacjaArkusza::cmdPaste},
        {QStringLiteral("FORMULA"), &AplikacjaArkusza::cmdFormula},
        {QStringLiteral("COLUMN.WIDTH"), &AplikacjaArkusza::cmdColumnWidth},
        {QStringLiteral("ROW.HEIGHT"), &AplikacjaArkusza::cmdRowHeight},
        {QStringLiteral("WORKBOOK.SELECT"), &AplikacjaArkusza::cmdWorkbookSelect},
        {QStringLiteral("WORKBOOK.ACTIVATE"), &AplikacjaArkusza::cmdWorkbookActivate},
        {QStringLiteral("WORKBOOK.COPY"), &AplikacjaArkusza::cmdWorkbookCopy},
        {QStringLiteral("WORKBOOK.DELETE"), &AplikacjaArkusza::cmdWorkbookDelete},
        {QStringLiteral("WORKBOOK.NAME"), &AplikacjaArkusza::cmdWorkbookName},
    };
    return mapa;
}

// Returns false so that a command can refuse and give its reason in one return statement.
bool AplikacjaArkusza::odmowa(const QString &powod)
{
    m_blad = powod;
    return false;
}

Arkusz *AplikacjaArkusza::aktywnyArkusz() const
{
    if (!m_aktywny)
        return nullptr;
    Skoroszyt &s = *m_aktywny->skoroszyt;
    // The clamp brings a stored index back into range, but it needs a workbook with at least one
    // sheet; with none there would be no valid index at all.
    return s.arkusze[size_t(std::clamp(s.aktywny, 0, int(s.arkusze.size()) - 1))].get();
}

// Finds an open workbook by name, ignoring case, or returns null. The pointer belongs to m_otwarte
// and is valid until that workbook is closed. Full names are tried on all workbooks before names
// without extension, so with "Raport" and "Raport.xlsx" both open, "Raport" finds the first of
// them whatever their order.
AplikacjaArkusza::OtwartySkoroszyt *AplikacjaArkusza::skoroszytONazwie(const QString &nazwa) const
{
    const QString n = nazwa.trimmed();
    for (const auto &o : m_otwarte)
        if (o->nazwa.compare(n, Qt::CaseInsensitive) == 0
            || (!o->plik.isEmpty() && QFileInfo(o->plik).fileName().compare(n, Qt::CaseInsensitive) == 0))
            return o.get();
    for (const auto &o : m_otwarte)   // the name without its extension, as the spreadsheet accepts it
        if (QFileInfo(o->nazwa).completeBaseName().compare(n, Qt::CaseInsensitive) == 0)
            return o.get();
    return nullptr;
}

// Finds the sheet a topic means, and through otwarty its workbook. An empty topic follows the
// active sheet. "[book]sheet" looks in that workbook alone, with no fallback. A bare name is tried
// as a sheet of the active workbook, then of the open workbooks in their order, and last as a
// workbook name. Without a sheet both results are null.
Arkusz *AplikacjaArkusza::arkuszTematu(const QString &temat, OtwartySkoroszyt **otwarty) const
{
    OtwartySkoroszyt *o = nullptr;
    Arkusz *a = nullptr;
    const QString t = temat.trimmed();
    if (t.isEmpty()) {
        a = aktywnyArkusz();
        o = m_aktywny;
    } else if (t.startsWith(QLatin1Char('[')) && t.indexOf(QLatin1Char(']')) > 0) {
        const qsizetype k = t.indexOf(QLatin1Char(']'));
        o = skoroszytONazwie(t.mid(1, k - 1));
        a = o ? o->skoroszyt->arkusz(t.mid(k + 1)) : nullptr;
    } else {
        // a sheet of the active workbook, of any workbook, or a workbook's active sheet
        if (m_aktywny && (a = m_aktywny->skoroszyt->arkusz(t)))
            o = m_aktywny;
        for (size_t i = 0; !a && i < m_otwarte.size(); ++i)
            if ((a = m_otwarte[i]->skoroszyt->arkusz(t)))
                o = m_otwarte[i].get();
        if (!a && (o = skoroszytONazwie(t))) {
            Skoroszyt &s = *o->skoroszyt;
            a = s.arkusze[size_t(std::clamp(s.aktywny, 0, int(s.arkusze.size()) - 1))].get();
        }
    }
    if (otwarty)
        *otwarty = a ? o : nullptr;
    return a;
}

// Turns an address on a known sheet into a target. R1C1 is tried first, so a defined name that
// reads like an address, such as "K3", means the column. A defined name brings its own sheet, so
// the target need not lie on the sheet passed in.
std::optional<AplikacjaArkusza::Cel> AplikacjaArkusza::rozwiazNaArkuszu(OtwartySkoroszyt *o, Arkusz *a,
                                                                         const QString &adres) const
{
    if (!o || !a)
        return std::nullopt;
    if (const auto obszar = czytajRC(adres))
        return Cel{o, a, *obszar};
    if (const auto nazwa = o->skoroszyt->obszarNazwy(adres.trimmed(), a))
        return Cel{o, nazwa->first, nazwa->second};
    return std::nullopt;
}

// The reference the argument gives, or the selection of the active sheet when it is left out.
std::optional<AplikacjaArkusza::Cel> AplikacjaArkusza::celLubZaznaczenie(const Argumenty &a, int i) const
{
    // Blank text counts as left out, but a reference that is given and cannot be resolved fails;
    // it does not fall back to the selection.
    if (jest(a, i) && !a[i]->trimmed().isEmpty())
        return rozwiaz(*a[i]);
    if (Arkusz *ark = aktywnyArkusz())
        return Cel{m_aktywny, ark, ark->zaznaczenie};
    return std::nullopt;
}

std::optional<AplikacjaArkusza::Cel> AplikacjaArkusza::rozwiaz(const QString &odwolanie) const
{
    // Missing parts are filled from the current state: without a workbook the active one is taken,
    // without a sheet that workbook's active sheet. "[Zeszyt1]Arkusz2!W1K1" names all three, while
    // "W1K1" depends fully on what is active.
    const Odwolanie r = rozbijOdwolanie(odwolanie);
    OtwartySkoroszyt *o = r.skoroszyt.isEmpty() ? m_aktywny : skoroszytONazwie(r.skoroszyt);
    if (!o)
        return std::nullopt;
    Skoroszyt &s = *o->skoroszyt;
    Arkusz *a = r.arkusz.isEmpty() ? s.arkusze[size_t(std::clamp(s.aktywny, 0, int(s.arkusze.size()) - 1))].get()
                                   : s.arkusz(r.arkusz);
    return rozwiazNaArkuszu(o, a, r.adres);
}

bool AplikacjaArkusza::MaTemat(const QString &temat) const
{
    if (m_zakonczony)
        return false;
    // an empty topic stands for any: the conversation then follows the active sheet
    return temat.trimmed().isEmpty() || temat.trimmed().compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
        || arkuszTematu(temat) != nullptr;
}

// Runs the commands in order and stops at the first refusal; what the earlier ones did stays done.
// The text is parsed to its end before anything runs, so a syntax error in the last command keeps
// the first from running too.
bool AplikacjaArkusza::Wykonaj(const QString &temat, const QString &tekst)
{
    Q_UNUSED(temat);   // commands act on the spreadsheet whatever the topic
    m_blad.clear();
    if (m_zakonczony)
        return odmowa(QStringLiteral("Arkusz kalkulacyjny został zamknięty."));
    const auto lista = czytajPolecenia(tekst);
    if (!lista)
        return odmowa(QStringLiteral("Nieprawidłowe polecenie: %1").arg(tekst));
    for (const PolecenieMakra &p : *lista)
        if (!wykonajJedno(p.nazwa, p.argumenty))
            return false;
    return true;
}

bool AplikacjaArkusza::wykonajJedno(const QString &nazwa, const Argumenty &a)
{
    const auto it = polecenia().constFind(nazwa);
    if (it == polecenia().cend())
        return odmowa(QStringLiteral("Nieznane polecenie %1.").arg(nazwa));
    // Commands that must not mark the active workbook as changed. SAVE and SAVE.AS clear the mark
    // themselves; off this list they would set it again at once, and pokaz would then refuse the
    // workbook just saved. NEW sets the mark on its own.
    static const QStringList tylkoOdczyt = {
        QStringLiteral("ERROR"), QStringLiteral("OPEN"), QStringLiteral("NEW"), QStringLiteral("SAVE"),
        QStringLiteral("SAVE.AS"), QStringLiteral("CLOSE"), QStringLiteral("QUIT"), QStringLiteral("APP.ACTIVATE"),
        QStringLiteral("APP.MAXIMIZE"), QStringLiteral("SELECT"), QStringLiteral("FORMULA.GOTO"),
        QStringLiteral("SELECT.LAST.CELL"), QStringLiteral("SELECT.SPECIAL"), QStringLiteral("WORKBOOK.SELECT"),
        QStringLiteral("WORKBOOK.ACTIVATE")};
    const bool wynik = (*it)(this, a);
    // COPY without a destination only fills the clipboard, hence the test of argument 1. A refused
    // command sets no mark here.
    if (wynik && m_aktywny && !tylkoOdczyt.contains(nazwa) && !(nazwa == QLatin1String("COPY") && !jest(a, 1)))
        m_aktywny->zmieniony = true;   // pasting marks its target workbook itself
    return wynik;
}

bool AplikacjaArkusza::Wstaw(const QString &temat, const QString &element, const QString &dane)
{
    m_blad.clear();
    OtwartySkoroszyt *o = nullptr;
    // After QUIT the sheet is null, and rozwiazNaArkuszu then yields no target, so the write is
    // refused below.
    Arkusz *a = m_zakonczony ? nullptr : arkuszTematu(temat, &o);
    const auto cel = rozwiazNaArkuszu(o, a, element);
    if (!cel)
        return odmowa(QStringLiteral("Nie ma komórki %1 w arkuszu %2.").arg(element, temat));
    // rows end with CR LF (or LF), cells with TAB; a range takes the values
    // from its top-left cell on
    QStringList wiersze = QString(dane).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    // The line end after the last row would otherwise count as one more row with an empty cell.
    // Data that is empty altogether keeps its single row, so it writes an empty text into the
    // first cell.
    if (wiersze.size() > 1 && wiersze.last().isEmpty())
        wiersze.removeLast();
    // A single cell is only a starting point, from which the data spreads freely: "1", TAB, "2"
    // sent to W1K1 also fills W1K2. A larger range cuts off what does not fit, and its cells
    // beyond the data are left as they were.
    const bool jednaKomorka = cel->obszar.w1 == cel->obszar.w2 && cel->obszar.k1 == cel->obszar.k2;
    for (int w = 0; w < wiersze.size(); ++w) {
        const QStringList komorki = wiersze[w].split(QLatin1Char('\t'));
        for (int k = 0; k < komorki.size(); ++k) {
            const int nw = cel->obszar.w1 + w;
            const int nk = cel->obszar.k1 + k;
            if (!jednaKomorka && !cel->obszar.zawiera(nw, nk))
                continue;
            if (nw <= MaksWierszy && nk <= MaksKolumn)
                cel->otwarty->skoroszyt->wpisz(*cel->arkusz, nw, nk, komorki[k]);
        }
    }
    cel->otwarty->zmieniony = true;
    return true;
}

// Answers a request with text, or with nullopt and the reason in m_blad. The topic System is
// handled before any sheet is looked up, so its items can be asked for with no workbook open,
// except SELECTION, which needs an active sheet.
std::optional<QString> AplikacjaArkusza::Podaj(const QString &temat, const QString &element)
{
    m_blad.clear();
    if (m_zakonczony) {
        odmowa(QStringLiteral("Arkusz kalkulacyjny został zamknięty."));
        return std::nullopt;
    }
    if (temat.trimmed().compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
        const QString e = element.trimmed().toUpper();
        if (e == QLatin1String("SELECTION")) {
            Arkusz *a = aktywnyArkusz();
            if (!a) {
                odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
                return std::nullopt;
            }
            // Written with workbook and sheet, for example "[Zeszyt1]Arkusz1!W1K1", a form that
            // rozwiaz can read back even after another workbook has become active.
            return przedWykrzyknikiem(a->nazwa, m_aktywny->nazwa) + QLatin1Char('!') + adresRC(a->zaznaczenie);
        }
        if (e == QLatin1String("TOPICS")) {
            QStringList t;
            // Each sheet is listed as "[book]sheet", the form arkuszTematu takes as a topic; it is
            // left unquoted because that method looks for the bracket at the very start.
            for (const auto &o : m_otwarte)
                for (const auto &a : o->skoroszyt->arkusze)
                    t << QLatin1Char('[') + o->nazwa + QLatin1Char(']') + a->nazwa;
            t << QStringLiteral("System");
            return t.join(QLatin1Char('\t'));
        }
        if (e == QLatin1String("STATUS"))
            return QStringLiteral("Ready");
        if (e == QLatin1String("SYSITEMS"))
            return QStringLiteral("SysItems\tTopics\tStatus\tSelection");
        odmowa(QStringLiteral("Nieznany element %1 tematu System.").arg(element));
        return std::nullopt;
    }
    OtwartySkoroszyt *o = nullptr;
    Arkusz *a = arkuszTematu(temat, &o);
    const auto cel = rozwiazNaArkuszu(o, a, element);
    if (!cel) {
        odmowa(QStringLiteral("Nie ma komórki %1 w arkuszu %2.").arg(element, temat));
        return std::nullopt;
    }
    return cel->otwarty->skoroszyt->tekstObszaru(*cel->arkusz, cel->obszar);
}

// Removes a workbook without saving it and destroys it, so the caller must not use o afterwards.
// If it was the active one, the last in m_otwarte takes its place: the one added latest, not the
// one active before.
void AplikacjaArkusza::zamknij(OtwartySkoroszyt *o)
{
    // Must come before the removal, because it reads o. A clipboard filled from this workbook is
    // dropped with it.
    if (m_schowek && m_schowek->zrodlo == o->skoroszyt.get())
        m_schowek.reset();
    for (auto it = m_otwarte.begin(); it != m_otwarte.end(); ++it)
        if (it->get() == o) {
            m_otwarte.erase(it);
            break;
        }
    if (m_aktywny == o)
        m_aktywny = m_otwarte.empty() ? nullptr : m_otwarte.back().get();
}

// Writes the workbook to a file and takes over that file's path and name. An open workbook with
// the same name or path gives way first: if it has unsaved changes the save is refused, otherwise
// it is closed.
bool AplikacjaArkusza::zapiszJako(OtwartySkoroszyt *o, const QString &plikPodany)
{
    const QString plik = QFileInfo(plikPodany.trimmed()).absoluteFilePath();
    const QString nazwa = QFileInfo(plik).fileName();
    // another open workbook of that name: the spreadsheet holds one workbook of a name
    for (const auto &inny : m_otwarte) {
        if (inny.get() == o || (inny->nazwa.compare(nazwa, Qt::CaseInsensitive) != 0 && inny->plik != plik))
            continue;
        if (inny->zmieniony)
            return odmowa(QStringLiteral("Skoroszyt o nazwie \"%1\" jest otwarty i ma niezapisane zmiany.").arg(nazwa));
        // Closing erases an element of the vector this loop walks through, so the loop has to end
        // right after it.
        zamknij(inny.get());
        break;
    }
    try {
        o->skoroszyt->zapisz(plik);
    } catch (const Exception &e) {
        return odmowa(e.message());
    }
    // Reached only after a successful write, so a failed one leaves the path, name and change mark
    // as they were. Clearing pokazany makes the next pokaz open the newly written file.
    o->plik = plik;
    o->nazwa = nazwa;
    o->zmieniony = false;
    o->pokazany = false;
    return true;
}

// Shows the active workbook by handing its file to an outside program. It therefore needs a file
// that matches the workbook: one never saved, or changed since, is refused. The flag pokazany
// keeps repeated APP.ACTIVATE and APP.MAXIMIZE from opening the same saved state twice.
bool AplikacjaArkusza::pokaz()
{
    OtwartySkoroszyt *o = m_aktywny;
    if (!o)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    if (o->plik.isEmpty() || o->zmieniony)
        return odmowa(QStringLiteral("Skoroszyt \"%1\" nie został zapisany.").arg(o->nazwa));
    if (o->pokazany)
        return true;
    const auto &pokazSkoroszyt = uslugi().daj<UslugiExcel>().PokazSkoroszyt;
    if (!pokazSkoroszyt)
        return odmowa(QStringLiteral("Brak programu do wyświetlenia skoroszytu \"%1\".").arg(QDir::toNativeSeparators(o->plik)));
    if (!pokazSkoroszyt(o->plik))
        return odmowa(QStringLiteral("Nie udało się otworzyć skoroszytu \"%1\" w programie arkusza kalkulacyjnego.")
                          .arg(QDir::toNativeSeparators(o->plik)));
    o->pokazany = true;
    return true;
}

// ---- the commands -------------------------------------------------------------

bool AplikacjaArkusza::cmdError(const Argumenty &a)
{
    m_bledyWlaczone = logiczny(a, 0, true);
    return true;
}

bool AplikacjaArkusza::cmdOpen(const Argumenty &a)
{
    const QString plik = tekstArg(a, 0).trimmed();
    if (plik.isEmpty())
        return odmowa(QStringLiteral("Nie podano pliku do otwarcia."));
    // Only the file name is compared, not the folder: with one "Raport.xlsx" open, a "Raport.xlsx"
    // from another folder is refused. Workbooks are addressed by name, so two alike could not be
    // told apart.
    if (skoroszytONazwie(nazwaPliku(plik)))
        return odmowa(QStringLiteral("Skoroszyt o nazwie \"%1\" jest już otwarty.").arg(nazwaPliku(plik)));
    auto o = std::make_unique<OtwartySkoroszyt>();
    try {
        o->skoroszyt = Skoroszyt::wczytaj(plik);
    } catch (const Exception &e) {
        return odmowa(e.message());
    }
    o->plik = QFileInfo(plik).absoluteFilePath();
    o->nazwa = nazwaPliku(plik);
    // Taken before the move, which leaves o empty. The workbook itself stays where it is on the
    // heap, so the pointer remains good even when the vector grows.
    m_aktywny = o.get();
    m_otwarte.push_back(std::move(o));
    return true;
}

// Makes a workbook that has no file yet: blank when the argument is missing or a number, otherwise
// loaded from the file given, which serves as a template. Since plik stays empty, SAVE refuses
// until SAVE.AS has given it a file.
bool AplikacjaArkusza::cmdNew(const Argumenty &a)
{
    const QString plik = tekstArg(a, 0).trimmed();
    auto o = std::make_unique<OtwartySkoroszyt>();
    QString baza = QStringLiteral("Zeszyt");
    if (plik.isEmpty() || czytajLiczbe(plik)) {
        o->skoroszyt = std::make_unique<Skoroszyt>();   // a blank workbook
    } else {
        try {
            o->skoroszyt = Skoroszyt::wczytaj(plik);
        } catch (const Exception &e) {
            return odmowa(e.message());
        }
        baza = QFileInfo(plik).completeBaseName();
    }
    // named like the template followed by the next number
    int &numer = m_numeryNowych[baza.toUpper()];
    // The counter for a base name starts at 0 and only goes up, so the first workbook is "Zeszyt1"
    // and its number is not used again after closing. Numbers whose name is taken by an open
    // workbook are skipped; a template "Oferta.xltx" gives "Oferta1".
    do
        ++numer;
    while (skoroszytONazwie(baza + QString::number(numer)));
    o->nazwa = baza + QString::number(numer);
    o->zmieniony = true;
    m_aktywny = o.get();
    m_otwarte.push_back(std::move(o));
    return true;
}

bool AplikacjaArkusza::cmdSave(const Argumenty &)
{
    if (!m_aktywny)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    if (m_aktywny->plik.isEmpty())
        return odmowa(QStringLiteral("Skoroszyt \"%1\" nie ma jeszcze pliku.").arg(m_aktywny->nazwa));
    return zapiszJako(m_aktywny, m_aktywny->plik);
}

bool AplikacjaArkusza::cmdSaveAs(const Argumenty &a)
{
    if (!m_aktywny)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    const QString plik = tekstArg(a, 0).trimmed();
    if (plik.isEmpty())
        return odmowa(QStringLiteral("Nie podano nazwy pliku skoroszytu."));
    return zapiszJako(m_aktywny, plik);
}

// Closes the active workbook. With a true first argument it is saved first, and stays open if that
// fails; without it, unsaved changes are dropped without a question.
bool AplikacjaArkusza::cmdClose(const Argumenty &a)
{
    if (!m_aktywny)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    if (logiczny(a, 0, false)) {
        if (m_aktywny->plik.isEmpty())
            return odmowa(QStringLiteral("Skoroszyt \"%1\" nie ma jeszcze pliku.").arg(m_aktywny->nazwa));
        if (!zapiszJako(m_aktywny, m_aktywny->plik))
            return false;
    }
    zamknij(m_aktywny);
    return true;
}

// Drops the open workbooks without saving them. Clearing m_aktywny with the list matters because
// it points into it, and m_zakonczony is what makes later calls refuse.
bool AplikacjaArkusza::cmdQuit(const Argumenty &)
{
    m_schowek.reset();
    m_otwarte.clear();
    m_aktywny = nullptr;
    m_zakonczony = true;
    return true;
}

bool AplikacjaArkusza::cmdSelect(const Argumenty &a)
{
    const auto cel = jest(a, 0) ? rozwiaz(*a[0]) : std::nullopt;
    if (!cel)
        return odmowa(QStringLiteral("Nie ma obszaru %1.").arg(tekstArg(a, 0)));
    // SELECT does not switch sheets: a range elsewhere is refused here, while FORMULA.GOTO goes
    // there.
    if (cel->otwarty != m_aktywny || cel->arkusz != aktywnyArkusz())
        return odmowa(QStringLiteral("Obszar %1 nie leży w aktywnym arkuszu.").arg(tekstArg(a, 0)));
    cel->arkusz->zaznaczenie = cel->obszar;
    return true;
}

bool AplikacjaArkusza::cmdGoto(const Argumenty &a)
{
    const auto cel = jest(a, 0) ? rozwiaz(*a[0]) : std::nullopt;
    if (!cel)
        return odmowa(QStringLiteral("Nie ma obszaru %1.").arg(tekstArg(a, 0)));
    // The workbook is switched first, since the next line stores the sheet's index in the workbook
    // that is then active. The selection is kept per sheet, so the sheet left behind keeps its
    // own.
    m_aktywny = cel->otwarty;
    m_aktywny->skoroszyt->aktywny = m_aktywny->skoroszyt->indeksArkusza(cel->arkusz);
    cel->arkusz->zaznaczenie = cel->obszar;
    return true;
}

bool AplikacjaArkusza::cmdLastCell(const Argumenty &)
{
    Arkusz *a = aktywnyArkusz();
    if (!a)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    const Obszar u = a->uzywany();
    // The bottom right corner of the used range, which need not hold a value itself: with entries
    // in W5K1 and W1K3 alone, that corner is W5K3.
    a->zaznaczenie = Obszar::komorka(u.w2, u.k2);
    return true;
}

bool AplikacjaArkusza::cmdSelectSpecial(const Argumenty &a)
{
    // drawing objects (13) and the other kinds: the workbooks here hold no such things
    return odmowa(QStringLiteral("W arkuszu nie ma obiektów rodzaju %1.").arg(tekstArg(a, 0)));
}

bool AplikacjaArkusza::cmdClear(const Argumenty &a)
{
    Arkusz *ark = aktywnyArkusz();
    if (!ark)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    // Left out, the kind is 3; text that is no number becomes 0 and is refused by the range check.
    // Kinds 1 to 3 are cast straight to Czyszczenie, so that check must stay in step with its
    // values.
    const int rodzaj = jest(a, 0) ? int(liczbowy(a, 0).value_or(0)) : 3;
    if (rodzaj == 4)
        return true;   // notes: a workbook here has none
    if (rodzaj < 1 || rodzaj > 3)
        return odmowa(QStringLiteral("Nieprawidłowy rodzaj czyszczenia %1.").arg(tekstArg(a, 0)));
    m_aktywny->skoroszyt->wyczysc(*ark, ark->zaznaczenie, Czyszczenie(rodzaj));
    return true;
}

bool AplikacjaArkusza::cmdCopy(const Argumenty &a)
{
    const std::optional<Cel> zrodlo = celLubZaznaczenie(a, 0);
    if (!zrodlo)
        return odmowa(QStringLiteral("Nie ma obszaru %1.").arg(tekstArg(a, 0)));
    // The clipboard is filled even when a destination follows, so a later PASTE can repeat the
    // copy. It also stays filled when the destination turns out not to exist.
    m_schowek = zrodlo->otwarty->skoroszyt->kopiuj(*zrodlo->arkusz, zrodlo->obszar);
    if (!jest(a, 1))
        return true;
    const auto cel = rozwiaz(*a[1]);
    if (!cel)
        return odmowa(QStringLiteral("Nie ma obszaru %1.").arg(*a[1]));
    cel->otwarty->skoroszyt->wklej(*m_schowek, *cel->arkusz, cel->obszar.w1, cel->obszar.k1);
    cel->otwarty->zmieniony = true;
    return true;
}

bool AplikacjaArkusza::cmdPaste(const Argumenty &a)
{
    if (!m_schowek)
        return odmowa(QStringLiteral("Nic nie zostało skopiowane."));
    const std::optional<Cel> cel = celLubZaznaczenie(a, 0);
    if (!cel)
        return odmowa(QStringLiteral("Nie ma obszaru %1.").arg(tekstArg(a, 0)));
    // Only the top left corner of the target counts, so the clipboard decides how large the pasted
    // block is. The clipboard is kept, and several PASTE commands can follow one COPY.
    cel->otwarty->skoroszyt->wklej(*m_schowek, *cel->arkusz, cel->obszar.w1, cel->obszar.k1);
    cel->otwarty->zmieniony = true;
    return true;
}

bool AplikacjaArkusza::cmdFormula(const Argumenty &a)
{
    const std::optional<Cel> cel = celLubZaznaczenie(a, 1);
    if (!cel)
        return odmowa(QStringLiteral("Nie ma komórki %1.").arg(tekstArg(a, 1)));
    const QString tekst = tekstArg(a, 0);
    // Spaces and letter case are removed only for the comparison, so =Cell( "width" ) is
    // recognised too. The macro text writes it as "=CELL(""width"")", and czytajPolecenia has
    // already undone the doubled quotes.
    QString zwarty = tekst.toUpper();
    zwarty.remove(QLatin1Char(' '));
    if (zwarty == QLatin1String("=CELL(\"WIDTH\")")) {
        // the width of the column of the active cell, as a whole number
        Arkusz *ark = aktywnyArkusz();
        // The result is computed now and stored beside the formula, which is kept without its "=".
        // The width comes from the selected column of the active sheet, not from the target cell's
        // column; a width of 8.43 is stored as 8.
        Komorka &k = cel->arkusz->komorkaDoZapisu(cel->obszar.w1, cel->obszar.k1);
        k.formula = tekst.mid(1);
        k.typ = Komorka::Typ::Liczba;
        k.liczba = ark ? qRound(ark->szerokoscKolumny(ark->zaznaczenie.k1)) : 0;
        return true;
    }
    cel->otwarty->skoroszyt->wpisz(*cel->arkusz, cel->obszar.w1, cel->obszar.k1, tekst);
    return true;
}

bool AplikacjaArkusza::cmdColumnWidth(const Argumenty &a)
{
    const std::optional<Cel> cel = celLubZaznaczenie(a, 1);
    // A whole row spans all columns and is refused as a column reference; the whole sheet is both
    // whole rows and whole columns and is let through.
    if (!cel || (cel->obszar.caleWiersze() && !cel->obszar.caleKolumny()))
        return odmowa(QStringLiteral("Nie ma kolumn %1.").arg(tekstArg(a, 1)));
    Arkusz &ark = *cel->arkusz;
    if (const auto standard = liczbowy(a, 4); standard && *standard > 0)
        ark.standardowaSzerokosc = *standard;
    const bool standardowa = logiczny(a, 2, false);
    const int rodzaj = int(liczbowy(a, 3).value_or(0));
    const auto szerokosc = liczbowy(a, 0);
    for (int k = cel->obszar.k1; k <= cel->obszar.k2; ++k) {
        // Works on a copy and asks count first, because operator[] alone would create an entry for
        // each column looked at. Kinds 1 to 3 win over the width; without them the standard flag
        // or a width of 0 stores 0, and larger widths are capped, so 300 becomes 255.
        WlasciwosciKolumny p = ark.kolumny.count(k) ? ark.kolumny[k] : WlasciwosciKolumny{};
        if (rodzaj == 1)
            p.ukryta = true;
        else if (rodzaj == 2)
            p.ukryta = false;
        else if (rodzaj == 3)
            continue;   // fitting to the contents needs the fonts' measures: the width stays
        else if (standardowa || (szerokosc && *szerokosc == 0))
            p.szerokosc = 0;
        else if (szerokosc && *szerokosc > 0)
            p.szerokosc = std::min(*szerokosc, 255.0);
        // Columns with nothing but default properties have no entry, which keeps the map small
        // after a reset over a wide range.
        if (p == WlasciwosciKolumny{})
            ark.kolumny.erase(k);
        else
            ark.kolumny[k] = p;
    }
    return true;
}

bool AplikacjaArkusza::cmdRowHeight(const Argumenty &a)
{
    const std::optional<Cel> cel = celLubZaznaczenie(a, 1);
    if (!cel)
        return odmowa(QStringLiteral("Nie ma wierszy %1.").arg(tekstArg(a, 1)));
    Arkusz &ark = *cel->arkusz;
    if (const auto standard = liczbowy(a, 4); standard && *standard > 0)
        ark.standardowaWysokosc = *standard;
    const bool standardowa = logiczny(a, 2, false);
    const int rodzaj = int(liczbowy(a, 3).value_or(0));
    const auto wysokosc = liczbowy(a, 0);
    // Shared by both loops below. Unlike for columns, kind 3 resets the height to 0, the value
    // that stands for the standard height; given heights are capped at 409.
    auto zmien = [&](WlasciwosciWiersza &p) {
        if (rodzaj == 1)
            p.ukryty = true;
        else if (rodzaj == 2)
            p.ukryty = false;
        else if (rodzaj == 3 || standardowa || (wysokosc && *wysokosc == 0))
            p.wysokosc = 0;
        else if (wysokosc && *wysokosc > 0)
            p.wysokosc = std::min(*wysokosc, 409.0);
    };
    // Going back to the standard height or unhiding concerns rows that have an entry, as the
    // others are at their defaults already. Walking the stored rows keeps this quick for whole
    // columns with their 1048576 rows.
    const bool tylkoIstniejace = rodzaj == 3 || standardowa || (wysokosc && *wysokosc == 0) || rodzaj == 2;
    if (tylkoIstniejace) {
        // back to the standard: only rows that have their own height change
        for (auto it = ark.wiersze.lower_bound(cel->obszar.w1); it != ark.wiersze.end() && it->first <= cel->obszar.w2;) {
            zmien(it->second);
            // Erasing invalidates the iterator, so the loop continues from the one erase returns;
            // that is why the loop header has no step.
            it = it->second == WlasciwosciWiersza{} ? ark.wiersze.erase(it) : std::next(it);
        }
        return true;
    }
    // From here on each row of the range can get its own entry, hence the bound: 65536 rows still
    // pass, and a whole column does not.
    if (cel->obszar.wiersze() > 65536)
        return odmowa(QStringLiteral("Zbyt wiele wierszy naraz."));
    for (int w = cel->obszar.w1; w <= cel->obszar.w2; ++w) {
        WlasciwosciWiersza p = ark.wiersze.count(w) ? ark.wiersze[w] : WlasciwosciWiersza{};
        zmien(p);
        if (p == WlasciwosciWiersza{})
            ark.wiersze.erase(w);
        else
            ark.wiersze[w] = p;
    }
    return true;
}

bool AplikacjaArkusza::cmdWorkbookSelect(const Argumenty &a)
{
    if (!m_aktywny)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    QString nazwa = tekstArg(a, 0).trimmed();
    // The workbook in "[book]sheet" is cut off and not compared; the sheet is looked for in the
    // active workbook.
    if (nazwa.startsWith(QLatin1Char('[')) && nazwa.indexOf(QLatin1Char(']')) > 0)
        nazwa = nazwa.mid(nazwa.indexOf(QLatin1Char(']')) + 1);
    const int i = m_aktywny->skoroszyt->indeksArkusza(nazwa);
    if (i < 0)
        return odmowa(QStringLiteral("W skoroszycie \"%1\" nie ma arkusza \"%2\".").arg(m_aktywny->nazwa, nazwa));
    m_aktywny->skoroszyt->aktywny = i;
    return true;
}

bool AplikacjaArkusza::cmdWorkbookActivate(const Argumenty &a)
{
    const QString nazwa = tekstArg(a, 0).trimmed();
    // A sheet of the active workbook comes before an open workbook of the same name. Switching
    // workbooks leaves each one's active sheet as it was.
    if (m_aktywny) {
        const int i = m_aktywny->skoroszyt->indeksArkusza(nazwa);
        if (i >= 0) {
            m_aktywny->skoroszyt->aktywny = i;
            return true;
        }
    }
    if (OtwartySkoroszyt *o = skoroszytONazwie(nazwa)) {
        m_aktywny = o;
        return true;
    }
    return odmowa(QStringLiteral("Nie ma arkusza ani skoroszytu \"%1\".").arg(nazwa));
}

bool AplikacjaArkusza::cmdWorkbookCopy(const Argumenty &a)
{
    if (!m_aktywny)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    Skoroszyt &s = *m_aktywny->skoroszyt;
    const QString nazwa = tekstArg(a, 0).trimmed();
    const int i = nazwa.isEmpty() ? s.aktywny : s.indeksArkusza(nazwa);
    if (i < 0)
        return odmowa(QStringLiteral("W skoroszycie \"%1\" nie ma arkusza \"%2\".").arg(m_aktywny->nazwa, nazwa));
    // within its own workbook; another workbook is not offered here
    if (jest(a, 1) && !a[1]->trimmed().isEmpty() && skoroszytONazwie(*a[1]) != m_aktywny)
        return odmowa(QStringLiteral("Arkusz można skopiować tylko w obrębie jego skoroszytu."));
    // Positions in the macro count from 1 and the sheet list from 0, so 2 is passed as 1. A
    // missing position, or one below 1, is passed as -1.
    const int pozycja = int(liczbowy(a, 2).value_or(-1));
    Arkusz *kopia = s.kopiujArkusz(i, pozycja >= 1 ? pozycja - 1 : -1);
    // The index is looked up again from the copy, because the place where it was put is decided
    // inside kopiujArkusz. The copy becomes the active sheet.
    s.aktywny = s.indeksArkusza(kopia);
    return true;
}

bool AplikacjaArkusza::cmdWorkbookDelete(const Argumenty &a)
{
    if (!m_aktywny)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    Skoroszyt &s = *m_aktywny->skoroszyt;
    const QString nazwa = tekstArg(a, 0).trimmed();
    const int i = s.indeksArkusza(nazwa);
    if (i < 0)
        return odmowa(QStringLiteral("W skoroszycie \"%1\" nie ma arkusza \"%2\".").arg(m_aktywny->nazwa, nazwa));
    // Refusing the last sheet upholds what aktywnyArkusz relies on: an open workbook has at least
    // one.
    if (!s.usunArkusz(i))
        return odmowa(QStringLiteral("Nie można usunąć jedynego arkusza skoroszytu."));
    return true;
}

bool AplikacjaArkusza::cmdWorkbookName(const Argumenty &a)
{
    if (!m_aktywny)
        return odmowa(QStringLiteral("Nie ma otwartego skoroszytu."));
    Skoroszyt &s = *m_aktywny->skoroszyt;
    const int i = s.indeksArkusza(tekstArg(a, 0));
    // An unknown sheet and a new name that the workbook does not accept end in the same refusal;
    // the index is tested first so that -1 is not passed on.
    if (i < 0 || !s.zmienNazweArkusza(i, tekstArg(a, 1).trimmed()))
        return odmowa(QStringLiteral("Nie można zmienić nazwy arkusza \"%1\" na \"%2\".").arg(tekstArg(a, 0), tekstArg(a, 1)));
    return true;
}

} // namespace excel
