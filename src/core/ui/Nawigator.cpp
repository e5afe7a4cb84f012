/*
 * Builds a row of buttons from a table and ties each to one action on the data source's current
 * dataset. A click goes to wykonaj, which runs the action, hands exceptions to the error reporter
 * and then has odswiezStan work out the enabled buttons again. The source's signals lead to
 * odswiezStan too, so changes made elsewhere also show. The dataset is looked up afresh on each
 * call and not kept.
 */
#include "core/ui/Nawigator.h"

#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct Opis {
    TNawigator::Przycisk p;
    const char *napis;
    const char *podpowiedz;
    const char *nazwa;
};

// The order here is the order on screen; the mask only picks rows. With 0x30 (Odswiez and Wstaw)
// the insert button stands left of the refresh one.
const Opis opisy[] = {
    {TNawigator::Pierwszy, "|<", "Pierwszy", "nbFirst"},   {TNawigator::Poprzedni, "<", "Poprzedni", "nbPrior"},
    {TNawigator::Nastepny, ">", "Następny", "nbNext"},     {TNawigator::Ostatni, ">|", "Ostatni", "nbLast"},
    {TNawigator::Wstaw, "+", "Wstaw", "nbInsert"},         {TNawigator::Usun, "-", "Usuń", "nbDelete"},
    {TNawigator::Edytuj, "^", "Edytuj", "nbEdit"},         {TNawigator::Zapisz, "\u2713", "Zapisz", "nbPost"},
    {TNawigator::Anuluj, "x", "Anuluj", "nbCancel"},       {TNawigator::Odswiez, "\u21bb", "Odśwież", "nbRefresh"},
};

} // namespace

TNawigator::TNawigator(db::DataSource *zrodlo, unsigned przyciski, QWidget *parent) : QWidget(parent), m_zrodlo(zrodlo)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    for (const Opis &o : opisy) {
        if (!(przyciski & o.p))
            continue;
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf8(o.napis));
        b->setToolTip(QString::fromUtf8(o.podpowiedz));
        b->setObjectName(QLatin1String(o.nazwa));
        b->setAutoRaise(false);
        const Przycisk p = o.p;
        connect(b, &QToolButton::clicked, this, [this, p] { wykonaj(p); });
        l->addWidget(b);
        m_przyciski.append({o.p, b});
    }
    l->addStretch();
    if (zrodlo) {
        connect(zrodlo, &db::DataSource::dataSetChanged, this, &TNawigator::odswiezStan);
        connect(zrodlo, &db::DataSource::stateChanged, this, &TNawigator::odswiezStan);
        connect(zrodlo, &db::DataSource::scrolled, this, &TNawigator::odswiezStan);
    }
    odswiezStan();
}

// Null for a button left out by the mask, and for a combined value such as Ruch, since only single
// bits are stored.
QToolButton *TNawigator::przycisk(Przycisk p) const
{
    for (const auto &para : m_przyciski)
        if (para.first == p)
            return para.second;
    return nullptr;
}

void TNawigator::odswiezStan()
{
    // m_zrodlo turns null when the source is destroyed; the buttons then go off at the next call.
    db::DataSet *ds = m_zrodlo ? m_zrodlo->dataSet() : nullptr;
    const bool aktywny = ds && ds->active();
    const bool edycja = aktywny && ds->isEditing();
    const bool zmiany = aktywny && ds->canModify();
    // While a record is being edited only Zapisz and Anuluj are on. On an empty dataset that can
    // be modified and is not being edited, Wstaw is on but Usun and Edytuj are off.
    for (const auto &[p, b] : m_przyciski) {
        bool w = aktywny;
        switch (p) {
        case Pierwszy:
        case Poprzedni: w = aktywny && !edycja && !ds->bof(); break;
        case Nastepny:
        case Ostatni: w = aktywny && !edycja && !ds->eof(); break;
        case Odswiez: w = aktywny && !edycja; break;
        case Wstaw: w = zmiany && !edycja; break;
        case Usun: w = zmiany && !edycja && !ds->isEmpty(); break;
        case Edytuj: w = zmiany && !edycja && !ds->isEmpty(); break;
        case Zapisz:
        case Anuluj: w = edycja; break;
        default: break;
        }
        b->setEnabled(w);
    }
}

void TNawigator::wykonaj(Przycisk p)
{
    db::DataSet *ds = m_zrodlo ? m_zrodlo->dataSet() : nullptr;
    // Callers can get here without a click, so an enabled button is not a given; only a missing or
    // inactive dataset is turned away.
    if (!ds || !ds->active())
        return;
    try {
        switch (p) {
        case Pierwszy: ds->first(); break;
        case Poprzedni: ds->prior(); break;
        case Nastepny: ds->next(); break;
        case Ostatni: ds->last(); break;
        case Odswiez:
            if (odswiez)
                odswiez();
            else
                ds->refresh();
            break;
        case Wstaw: ds->insert(); break;
        case Usun:
            if (ZDutils::KomunikatX(QStringLiteral("Usunąć rekord?"),
                                    ZDutils::KomunikatFlaga::Potwierdzenie | ZDutils::KomunikatFlaga::TakNie)
                == ZDutils::KomunikatWynik::Tak)
                ds->deleteRecord();
            break;
        case Edytuj: ds->edit(); break;
        case Zapisz: ds->post(); break;
        case Anuluj: ds->cancel(); break;
        default: break;
        }
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TNawigator"), QString(), true, QString(), true);
    }
    // Reached after a reported failure too, as the action may have changed the state before it
    // threw.
    odswiezStan();
}
