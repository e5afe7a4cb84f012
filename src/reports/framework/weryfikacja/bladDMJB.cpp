#include "reports/framework/weryfikacja/bladDMJB.h"

#include <QCoreApplication>
#include <QPointer>

// Placeholder of the engine: runs no rule and reports nothing found.
struct TDataModule1JB::Stan {
    QString blad;
};

TDataModule1JB::TDataModule1JB(QObject *owner) : ui::DataModule(owner), stan_(new Stan) {
    setObjectName(QStringLiteral("DataModule1JB"));
}

TDataModule1JB::~TDataModule1JB() { delete stan_; }

void TDataModule1JB::UstawOkres(const OkresSprawozdawczy &) {}
void TDataModule1JB::UstawPasekPostepu(QProgressBar *) {}
void TDataModule1JB::PodlaczZrodlo(const QString &, db::DataSet *) {}
void TDataModule1JB::TrybBufora(bool) {}
void TDataModule1JB::UstawBufId(int) {}

bool TDataModule1JB::SprawdzFormularz(int, const QString &, const QString &, const QString &, const QString &, int,
                                      int) {
    return true;
}

QString TDataModule1JB::OstatniBlad() const { return stan_->blad; }

namespace bladDMJB {
namespace {
QPointer<TDataModule1JB> &instancja() {
    static QPointer<TDataModule1JB> modul;
    return modul;
}
} // namespace

bool DataModule1JBUtworz() {
    if (!instancja())
        instancja() = new TDataModule1JB(qApp);
    return true;
}

bool DataModule1JBZwolnij() {
    delete instancja().data();
    instancja() = nullptr;
    return true;
}

TDataModule1JB *DataModule1JB() { return instancja(); }

QString PlikRegul(const QString &nazwa) { return QCoreApplication::applicationDirPath() + QStringLiteral("/") + nazwa; }
} // namespace bladDMJB
