// A checker of a whole IGES file's structure, for every test that writes IGES, and a parsed view
// of its entities so that tests can inspect what was written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale::test {

// One entity as the file holds it: its two Directory Entry records and its Parameter Data.
struct Entite_IGES {
    std::int32_t DE = 0;  // sequence number of its first D record
    std::int32_t Type = 0;
    std::int32_t Pointeur_P = 0;  // first P record
    std::int32_t Niveau = 0;
    std::int32_t Matrice = 0;     // DE number of its transformation matrix, 0 for none
    std::int32_t Masque = 0;      // blank status digit
    std::int32_t Subordonne = 0;  // subordinate switch digit
    std::string Etat;             // the whole status field, e.g. "01000001"
    std::int32_t Couleur = 0;
    std::int32_t Nb_Lignes = 0;  // parameter line count
    std::int32_t Forme = 0;
    std::string Etiquette;  // columns 57-64 of the second record, e.g. "CIRCLE  "
    // The parameter string as a reader sees it: columns 1-64 of the entity's P records joined,
    // blanks outside Hollerith texts dropped, up to and including ";". Equal to the string the
    // entity writer built, unless a record cut fell inside a text.
    std::string Parametres;
    // The parameters, split at the commas that separate them (the type number first, the texts
    // as written, "5HR12-8").
    std::vector<std::string> Champs;
};

struct Vue_IGES {
    std::vector<std::string> S;        // columns 1-72 of the Start records
    std::vector<std::string> G;        // the Global records, 80 columns
    std::vector<Entite_IGES> Entites;  // in Directory Entry order
    std::string T;                     // the Terminate record, 80 columns
    std::int32_t Nb_D = 0;
    std::int32_t Nb_P = 0;

    // The entity with that DE number, nullptr when there is none.
    const Entite_IGES* Entite(std::int32_t de) const;
    // The entity types in file order.
    std::vector<std::int32_t> Types() const;
};

struct Analyse_IGES {
    // One sentence per fault found; empty when the structure is sound.
    std::vector<std::string> Problemes;
    Vue_IGES Vue;
};

// Checks the bytes of a whole IGES file: every line 80 columns and CR LF; sections S, G, D, P, T
// in this order, each numbered 1..n; each entity's D pair consistent; P pointers, line counts and
// back-pointers in agreement, P records contiguous and in D order; every pointer of our entity
// types (102 members, 108 bounding curve, 120 axis and generatrix, 122 directrix, 142 surface and
// curve, 144 surface and boundaries, 402 members and name properties, the D matrix field, a
// negative colour) naming an existing entity of a plausible type; groups (402) of form 7 with
// members, names (406) of form 15 holding one Hollerith text; the Terminate counts.
Analyse_IGES Analyse_Structure_IGES(std::string_view octets);

// The same on a file; a file that cannot be read is one problem.
Analyse_IGES Analyse_Fichier_IGES(const std::filesystem::path& chemin);

}  // namespace brenvale::test
