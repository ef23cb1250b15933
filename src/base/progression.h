// How far a long piece of work has gone, and the request to stop it.
//
// The caller owns one Progression per work and hands a Plage_Progression (the whole of it) down
// the conversion path beside its Messagerie. Each step of the work opens an Etape_Progression on
// the range it was handed, advances it unit by unit and may hand the next units of its own range
// to a sub-step, as Open CASCADE's progress ranges and scopes do: the fraction done only grows,
// whatever the nesting, so a bar that shows it never goes back.
//
// Stopping is a request the work polls at its own safe points (Avance returns false, Annulee
// returns true); nothing is thrown, so no handler on the way can swallow it. The work then
// returns with everything as it was before it began.
//
// Safe to share between the threads that work and the thread that shows the progress and asks
// to cancel: every shared member is atomic.
#pragma once

#include <atomic>
#include <cstdint>

namespace brenvale {

class Etape_Progression;

class Progression {
public:
    // Asks the work to stop at its next check; from any thread.
    void Annule() { annulee_.store(true, std::memory_order_release); }
    bool Annulee() const { return annulee_.load(std::memory_order_acquire); }

    // The part of the whole work done, from 0 to 1. It never goes back.
    double Fait() const { return fait_.load(std::memory_order_relaxed); }
    // The step under way: the name of the step begun last ("Lecture", "Écriture", ...), the
    // empty text before the first.
    const char* Etape() const { return etape_.load(std::memory_order_acquire); }
    // True while the step under way cannot tell how far it has gone (it counts no units).
    bool Indeterminee() const { return indeterminee_.load(std::memory_order_relaxed); }

private:
    friend class Etape_Progression;
    // Raises the part done to `fraction`; a lower value changes nothing.
    void Porte_A(double fraction)
    {
        double actuel = fait_.load(std::memory_order_relaxed);
        while (fraction > actuel &&
               !fait_.compare_exchange_weak(actuel, fraction, std::memory_order_relaxed)) {
        }
    }
    void Nomme(const char* etape, bool indeterminee)
    {
        indeterminee_.store(indeterminee, std::memory_order_relaxed);
        etape_.store(etape, std::memory_order_release);
    }

    std::atomic<double> fait_{0.0};
    std::atomic<const char*> etape_{""};
    std::atomic<bool> indeterminee_{false};
    std::atomic<bool> annulee_{false};
};

// A share of a work's progress, handed down by value. An empty range (the default, or nullptr)
// shows nothing and is never cancelled: for callers that want neither.
class Plage_Progression {
public:
    Plage_Progression() = default;
    // The whole of `racine`'s work; nullptr gives an empty range.
    Plage_Progression(Progression* racine)
        : racine_(racine) {}  // NOLINT(google-explicit-constructor)
    Plage_Progression(Progression& racine)
        : racine_(&racine) {}  // NOLINT(google-explicit-constructor)

    // True once the work was asked to stop.
    bool Annulee() const { return racine_ != nullptr && racine_->Annulee(); }
    // The Progression this range is a share of; nullptr for an empty range.
    Progression* Racine() const { return racine_; }

private:
    friend class Etape_Progression;
    Plage_Progression(Progression* racine, double debut, double largeur)
        : racine_(racine), debut_(debut), largeur_(largeur)
    {
    }

    Progression* racine_ = nullptr;
    double debut_ = 0.0;    // in the root's fraction
    double largeur_ = 1.0;  // idem
};

// One step of a work, counted in `total` units, within the range its caller handed it. Units may
// be advanced from several threads at once. When the step ends (its destructor), its whole range
// counts as done, unless the work was asked to stop: the bar then stays where the work stopped.
class Etape_Progression {
public:
    // `nom` lives as long as the program (a literal). A total of 0 or less: the step cannot tell
    // how far it has gone (a busy bar), until it ends.
    Etape_Progression(const Plage_Progression& plage, const char* nom, std::int64_t total)
        : plage_(plage), total_(total)
    {
        if (Progression* racine = plage_.racine_) {
            racine->Nomme(nom, total_ <= 0);
            racine->Porte_A(plage_.debut_);
        }
    }
    ~Etape_Progression()
    {
        Progression* racine = plage_.racine_;
        if (racine != nullptr && !racine->Annulee()) {
            racine->Porte_A(plage_.debut_ + plage_.largeur_);
        }
    }
    Etape_Progression(const Etape_Progression&) = delete;
    Etape_Progression& operator=(const Etape_Progression&) = delete;

    // `unites` more units done. False once the work was asked to stop: the caller then stops at
    // this safe point.
    bool Avance(std::int64_t unites = 1)
    {
        Progression* racine = plage_.racine_;
        if (racine == nullptr) {
            return true;
        }
        const std::int64_t fait = fait_.fetch_add(unites, std::memory_order_relaxed) + unites;
        racine->Porte_A(Fraction(fait));
        return !racine->Annulee();
    }

    // The next `unites` units of this step as the range of a sub-step, which advances this
    // step's part as it goes.
    Plage_Progression Sous_Plage(std::int64_t unites)
    {
        if (plage_.racine_ == nullptr || total_ <= 0) {
            return Plage_Progression(plage_.racine_, plage_.debut_, 0.0);
        }
        const std::int64_t avant = fait_.fetch_add(unites, std::memory_order_relaxed);
        const double debut = Fraction(avant);
        return Plage_Progression(plage_.racine_, debut, Fraction(avant + unites) - debut);
    }

    bool Annulee() const { return plage_.Annulee(); }

private:
    // The root's fraction once `fait` units of this step are done.
    double Fraction(std::int64_t fait) const
    {
        if (total_ <= 0) {
            return plage_.debut_;
        }
        const double part = fait >= total_ ? 1.0
                            : fait <= 0    ? 0.0
                                        : static_cast<double>(fait) / static_cast<double>(total_);
        return plage_.debut_ + plage_.largeur_ * part;
    }

    Plage_Progression plage_;
    std::int64_t total_;
    std::atomic<std::int64_t> fait_{0};
};

}  // namespace brenvale
