#include <QApplication>
#include <clocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Number formatting in C code (file writers) stays independent of the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("orvena-jb"));
    QApplication::setOrganizationName(QStringLiteral("Orvena"));
    return 0;
}
