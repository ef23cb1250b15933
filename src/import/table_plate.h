// A flat hash table with open addressing, for the indexes of the reader: the entries in one array
// in the order they were added, an array of slots (linear probing, at most three quarters full)
// pointing to them, no node per entry. Entries are only added, never
// removed; lookups read as those of std::unordered_map (find, end, try_emplace) so that the code
// that fills an index reads the same whichever table it uses. Unlike std::unordered_map's, an
// entry found stays where it is only until the next entry is added.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenvale {

// Spreads every bit of a 64-bit key over the whole word (the finaliser of MurmurHash3).
struct Hachage_Entier {
    std::size_t operator()(std::uint64_t x) const noexcept
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
};

// For a key made of two halves (a section number above, a key number below): the section and the
// key number's block of 64 mixed, the key's place in its block added. The keys of a FEATURE
// section (a dozen, numbered alike in every section) then fall in neighbouring slots, so that
// filling or reading a section touches a few cache lines of the table instead of one per key; and
// the keys of a section of any size spread over the table 64 at a time. (Adding the whole key
// number made one run of a section's keys as long as the section: every lookup that landed in it
// walked to its end, and a section of a million keys made the reading take keys times features.)
struct Hachage_Paire {
    std::size_t operator()(std::uint64_t x) const noexcept
    {
        return Hachage_Entier{}(x >> 6) + (x & 63U);
    }
};

struct Hachage_Texte {
    std::size_t operator()(std::string_view s) const noexcept
    {
        return std::hash<std::string_view>{}(s);
    }
};

template <class Cle, class Valeur, class Hachage>
class Table_Plate {
public:
    struct Case {
        Cle first{};
        Valeur second{};
    };
    using const_iterator = const Case*;

    Table_Plate() = default;
    Table_Plate(const Table_Plate&) = default;
    Table_Plate& operator=(const Table_Plate&) = default;
    // A table moved from is empty.
    Table_Plate(Table_Plate&& autre) noexcept
        : cases_(std::move(autre.cases_)),
          places_(std::move(autre.places_)),
          masque_(std::exchange(autre.masque_, 0))
    {
        autre.cases_.clear();
        autre.places_.clear();
    }
    Table_Plate& operator=(Table_Plate&& autre) noexcept
    {
        cases_ = std::move(autre.cases_);
        places_ = std::move(autre.places_);
        masque_ = std::exchange(autre.masque_, 0);
        autre.cases_.clear();
        autre.places_.clear();
        return *this;
    }
    ~Table_Plate() = default;

    // The entry of `cle`, or end().
    template <class Clef_Cherchee>
    const_iterator find(const Clef_Cherchee& cle) const
    {
        if (cases_.empty()) {
            return end();
        }
        const std::uint64_t h = Hachage{}(cle);
        const std::uint64_t marque = Marque(h);
        for (std::size_t i = h & masque_;; i = (i + 1) & masque_) {
            const std::uint64_t place = places_[i];
            if (place == 0) {
                return end();
            }
            if ((place & Masque_Marque) == marque) {
                const Case& c = cases_[Indice(place)];
                if (c.first == cle) {
                    return &c;
                }
            }
        }
    }
    const_iterator end() const { return nullptr; }

    // Adds `cle` with `valeur` unless it is present; the entry and whether it was added.
    std::pair<const_iterator, bool> try_emplace(const Cle& cle, const Valeur& valeur)
    {
        if ((cases_.size() + 1) * 4 > places_.size() * 3) {
            Agrandit(places_.empty() ? 16 : places_.size() * 2);
        }
        const std::uint64_t h = Hachage{}(cle);
        const std::uint64_t marque = Marque(h);
        std::size_t i = h & masque_;
        for (; places_[i] != 0; i = (i + 1) & masque_) {
            if ((places_[i] & Masque_Marque) == marque) {
                const Case& c = cases_[Indice(places_[i])];
                if (c.first == cle) {
                    return {&c, false};
                }
            }
        }
        cases_.push_back(Case{cle, valeur});
        places_[i] = marque | cases_.size();  // the entry's index plus one: never zero
        return {&cases_.back(), true};
    }
    std::pair<const_iterator, bool> emplace(const Cle& cle, const Valeur& valeur)
    {
        return try_emplace(cle, valeur);
    }

    // Room for `n` entries without growing.
    void reserve(std::size_t n)
    {
        cases_.reserve(n);
        const std::size_t voulu = std::bit_ceil((n * 4 + 2) / 3 + 1);
        if (voulu > places_.size()) {
            Agrandit(std::max<std::size_t>(voulu, 16));
        }
    }

    std::size_t size() const { return cases_.size(); }
    // The longest run of occupied slots: what a lookup or an addition may have to walk.
    std::size_t Plus_Longue_Suite() const
    {
        std::size_t plus_longue = 0;
        std::size_t suite = 0;
        // Twice round, so that a run that wraps past the end is counted whole.
        for (std::size_t i = 0; i < 2 * places_.size(); ++i) {
            suite = places_[i & masque_] != 0 ? suite + 1 : 0;
            plus_longue = std::max(plus_longue, std::min(suite, places_.size()));
        }
        return plus_longue;
    }
    // The entries in the order they were added: `Debut()[0]` to `Debut()[size() - 1]`.
    const Case* Debut() const { return cases_.data(); }

private:
    // A slot holds the entry's index plus one in its low 40 bits (zero: an empty slot) and the top
    // 24 bits of the key's hash above them, so that most slots of other keys are passed over
    // without reading their entry.
    static constexpr std::uint64_t Masque_Marque = ~((std::uint64_t{1} << 40) - 1);
    static std::uint64_t Marque(std::uint64_t h) { return h & Masque_Marque; }
    static std::size_t Indice(std::uint64_t place)
    {
        return static_cast<std::size_t>((place & ~Masque_Marque) - 1);
    }

    void Agrandit(std::size_t capacite)
    {
        places_.assign(capacite, 0);
        masque_ = capacite - 1;
        for (std::size_t j = 0; j < cases_.size(); ++j) {
            const std::uint64_t h = Hachage{}(cases_[j].first);
            std::size_t i = h & masque_;
            while (places_[i] != 0) {
                i = (i + 1) & masque_;
            }
            places_[i] = Marque(h) | (j + 1);
        }
    }

    // The entries in the order they were added, so that lookups in the order of the file walk
    // through memory in order; and the open-addressing slots that point to them.
    std::vector<Case> cases_;
    std::vector<std::uint64_t> places_;
    std::size_t masque_ = 0;
};

}  // namespace brenvale
