// How far a long piece of work has gone, and the request to stop it. The caller hands one down
// the conversion path beside its Messagerie; the work advances it and asks it, between two
// features, whether to go on. Safe to share between the thread that works and the thread that
// shows the progress and asks to cancel: every member is atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/erreur.h"

namespace brenvale {

// Raised by the work when its Progression was cancelled; the work then leaves everything as it
// was before it began (the library read before, the file written before).
class Annulation : public Erreur_Brenvale {
public:
    Annulation() : Erreur_Brenvale("opération annulée") {}
};

class Progression {
public:
    // Starts step `etape` (a text that lives as long as the program: "Lecture", ...) of `total`
    // units; the units done go back to 0.
    void Debut(const char* etape, std::int64_t total)
    {
        fait_.store(0, std::memory_order_relaxed);
        total_.store(total, std::memory_order_relaxed);
        etape_.store(etape, std::memory_order_release);
    }
    // `unites` more units done; throws Annulation once cancelling was asked for.
    void Avance(std::int64_t unites = 1)
    {
        fait_.fetch_add(unites, std::memory_order_relaxed);
        Verifie();
    }
    // Throws Annulation once cancelling was asked for.
    void Verifie() const
    {
        if (Annulee()) {
            throw Annulation();
        }
    }

    // Asks the work to stop at its next check; from any thread.
    void Annule() { annulee_.store(true, std::memory_order_release); }
    bool Annulee() const { return annulee_.load(std::memory_order_acquire); }

    const char* Etape() const { return etape_.load(std::memory_order_acquire); }
    std::int64_t Fait() const { return fait_.load(std::memory_order_relaxed); }
    std::int64_t Total() const { return total_.load(std::memory_order_relaxed); }

private:
    std::atomic<const char*> etape_{""};
    std::atomic<std::int64_t> fait_{0};
    std::atomic<std::int64_t> total_{0};
    std::atomic<bool> annulee_{false};
};

// Advances `progression` when there is one: for callers that may be handed none.
inline void Avance(Progression* progression, std::int64_t unites = 1)
{
    if (progression != nullptr) {
        progression->Avance(unites);
    }
}

}  // namespace brenvale
