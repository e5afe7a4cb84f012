#pragma once
// Fixture for tests of code that talks to the user: a scripted dialog
// service, no main window, no exception logger, the program's title; every
// wait window closed and the cursor back to the arrow afterwards.
#include "core/PleaseWait.h"
#include "core/ui/PleaseWait2.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/fmCzekajObliczenia.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

class ScriptedUi : public ::testing::Test {
protected:
    static QString tytulAplikacji() { return QStringLiteral("Orvena - Sprawozdania Jednostkowe"); }

    void SetUp() override
    {
        dialogs = std::make_shared<ui::ScriptedDialogService>();
        m_override = std::make_unique<ui::DialogServiceOverride>(dialogs);
        QGuiApplication::setApplicationDisplayName(tytulAplikacji());
        ui::setMainWindow(nullptr);
        ZDutils::UstawAppException(nullptr);
        ui::ScreenCursor::setShape(Qt::ArrowCursor);
    }

    void TearDown() override
    {
        PleaseWait::PleaseWaitPokaz(false);
        PleaseWait2::PleaseWait2Zwolnij(false);
        fmCzekajObliczenia::CzekajZwolnij();
        ui::setMainWindow(nullptr);
        ZDutils::UstawAppException(nullptr);
        ui::ScreenCursor::setShape(Qt::ArrowCursor);
        m_override.reset();
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogs;

private:
    std::unique_ptr<ui::DialogServiceOverride> m_override;
};
