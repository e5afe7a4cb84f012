#pragma once
// The bare programs' dialog of the start benchmark: the size of the login
// dialog (two fields and the buttons), shown; the program then waits in its
// message loop until it is ended. Qt only: the bare start links nothing else.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QString>

inline const QString TytulGolego = QStringLiteral("Goły program");

inline int pokazOknoGolego(QApplication &app)
{
    QDialog okno;
    okno.setWindowTitle(TytulGolego);
    auto *uklad = new QFormLayout(&okno);
    uklad->addRow(QStringLiteral("Użytkownik"), new QLineEdit(&okno));
    auto *haslo = new QLineEdit(&okno);
    haslo->setEchoMode(QLineEdit::Password);
    uklad->addRow(QStringLiteral("Hasło"), haslo);
    uklad->addRow(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &okno));
    okno.show();
    return app.exec();
}
