// gtest main for every test program: a QApplication (offscreen unless the
// environment says otherwise; its events delivered as support/AplikacjaTestow.h
// says) and the C number format, as the program has them.
// The program's services object is emptied around every test: a test fills
// the services it needs, and none leaks into the next.
#include "support/AplikacjaTestow.h"
#include "platform/base/Uslugi.h"
#include "platform/base/Alokator.h"
#include "platform/widgets/QtDialogService.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

namespace {

testing_support::Dostarczanie &dostarczanieTestow()
{
    static testing_support::Dostarczanie d;
    return d;
}

class AplikacjaTestow : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *odbiorca, QEvent *zdarzenie) override
    {
        if (const testing_support::Dostarczanie &d = dostarczanieTestow())
            return d(odbiorca, [&] { return QApplication::notify(odbiorca, zdarzenie); });
        return QApplication::notify(odbiorca, zdarzenie);
    }
};

class CzysteUslugi : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { uslugi().wyczysc(); }
    void OnTestEnd(const ::testing::TestInfo &) override { uslugi().wyczysc(); }
};

} // namespace

void testing_support::UstawDostarczanie(Dostarczanie dostarczanie)
{
    dostarczanieTestow() = std::move(dostarczanie);
}

int main(int argc, char **argv)
{
    UstawAlokatorPamieci();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        static QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    AplikacjaTestow app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // A test that installs no dialog service meets Qt's message boxes.
    ui::setDefaultDialogService([] { return std::make_shared<ui::QtDialogService>(); });
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CzysteUslugi);
    return RUN_ALL_TESTS();
}
