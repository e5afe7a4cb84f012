#include "platform/sign/Podpisywanie.h"

namespace podpis {

namespace {

class PodpisywaczZastepczy final : public Podpisywacz {
public:
    std::optional<QByteArray> PodpisFragmentu(const ProfilPodpisu &, const QString &, const QByteArray &,
                                              const QString &) override
    {
        return std::nullopt;
    }
    bool PodpisFragmentuInit(const ProfilPodpisu &, const QString &) override { return false; }
    QString OpisBledu() const override { return QStringLiteral("Podpisywanie nie jest jeszcze dostępne."); }
    WynikWeryfikacji Weryfikuj(const QByteArray &) override
    {
        WynikWeryfikacji w;
        w.opis = OpisBledu();
        return w;
    }
    QByteArray CertyfikatPodpisu(const QByteArray &) override { return {}; }
};

std::unique_ptr<Podpisywacz> &biezacy()
{
    static std::unique_ptr<Podpisywacz> p;
    return p;
}

} // namespace

QList<ProfilPodpisu> CzytajProfile(const QString &) { return {}; }

ProfilPodpisu ProfilONazwie(const QList<ProfilPodpisu> &profile, const QString &nazwa)
{
    for (const ProfilPodpisu &p : profile)
        if (p.nazwa == nazwa)
            return p;
    return {};
}

QString FolderZaufanych(const QString &) { return {}; }

Podpisywacz &podpisywacz()
{
    auto &p = biezacy();
    if (!p)
        p = std::make_unique<PodpisywaczZastepczy>();
    return *p;
}

void ustawPodpisywacz(std::unique_ptr<Podpisywacz> nowy) { biezacy() = std::move(nowy); }

} // namespace podpis
