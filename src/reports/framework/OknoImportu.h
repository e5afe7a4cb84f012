#pragma once
// Whether the import wizard's window is open. The wizard previews buffered
// reports through the families' own forms, and some of them behave otherwise
// then: the unit balance sheet does not offer last year's closing balance at
// once, the fund-changes module takes neither its position template nor its
// next row identifier. The wizard holds an OknoImportu while it lives.
namespace OknoImportu {

bool Otwarte();

// Marks the window open for its lifetime.
class Znacznik {
public:
    Znacznik();
    ~Znacznik();
    Znacznik(const Znacznik &) = delete;
    Znacznik &operator=(const Znacznik &) = delete;
};

} // namespace OknoImportu
