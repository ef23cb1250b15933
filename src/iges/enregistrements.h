// The fixed 80-column records of the IGES output: Start (S) and Parameter Data (P) records, and
// the pair of Directory Entry (D) records of each entity.
//
// All column work of the output lives in enregistrements.cpp: the 64/72-column cut of the data,
// the back-pointer of columns 65-72 and the section letter and sequence number of columns 73-80.
// The entity writers only list their parameters; the file assembly only joins sections.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/geometrie.h"
#include "iges/emetteur.h"

namespace brenvale {

// The format's limit: seven digits of sequence number per section.
inline constexpr std::int32_t Limite_Enregistrements = 9'999'999;

// A failure of the output itself (a file that cannot be written, too many records), as opposed
// to a fault of the feature being written.
class Erreur_Sortie_IGES : public Erreur_Brenvale {
public:
    using Erreur_Brenvale::Erreur_Brenvale;
};

// The sections that Ligne_Section formats. Global and Terminate records are fixed texts written by
// the file assembly, so no other letter can reach the formatter.
enum class Section : char { S = 'S', P = 'P' };

// The entity types that the output writes: twelve for the features, two more for the optional
// groups of features.
enum class Type_Entite : std::int32_t {
    Arc = 100,
    Composite = 102,
    Plan = 108,
    Ligne = 110,
    Point = 116,
    Revolution = 120,
    Cylindre_Tabule = 122,
    Matrice = 124,
    Courbe_Sur_Surface = 142,
    Surface_Limitee = 144,
    Note = 212,
    Couleur = 314,
    Groupe = 402,         // associativity instance, form 7: group without back pointers
    Propriete_Nom = 406,  // property, form 15: name
};

// The Directory Entry values of one entity as they are written, after the fixed values of its
// type have replaced the caller's (level, and for some types matrix, subordinate switch, colour
// and form). A preview that wants to show what the file holds uses the same function.
struct Repertoire_Ecrit {
    std::string_view Etiquette;  // eight characters, e.g. "CIRCLE  "
    std::int32_t Niveau = 1;
    Attributs_DE Attributs;
};
Repertoire_Ecrit Attributs_Ecrits(Type_Entite type, const Attributs_DE& demandes);

// The text followed by blanks up to 64 characters; a text of 64 or more is returned unchanged.
std::string Cadre_Gauche_64(std::string_view texte);

// The decimal text of the value preceded by blanks up to eight characters. Throws
// Erreur_Sortie_IGES when the text needs more than eight columns.
std::string Cadre_Droite_8(std::int32_t valeur);

// The part of the text before the last occurrence of the separator; empty when the separator does
// not occur or occurs only as the first character.
std::string Texte_Avant_Dernier(std::string_view texte, char separateur);

// How many of the first `taille` bytes of `texte` to keep so that the cut splits no UTF-8
// character: `taille`, less the start of a valid multi-byte sequence that would cross it. Bytes
// that are no UTF-8 (Windows-1252 text) are single characters and cut anywhere.
std::size_t Longueur_Sans_Coupure(std::string_view texte, std::size_t taille);

// Appends the records of `donnees` to `sortie`, each record ending with CR LF, and advances
// `compteur` (the sequence number of the next record) by one per record.
// S: one record holding the first 72 bytes, fewer when the 72nd would end inside a UTF-8
// character (the date of a locale with multi-byte digits, an accented path), filled with blanks. P:
// one record when the data is shorter than 64 characters; otherwise segments cut after the last
// comma that separates parameters within each window of 64 characters (never at a comma inside a
// Hollerith text), or after 64 characters when the window holds no such comma; columns 65-72 carry
// the DE number `de`. Throws Erreur_Sortie_IGES, leaving `sortie` and `compteur` unchanged, when a
// record would be numbered beyond `limite`.
void Ajoute_Ligne_Section(std::string& sortie, std::string_view donnees, Section section,
                          std::int32_t de, std::int32_t& compteur,
                          std::int32_t limite = Limite_Enregistrements);

// The same records as one text, joined by CR LF, without a final line end.
std::string Ligne_Section(std::string_view donnees, Section section, std::int32_t de,
                          std::int32_t& compteur, std::int32_t limite = Limite_Enregistrements);

// The first Directory Entry record (IGES fields 1-10), 80 characters without line end.
std::string Ligne_Repertoire_1(std::int32_t type, std::int32_t pointeur_p, std::int32_t matrice,
                               std::int32_t masque, std::int32_t subordonne, std::int32_t sequence,
                               std::int32_t niveau);

// The second Directory Entry record (IGES fields 11-20), 80 characters without line end. The form
// is written for types 108, 402 and 406 only.
std::string Ligne_Repertoire_2(std::int32_t type, std::int32_t nb_lignes, std::int32_t couleur,
                               std::int32_t sequence, std::int32_t forme);

// Appends the entity's two D records (each ending with CR LF), numbered `compteur_d` and
// `compteur_d` + 1, with the parameter data pointer `compteur_p` - `nb_lignes`, then advances
// `compteur_d` by 2. Throws Erreur_Sortie_IGES, changing nothing, beyond `limite`, or when a
// blank status, subordinate switch or form is not a single digit 0 or 1.
void Ecrit_Repertoire(std::string& sortie, Type_Entite type, std::int32_t compteur_p,
                      std::int32_t nb_lignes, const Attributs_DE& demandes,
                      std::int32_t& compteur_d, std::int32_t limite = Limite_Enregistrements);

// The two Global records, fixed texts each ending with CR LF: millimetres, IGES 5.1 delimiters and
// a minimum resolution of 0.01 mm ("1.D-02"), the precision that four decimals can hold.
std::string_view Enregistrements_Globaux();

// The Terminate record, 80 characters without line end: the record counts of the four sections.
std::string Ligne_Terminaison(std::int32_t nb_s, std::int32_t nb_g, std::int32_t nb_d,
                              std::int32_t nb_p);

}  // namespace brenvale
