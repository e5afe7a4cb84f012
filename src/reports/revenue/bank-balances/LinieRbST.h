#pragma once
// The lines of the Rb-ST form as the period's layout has them, without
// widgets: each amount's edit, field and caption. The form lays them out; a
// finding of the verification names its field by the caption.
#include <QList>
#include <QString>

// The period's layout.
struct UkladRbST {
    bool od2007_12 = false;   // the form from 2007-12-31
    bool wzor2010 = false;    // the texts of periods ending after 2009-12-31
    bool od2014 = false;      // the panel pNoweInfo
};

// One line of a panel: the edit's name (without "Ed_"), its field and its
// caption; a line without a field is a heading.
struct LiniaRbST {
    QString nazwa;
    QString pole;
    QString opis;
};

// The lines of the layout's form, in order.
QList<LiniaRbST> LinieRbST(const UkladRbST &u);

// A field's caption on the form ("III. OGÓŁEM (I+II)"), on one line: the
// latest layout's that has the field; empty for no field of the form.
QString PodpisPolaRbST(const QString &pole);
