#pragma once
// Base of the program's data modules: non-visual holders of datasets and the
// routines on them (the main database module, the report modules...). Every
// data module that exists is listed by created(), in the order of creation;
// the exception log names them.
#include <QList>
#include <QObject>

namespace ui {

class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject *owner = nullptr);
    ~DataModule() override;

    static QList<DataModule *> created();
};

} // namespace ui
