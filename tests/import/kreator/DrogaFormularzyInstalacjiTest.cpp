// The road from the forms a person keys to the JST's database, through the
// real windows of two installations. In installation A the revenue and
// expenditure reports (Rb-27S, Rb-28S) of two units (one with a REGON_2, one
// without) are keyed into their forms from the main window's launchers with
// key events, a row's remark with Polish letters written in its remarks
// window, verified and approved through the approval wizard (the printout
// asked for); so are unit 1's Rb-30S and unit 2's Rb-31S on their plan
// rows, a row's remark printed with each; all are sent with the wizard
// "Eksport danych" at the keyboard.
// Installation B, where the units have other identifiers, imports the sent
// archive with the import wizard at the keyboard, and holds exactly what A
// approved: every header value (stamp, dates, counts), row, row remark and
// signatory, and the group sum of the revenue reports. Once for a period of
// 2019 and once for 2024; then the same for the XML packages, with partial
// reports on.
#include "DrogaFormularzy.h"

namespace {

TEST_P(DrogaFormularzy, ReportsKeyedInTheFormsArriveInTheJstAsApproved)
{
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: the reports keyed, verified and approved ----
    instalacjaA(rok, {QStringLiteral("D"), QStringLiteral("W")});
    if (HasFatalFailure())
        return;
    przygotujFormularze();
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    for (const FormularzDrogi &f : kFormularzeDrogi) {
        SCOPED_TRACE(std::to_string(f.idJb) + " " + f.typ);
        const int id = wpiszFormularz(f, rok, QStringLiteral("Uwaga – zażółć gęślą jaźń %1%2").arg(f.idJb).arg(QLatin1String(f.typ)));
        if (HasFatalFailure() || !id)
            return;
        const RaportDrogi r{id, f.typ, f.tabela, 0, f.idJb};
        wyslane.append({r, stanDrogi(r, id)});
        const QStringList &s = wyslane.constLast().second;
        EXPECT_TRUE(s.join(QLatin1Char('|')).contains(QStringLiteral("zażółć gęślą jaźń"))) << s.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(s.join(QLatin1Char('|')).contains(QStringLiteral("Żaneta Śliwińska-Łuć"))) << s.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(wyborow, 0) << "the partial-report chooser with partial reports off";
    // The planned reports: unit 1's Rb-30S and unit 2's Rb-31S.
    const struct {
        int idJb;
        const char *typ, *launcher, *tabela;
        int podtyp;
    } planowane[] = {{1, "RB30", "BtnInpRb30", "JBRB30", 31}, {2, "RB31", "BtnInpRb31", "JBRB31", 32}};
    for (const auto &p : planowane) {
        SCOPED_TRACE(std::to_string(p.idJb) + " " + p.typ);
        const QString uwaga = QStringLiteral("Uwagi – źdźbło ŻÓŁĆ %1").arg(QLatin1String(p.typ));
        const int id = wpiszRb3x(p.typ, p.launcher, p.idJb, p.podtyp, rok, uwaga);
        if (HasFatalFailure() || !id)
            return;
        const RaportDrogi r{id, p.typ, p.tabela, p.podtyp, p.idJb};
        wyslane.append({r, stanDrogi(r, id)});
        const QString s = wyslane.constLast().second.join(QLatin1Char('|'));
        EXPECT_TRUE(s.contains(QStringLiteral("UWAGI=") + uwaga)) << s.toStdString();
        EXPECT_TRUE(s.contains(QStringLiteral("VAL1=12"))) << s.toStdString();
    }
    // The keyed revenue reports' amounts by paragraph, which the group sum in B must give.
    QList<int> dochody;
    for (const auto &[r, stan] : wyslane)
        if (QLatin1String(r.typ) == QLatin1String("D"))
            dochody << r.id;
    const QMap<QString, QString> sumyA = sumyParagrafowDrogi(dochody);
    ASSERT_EQ(sumyA.size(), 4);
    const int n = int(wyslane.size());
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, n);
    ASSERT_FALSE(nazwa.isEmpty());

    // ---- installation B: the JST, where the units are 41 and 42 ----
    odbierzWB(cel, nazwa, rok, wyslane, true);
    if (HasFatalFailure())
        return;
    // The group sum of the revenue reports of both units in B.
    EXPECT_EQ(sumaGrupyDrogi(rok, sumyA), sumyA);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaFormularzy, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

// The road of the XML packages for reports a person keys: with partial
// reports on, the revenue reports of both units and the expenditure report
// of unit 1 keyed into their forms (the partial-report chooser answered with
// the whole report), verified and approved through the wizard, sent as the D
// and the W package ("Sprawozdania cząstkowe D" and "… W"); B imports each
// and holds exactly what A approved of each report's header and rows.
class DrogaFormularzyPaczek : public DrogaFormularzy {};

TEST_P(DrogaFormularzyPaczek, KeyedReportsArriveInTheJstThroughThePackages)
{
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: partial reports on, the reports keyed and approved ----
    instalacjaA(rok, {QStringLiteral("D"), QStringLiteral("W")});
    if (HasFatalFailure())
        return;
    Konfiguracja().Czastkowe = true;
    przygotujFormularze();
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    for (const FormularzDrogi &f : kFormularzeDrogi) {
        if (f.idJb == 2 && QLatin1String(f.typ) == QLatin1String("W"))
            continue;
        SCOPED_TRACE(std::to_string(f.idJb) + " " + f.typ);
        const int id = wpiszFormularz(f, rok, QStringLiteral("Uwaga – zażółć gęślą jaźń %1%2").arg(f.idJb).arg(QLatin1String(f.typ)));
        if (HasFatalFailure() || !id)
            return;
        const RaportDrogi r{id, f.typ, f.tabela, 0, f.idJb};
        wyslane.append({r, stanDrogi(r, id, false)});
        EXPECT_TRUE(wyslane.constLast().second.join(QLatin1Char('|')).contains(QStringLiteral("zażółć gęślą jaźń")));
    }
    EXPECT_EQ(wyborow, int(wyslane.size())) << "the partial-report chooser was not met at every launcher";
    QList<int> jednostki;
    for (const QVariantList &w : wierszeSesji(QStringLiteral("SELECT ID_JB FROM JBOBS WHERE ROK = ? AND OKRES = '4'"), {rok}))
        jednostki << (w[0].toInt() <= 2 ? w[0].toInt() + 40 : w[0].toInt());
    std::sort(jednostki.begin(), jednostki.end());
    struct Wysylka {
        int grupa;
        const char *typ;
        int raportow;
        QString nazwa;
    } wysylki[] = {{6, "D", 2, {}}, {5, "W", 1, {}}};
    for (Wysylka &w : wysylki) {
        SCOPED_TRACE(w.typ);
        w.nazwa = wyslij(m_foldery.filePath(QStringLiteral("wysylka_") + QLatin1String(w.typ)), w.raportow, w.grupa);
        ASSERT_FALSE(w.nazwa.isEmpty());
    }

    // ---- installation B: the JST, where the units are 41 and 42 ----
    instalacjaB(rok);
    if (HasFatalFailure())
        return;
    const QDate dzis = QDate::currentDate();
    for (const Wysylka &w : wysylki) {
        SCOPED_TRACE(w.typ);
        ASSERT_TRUE(QFile::copy(QDir(m_foldery.filePath(QStringLiteral("wysylka_") + QLatin1String(w.typ))).filePath(w.nazwa),
                                QDir(Konfiguracja().PathArch).filePath(w.nazwa)));
        importujArchiwum(w.nazwa, jednostki, w.raportow, dzis, false, [&](const QVariantMap &h) {
            EXPECT_FALSE(h.value(QStringLiteral("STAMP")).toString().trimmed().isEmpty());
            EXPECT_EQ(h.value(QStringLiteral("DATAZAK")).toDate(), dzis);
        });
        if (HasFatalFailure())
            return;
    }
    for (const auto &[r, stan] : wyslane) {
        SCOPED_TRACE(std::to_string(r.idJb) + " " + r.typ);
        EXPECT_EQ(wczytanyDrogi(r, r.idJb + 40, rok, false), stan);
    }
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB NOT IN (41, 42)")).first().value(0).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaFormularzyPaczek, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
