#pragma once
// The debt reports keyed as a person keys them: the program of OknoProgramu,
// with the forms of the periods before 2008 reached through a year 2007 of
// the same installation (its last quarter, unit 1 in it, the reports of the
// given types not begun), and helpers to work a form laid out as edit cells.
#include "OknoProgramu.h"

#include "reports/framework/formularz/komorki/FormularzKomorek.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

class OknoDlugu : public OknoProgramu {
protected:
    // The plan row of the liabilities by titles, beside the fixture's one of
    // the receivables.
    void planPRBZ()
    {
        sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
            "VALUES (8, 7, 1, '19', '4', 0, 'PRBZ', '', '', '3', '')");
    }

    // The data of OknoFixture with the year 2007 (its last quarter, unit 1 in
    // it, the reports of `typy` of unit 1 there not begun), the main window
    // shown, ADMIN logged in, 2007 and unit 1 chosen.
    void przygotuj2007(const QStringList &typy)
    {
        wstawDane();
        wstawOkresD("07", "4", 0, "B", QDate(2007, 10, 1), QDate(2007, 12, 31));
        wstawJst("07", "4");
        wstawJednostke("07", "4", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
        int id = 950;
        for (const QString &t : typy)
            sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, DAT_SKW, PRZEKAZ, CZAST) "
                "VALUES (1, 7, '07', '4', 0, ?, 0, -1, ?, ?, '1', 0)",
                {t, ++id, QDateTime(QDate(2008, 1, 15), QTime(0, 0))});
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        const int rok = o.lcRok->findData(QStringLiteral("07"));
        ASSERT_GE(rok, 0);
        o.WybierzRok(rok);
        ASSERT_EQ(sesjaRekord().fieldByName("ROK").asString(), QStringLiteral("07"));
        ASSERT_TRUE(lista().locate("ID_JB", 1));
    }

    // Clicks the launcher and runs `krok` inside the modal loop of the cell form it opens.
    bool otworzFormularz(const char *launcher, const std::function<void(TFrmKomorkiJB &)> &krok)
    {
        return otworzForme<TFrmKomorkiJB>(launcher, krok);
    }

    // ---- the cells --------------------------------------------------------------------------------
    // The cell that has the focus (nullptr: the focus is not in a cell).
    static QLineEdit *komorka()
    {
        auto *e = qobject_cast<QLineEdit *>(klawiatura::fokus());
        return e && e->objectName().startsWith(QLatin1String("Ed_")) ? e : nullptr;
    }
    static QString pole(const QLineEdit *e) { return e ? e->objectName().mid(3) : QString(); }
    // The amount a cell shows (its display or its edit text).
    static double kwota(const QLineEdit *e)
    {
        QString t = e ? e->text() : QString();
        t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).replace(QLatin1Char(','), QLatin1Char('.'));
        return t.toDouble();
    }
    // Goes down from the focused cell to the first one that may be typed into.
    static QLineEdit *komorkaDoWpisania(int klawiszy = 40)
    {
        for (int i = 0; i < klawiszy; ++i) {
            QLineEdit *e = komorka();
            if (e && !e->isReadOnly() && e->isEnabled())
                return e;
            klawiatura::nacisnij(Qt::Key_Down);
        }
        return nullptr;
    }
    // A click into the left end of a cell, as a person clicks it.
    static void kliknijKomorke(QLineEdit *e)
    {
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(2, e->height() / 2));
        klawiatura::czekaj(30);
    }
    // The amounts the form's cells show, by field.
    static QHash<QString, double> kwoty(const TFrmKomorkiJB &f)
    {
        QHash<QString, double> k;
        for (QLineEdit *e : f.findChildren<QLineEdit *>())
            if (e->objectName().startsWith(QLatin1String("Ed_")) && f.Komorka(pole(e)) == e)
                k.insert(pole(e), kwota(e));
        return k;
    }
};
