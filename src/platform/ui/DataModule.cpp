/*
 * Each module enters a shared list when constructed and leaves it when destroyed; created()
 * returns a copy of it.
 */
#include "platform/ui/DataModule.h"

namespace ui {

namespace {
QList<DataModule *> &registry()
{
    static QList<DataModule *> list;
    return list;
}
} // namespace

DataModule::DataModule(QObject *owner) : QObject(owner) { registry().append(this); }

DataModule::~DataModule() { registry().removeOne(this); }

QList<DataModule *> DataModule::created() { return registry(); }

} // namespace ui
