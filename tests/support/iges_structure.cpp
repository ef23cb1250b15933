/*
 * Checks the bytes of an IGES file line by line and builds a Vue_IGES of its entities, collecting
 * every fault as one English sentence in Analyse_IGES::Problemes. Analyse_Structure_IGES first
 * sorts the 80-column records into sections by the letter in column 73. It then pairs D records
 * into entities, walks the P records in D order to gather each entity's parameter text, and hands
 * that text to Lit_Parametres to split into fields. Only once every entity exists does
 * Verificateur check the pointers, because a pointer may name an entity later in the file. The
 * Terminate record is compared last, against the section counts.
 */
#include "support/iges_structure.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace brenvale::test {

namespace {

// These type sets are the targets a pointer may name in Verificateur::Renvoi; a pointer to an
// entity whose type is not in the set is reported as implausible.
const std::set<std::int32_t> Courbes{100, 102, 104, 106, 110, 112, 126, 130};
const std::set<std::int32_t> Surfaces{108, 114, 118, 120, 122, 128, 140, 143};
const std::set<std::int32_t> Droites{110};
const std::set<std::int32_t> Courbes_Sur_Surface{142};
const std::set<std::int32_t> Matrices{124};
const std::set<std::int32_t> Couleurs{314};
// What a group may hold: geometry, notes and other groups; never a matrix, a colour or a property.
const std::set<std::int32_t> Membres_Groupe{100, 102, 104, 106, 108, 110, 112, 114, 116, 118, 120,
                                            122, 126, 128, 130, 140, 142, 143, 144, 212, 402};
const std::set<std::int32_t> Noms{406};

struct Ligne {
    std::string texte;       // 80 columns
    std::size_t numero = 0;  // line number in the file, from 1
};

// A right-aligned integer field; false when it holds anything else than blanks, a sign and digits.
bool Entier_Champ(std::string_view champ, std::int32_t& valeur)
{
    // An all-blank field reads as 0 and succeeds. Otherwise leading blanks are skipped and
    // std::from_chars must consume the rest, so a trailing blank, a '+', a decimal point or a
    // value outside int32 makes the field fail; a leading '-' is accepted.
    const auto debut = champ.find_first_not_of(' ');
    if (debut == std::string_view::npos) {
        valeur = 0;
        return true;
    }
    const auto t = champ.substr(debut);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), valeur);
    return r.ec == std::errc{} && r.ptr == t.data() + t.size();
}

bool Chiffre(char c) { return c >= '0' && c <= '9'; }

// Joins the data columns as a reader does and splits them into parameters.
void Lit_Parametres(std::string_view brut, Entite_IGES& e, std::vector<std::string>& problemes)
{
    // champ collects the current field; debut_parametre is true at the start and right after a
    // delimiter, the only places where a Hollerith count is recognised.
    std::string champ;
    bool debut_parametre = true;
    bool termine = false;
    std::size_t i = 0;
    while (i < brut.size()) {
        const char c = brut[i];
        // Blanks outside Hollerith texts are dropped and do not clear debut_parametre, so " 5HAB"
        // after a comma is still read as a text.
        if (c == ' ') {
            ++i;
            continue;
        }
        if (debut_parametre && Chiffre(c)) {
            std::size_t j = i;
            while (j < brut.size() && Chiffre(brut[j])) {
                ++j;
            }
            // Digits followed by 'H' open a Hollerith text: the count n is read and the n
            // characters after 'H' are copied verbatim, including commas, semicolons and blanks,
            // into both the field and Parametres. For "5HR12-8," n is 5 and i jumps past "R12-8"
            // to the comma.
            if (j < brut.size() && brut[j] == 'H') {
                std::size_t n = 0;
                std::from_chars(brut.data() + i, brut.data() + j, n);
                // When the count runs past the data, n is cut to what remains so the copy stays
                // inside brut.
                if (j + 1 + n > brut.size()) {
                    problemes.push_back("DE " + std::to_string(e.DE) +
                                        ": Hollerith text runs past the parameter data");
                    n = brut.size() - j - 1;
                }
                const auto texte = brut.substr(i, j + 1 + n - i);
                champ.append(texte);
                e.Parametres.append(texte);
                i = j + 1 + n;
                debut_parametre = false;
                continue;
            }
        }
        // Digits not followed by 'H' fall through here and are copied one by one like any other
        // character, since the first one clears debut_parametre.
        debut_parametre = false;
        e.Parametres.push_back(c);
        ++i;
        // Each ',' or ';' closes the current field, so ",," yields an empty field that
        // Entier_Champ reads as 0; the first ';' stops the scan and anything after it is ignored.
        if (c == ',' || c == ';') {
            e.Champs.push_back(champ);
            champ.clear();
            debut_parametre = true;
            if (c == ';') {
                termine = true;
                break;
            }
        } else {
            champ.push_back(c);
        }
    }
    // Without a ';' the characters gathered since the last delimiter are never pushed as a field.
    if (!termine) {
        problemes.push_back("DE " + std::to_string(e.DE) + ": parameter data has no ';'");
    }
    // Champs[0] must be the entity's own type number, which is why parameter indices in
    // Verificateur start at 1 for the first real parameter.
    if (!e.Champs.empty()) {
        std::int32_t type = 0;
        if (!Entier_Champ(e.Champs.front(), type) || type != e.Type) {
            problemes.push_back("DE " + std::to_string(e.DE) + ": parameter data starts with '" +
                                e.Champs.front() + "', not the type " + std::to_string(e.Type));
        }
    }
}

// Runs the type-specific pointer and count checks on parsed entities, reporting into the
// Analyse_IGES it was built with; it resolves pointers through a_.Vue, so it must run after every
// Directory Entry is in place.
class Verificateur {
public:
    explicit Verificateur(Analyse_IGES& a) : a_(a) {}

    void Probleme(const std::string& texte) { a_.Problemes.push_back(texte); }

    // A pointer found at `ou` must name an existing entity of one of the types, or be 0 when
    // `zero_permis`.
    void Renvoi(const Entite_IGES& e, const std::string& ou, std::int32_t de,
                const std::set<std::int32_t>& types, bool zero_permis)
    {
        const std::string qui =
            "DE " + std::to_string(e.DE) + " (type " + std::to_string(e.Type) + ") " + ou;
        // 0 is the null pointer: it is accepted silently when allowed and is never resolved.
        if (de == 0) {
            if (!zero_permis) {
                Probleme(qui + " is 0");
            }
            return;
        }
        const auto* cible = a_.Vue.Entite(de);
        // Vue_IGES::Entite already returns nullptr for negative or even numbers and for numbers
        // past the last entity, so all three cases give the same "no entity" sentence.
        if (de < 0 || de % 2 == 0 || cible == nullptr) {
            Probleme(qui + " points to " + std::to_string(de) + ", which is no entity");
            return;
        }
        if (types.count(cible->Type) == 0) {
            Probleme(qui + " points to " + std::to_string(de) + " of type " +
                     std::to_string(cible->Type) + ", not a plausible type");
        }
    }

    void Renvoi_Champ(const Entite_IGES& e, std::size_t indice, const std::string& ou,
                      const std::set<std::int32_t>& types, bool zero_permis)
    {
        std::int32_t de = 0;
        // A missing field and a non-integer field are both reported here and skip Renvoi; a blank
        // field reads as 0 and goes on to the zero rule.
        if (indice >= e.Champs.size() || !Entier_Champ(e.Champs[indice], de)) {
            Probleme("DE " + std::to_string(e.DE) + " (type " + std::to_string(e.Type) + ") " + ou +
                     ": no integer at parameter " + std::to_string(indice));
            return;
        }
        Renvoi(e, ou, de, types, zero_permis);
    }

    // Returns 0 after reporting when the field is absent or not an integer, so a count loop driven
    // by it runs zero times.
    std::int32_t Entier(const Entite_IGES& e, std::size_t indice)
    {
        std::int32_t v = 0;
        if (indice >= e.Champs.size() || !Entier_Champ(e.Champs[indice], v)) {
            Probleme("DE " + std::to_string(e.DE) + ": no integer at parameter " +
                     std::to_string(indice));
        }
        return v;
    }

    void Renvois_Entite(const Entite_IGES& e)
    {
        // The D matrix field may be 0 for any entity; a negative colour is a pointer to a colour
        // entity with the sign dropped, and 0 to 8 are accepted as colour numbers.
        Renvoi(e, "matrix field", e.Matrice, Matrices, true);
        if (e.Couleur < 0) {
            Renvoi(e, "colour field", -e.Couleur, Couleurs, false);
        } else if (e.Couleur > 8) {
            Probleme("DE " + std::to_string(e.DE) + ": colour " + std::to_string(e.Couleur) +
                     " is no IGES colour number");
        }
        switch (e.Type) {
            case 102: {
                // Parameter 1 is the member count and members start at parameter 2; a count of 3
                // checks fields 2, 3 and 4, and a negative count checks none.
                const auto n = Entier(e, 1);
                for (std::int32_t k = 0; k < n; ++k) {
                    Renvoi_Champ(e, static_cast<std::size_t>(2 + k),
                                 "member " + std::to_string(k + 1), Courbes, false);
                }
                break;
            }
            case 108: {
                // Form and curve must agree only when field 5 parses: form 0 needs a 0 pointer and
                // any other form a non-zero one; Renvoi_Champ then checks the pointer itself with
                // 0 allowed.
                std::int32_t courbe = 0;
                if (e.Champs.size() > 5 && Entier_Champ(e.Champs[5], courbe)) {
                    if (e.Forme == 0 && courbe != 0) {
                        Probleme("DE " + std::to_string(e.DE) +
                                 ": unbounded plane (form 0) with a bounding curve");
                    }
                    if (e.Forme != 0 && courbe == 0) {
                        Probleme("DE " + std::to_string(e.DE) +
                                 ": bounded plane (form 1) without bounding curve");
                    }
                }
                Renvoi_Champ(e, 5, "bounding curve", Courbes, true);
                break;
            }
            case 120:
                Renvoi_Champ(e, 1, "axis", Droites, false);
                Renvoi_Champ(e, 2, "generatrix", Courbes, false);
                break;
            case 122:
                Renvoi_Champ(e, 1, "directrix", Courbes, false);
                break;
            case 142:
                Renvoi_Champ(e, 2, "surface", Surfaces, false);
                Renvoi_Champ(e, 3, "parameter-space curve", Courbes, true);
                Renvoi_Champ(e, 4, "model-space curve", Courbes, false);
                break;
            case 144: {
                Renvoi_Champ(e, 1, "surface", Surfaces, false);
                // The outer boundary at field 4 may be 0 only when n1 is 0, and the n2 inner
                // boundaries take fields 5 to 4+n2.
                const auto n1 = Entier(e, 2);
                const auto n2 = Entier(e, 3);
                Renvoi_Champ(e, 4, "outer boundary", Courbes_Sur_Surface, n1 == 0);
                for (std::int32_t k = 0; k < n2; ++k) {
                    Renvoi_Champ(e, static_cast<std::size_t>(5 + k),
                                 "inner boundary " + std::to_string(k + 1), Courbes_Sur_Surface,
                                 false);
                }
                break;
            }
            case 402:
                Groupe(e);
                break;
            case 406:
                Nom(e);
                break;
            default:
                break;
        }
    }

private:
    std::string Qui(const Entite_IGES& e) const
    {
        return "DE " + std::to_string(e.DE) + " (type " + std::to_string(e.Type) + ")";
    }

    // 402 form 7, group without back pointers: the count, the members, then the associativity
    // and property pointers that every entity may carry; the properties must be names.
    void Groupe(const Entite_IGES& e)
    {
        if (e.Forme != 7) {
            Probleme(Qui(e) + ": form " + std::to_string(e.Forme) +
                     ", not 7 (group without back pointers)");
        }
        // Members sit at fields 2 to 1+n; a count below 1 ends the check, since the fields after
        // the members cannot be located.
        const auto n = Entier(e, 1);
        if (n < 1) {
            Probleme(Qui(e) + ": a group without members");
            return;
        }
        std::set<std::int32_t> vus;
        for (std::int32_t k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(2 + k);
            Renvoi_Champ(e, i, "member " + std::to_string(k + 1), Membres_Groupe, false);
            std::int32_t de = 0;
            // Duplicates are counted only among member fields that parse as integers.
            if (i < e.Champs.size() && Entier_Champ(e.Champs[i], de) && !vus.insert(de).second) {
                Probleme(Qui(e) + ": member " + std::to_string(de) + " listed twice");
            }
            if (de == e.DE) {
                Probleme(Qui(e) + ": the group holds itself");
            }
        }
        // After the members come an associativity count and that many pointers, then a property
        // count and that many pointers. For {"402","2","11","13","0","1","15"}: i is 4, nv 0 moves
        // i to 5, np 1 checks field 6, and 5+1+1 equals the 7 fields.
        auto i = static_cast<std::size_t>(2 + n);
        // Ending right after the members, or right after the associativity pointers, is accepted;
        // the total field count is checked only when a property count is present.
        if (i >= e.Champs.size()) {
            return;  // no associativity or property pointers
        }
        const auto nv = Entier(e, i);
        // A negative associativity count is skipped as 0.
        i += static_cast<std::size_t>(std::max(nv, 0)) + 1;
        if (i >= e.Champs.size()) {
            return;
        }
        const auto np = Entier(e, i);
        for (std::int32_t k = 0; k < np; ++k) {
            Renvoi_Champ(e, i + 1 + static_cast<std::size_t>(k),
                         "property " + std::to_string(k + 1), Noms, false);
        }
        if (i + 1 + static_cast<std::size_t>(std::max(np, 0)) != e.Champs.size()) {
            Probleme(Qui(e) + ": " + std::to_string(e.Champs.size()) +
                     " parameters, not what its counts announce");
        }
    }

    // 406 form 15, name: one value, a Hollerith text whose count is its length.
    void Nom(const Entite_IGES& e)
    {
        if (e.Forme != 15) {
            Probleme(Qui(e) + ": form " + std::to_string(e.Forme) + ", not 15 (name)");
        }
        // Exactly 3 fields: the type, the value count 1 and the text.
        if (Entier(e, 1) != 1 || e.Champs.size() != 3) {
            Probleme(Qui(e) + ": a name holds one value");
            return;
        }
        const std::string& texte = e.Champs[2];
        // The text must be a count, then 'H', then exactly that many characters, with a count that
        // is not 0: "5HR12-8" has 'H' at 1 and 5 characters after it. A text cut short by
        // Lit_Parametres fails here because its count exceeds what follows.
        const auto h = texte.find('H');
        std::int32_t longueur = -1;
        if (h == std::string::npos || h == 0 ||
            !Entier_Champ(std::string_view(texte).substr(0, h), longueur) ||
            static_cast<std::size_t>(longueur) != texte.size() - h - 1 || longueur == 0) {
            Probleme(Qui(e) + ": the name '" + texte + "' is no non-empty Hollerith text");
        }
    }

    Analyse_IGES& a_;
};

}  // namespace

const Entite_IGES* Vue_IGES::Entite(std::int32_t de) const
{
    if (de < 1 || de % 2 == 0) {
        return nullptr;
    }
    // DE numbers run 1, 3, 5 and on in Directory Entry order, so DE 5 is Entites[2]; this relies
    // on Entites being filled with one entry per D pair and no gaps.
    const auto i = static_cast<std::size_t>((de - 1) / 2);
    return i < Entites.size() ? &Entites[i] : nullptr;
}

std::vector<std::int32_t> Vue_IGES::Types() const
{
    std::vector<std::int32_t> t;
    for (const auto& e : Entites) {
        t.push_back(e.Type);
    }
    return t;
}

Analyse_IGES Analyse_Structure_IGES(std::string_view octets)
{
    Analyse_IGES a;
    Verificateur v(a);

    // Lines: 80 columns, then CR LF.
    std::map<char, std::vector<Ligne>> sections;
    // ordre both lists the valid section letters and gives their required order; rang_section is
    // the highest rank seen so far.
    const std::string ordre = "SGDPT";
    std::size_t rang_section = 0;
    std::size_t numero = 0;
    std::size_t pos = 0;
    while (pos < octets.size()) {
        ++numero;
        // Lines are cut at '\n' only, and the '\r' before it is checked and dropped separately; a
        // final '\n' ends the loop, so no empty last line is counted.
        const auto fin = octets.find('\n', pos);
        const auto ligne = octets.substr(pos, fin == std::string_view::npos ? fin : fin - pos);
        pos = fin == std::string_view::npos ? octets.size() : fin + 1;
        const std::string ici = "line " + std::to_string(numero);
        if (fin == std::string_view::npos) {
            v.Probleme(ici + ": no line end at the end of the file");
        }
        if (ligne.empty() || ligne.back() != '\r') {
            v.Probleme(ici + ": line does not end with CR LF");
        }
        const auto texte = ligne.substr(
            0, ligne.empty() || ligne.back() != '\r' ? ligne.size() : ligne.size() - 1);
        // A line longer than 80 columns is reported but still kept, cut to 80 when stored; a
        // shorter one is reported and dropped. Every stored Ligne therefore has exactly 80
        // characters, which later indexing up to column 80 relies on.
        if (texte.size() != 80) {
            v.Probleme(ici + ": " + std::to_string(texte.size()) + " columns instead of 80");
            if (texte.size() < 80) {
                continue;
            }
        }
        // Index 72 is column 73.
        const char lettre = texte[72];
        const auto rang = ordre.find(lettre);
        if (rang == std::string::npos) {
            v.Probleme(ici + ": unknown section letter '" + std::string(1, lettre) + "'");
            continue;
        }
        // An out-of-order letter is reported but the rank never goes back, so "S G D G P" reports
        // only the second G and keeps checking against D.
        if (rang < rang_section) {
            v.Probleme(ici + ": section " + std::string(1, lettre) + " after section " +
                       std::string(1, ordre[rang_section]));
        }
        rang_section = std::max(rang_section, rang);
        auto& liste = sections[lettre];
        std::int32_t sequence = 0;
        // Columns 74-80 must be seven digits, zeros included and no blanks, counting from 1 within
        // each section; the third G record needs "0000003", and dropped lines do not advance the
        // count.
        const auto champ = texte.substr(73, 7);
        if (!std::all_of(champ.begin(), champ.end(), Chiffre) || !Entier_Champ(champ, sequence) ||
            sequence != static_cast<std::int32_t>(liste.size() + 1)) {
            v.Probleme(ici + ": sequence number '" + std::string(champ) + "' instead of " +
                       std::to_string(liste.size() + 1) + " in section " + std::string(1, lettre));
        }
        liste.push_back({std::string(texte.substr(0, 80)), numero});
    }
    // sections[lettre] also creates an empty list for a missing letter, so the lookups below find
    // an empty vector.
    for (const char lettre : ordre) {
        if (sections[lettre].empty()) {
            v.Probleme(std::string("section ") + lettre + " is missing");
        }
    }
    if (sections['T'].size() > 1) {
        v.Probleme("more than one Terminate record");
    }

    auto& vue = a.Vue;
    for (const auto& l : sections['S']) {
        // Start text keeps columns 1-72, without the letter and sequence number.
        vue.S.push_back(l.texte.substr(0, 72));
    }
    for (const auto& l : sections['G']) {
        vue.G.push_back(l.texte);
    }
    const auto& d = sections['D'];
    const auto& p = sections['P'];
    vue.Nb_D = static_cast<std::int32_t>(d.size());
    vue.Nb_P = static_cast<std::int32_t>(p.size());
    // An odd last D record is reported here and then ignored by the pairing loop.
    if (d.size() % 2 != 0) {
        v.Probleme("odd number of D records: " + std::to_string(d.size()));
    }

    // Directory Entries.
    for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
        const auto& r1 = d[i].texte;
        const auto& r2 = d[i + 1].texte;
        Entite_IGES e;
        // An entity's DE is the sequence number of its first D record, i + 1, giving 1, 3, 5 and
        // so on.
        e.DE = static_cast<std::int32_t>(i + 1);
        const std::string ici = "DE " + std::to_string(e.DE);
        // Reads the 8-column field starting at that 0-based column and reports it when it is not
        // an integer; fields that are only checked go into inutile.
        const auto entier = [&](const std::string& r, std::size_t colonne, std::int32_t& valeur,
                                const char* nom) {
            if (!Entier_Champ(std::string_view(r).substr(colonne, 8), valeur)) {
                v.Probleme(ici + ": " + nom + " field '" + r.substr(colonne, 8) +
                           "' is not an integer");
            }
        };
        std::int32_t type_2 = 0;
        std::int32_t inutile = 0;
        entier(r1, 0, e.Type, "type");
        entier(r1, 8, e.Pointeur_P, "parameter data");
        entier(r1, 16, inutile, "structure");
        entier(r1, 24, inutile, "line font");
        entier(r1, 32, e.Niveau, "level");
        entier(r1, 40, inutile, "view");
        entier(r1, 48, e.Matrice, "matrix");
        entier(r1, 56, inutile, "label display");
        // Only when the status is eight digits are its first two digits taken as Masque and the
        // next two as Subordonne, so std::stoi sees digits only; "01000001" gives 1 and 0, and a
        // bad status leaves both at 0.
        e.Etat = r1.substr(64, 8);
        if (!std::all_of(e.Etat.begin(), e.Etat.end(), Chiffre)) {
            v.Probleme(ici + ": status '" + e.Etat + "' is not eight digits");
        } else {
            e.Masque = std::stoi(e.Etat.substr(0, 2));
            e.Subordonne = std::stoi(e.Etat.substr(2, 2));
        }
        entier(r2, 0, type_2, "type (second record)");
        entier(r2, 8, inutile, "line weight");
        entier(r2, 16, e.Couleur, "colour");
        entier(r2, 24, e.Nb_Lignes, "line count");
        entier(r2, 32, e.Forme, "form");
        // Etiquette keeps its blanks.
        e.Etiquette = r2.substr(56, 8);
        if (type_2 != e.Type) {
            v.Probleme(ici + ": type " + std::to_string(e.Type) + " in the first record, " +
                       std::to_string(type_2) + " in the second");
        }
        vue.Entites.push_back(std::move(e));
    }

    // Parameter Data: back-pointers, contiguity and order.
    std::size_t k = 0;
    // k is the index of the next unread P record, shared across entities, which forces P records
    // to be contiguous and in D order: each entity takes the run starting at k whose back-pointers
    // equal its DE.
    for (auto& e : vue.Entites) {
        const std::string ici = "DE " + std::to_string(e.DE);
        const auto premier = k;
        // The P pointer must be k+1, the first record not taken by earlier entities.
        if (e.Pointeur_P != static_cast<std::int32_t>(k + 1)) {
            v.Probleme(ici + ": P pointer " + std::to_string(e.Pointeur_P) +
                       ", but its P records start at " + std::to_string(k + 1));
        }
        std::string brut;
        while (k < p.size()) {
            std::int32_t renvoi = 0;
            const auto& t = p[k].texte;
            // The back-pointer is columns 65-72, and its first column must be blank.
            if (t[64] != ' ' || !Entier_Champ(std::string_view(t).substr(64, 8), renvoi)) {
                v.Probleme("P record " + std::to_string(k + 1) + ": back-pointer '" +
                           t.substr(64, 8) + "' is malformed");
            }
            // The first record with another back-pointer ends this run without being consumed, and
            // is looked at again as the next entity's first record.
            if (renvoi != e.DE) {
                break;
            }
            // Only columns 1-64 hold parameter data.
            brut.append(t, 0, 64);
            ++k;
        }
        const auto nb = static_cast<std::int32_t>(k - premier);
        // nb is 0 when the record at k belongs to another entity or none remain; the line count is
        // still compared.
        if (nb == 0) {
            v.Probleme(ici + ": no P record has it as back-pointer where its records should be");
        }
        if (nb != e.Nb_Lignes) {
            v.Probleme(ici + ": line count " + std::to_string(e.Nb_Lignes) + ", but " +
                       std::to_string(nb) + " P records");
        }
        Lit_Parametres(brut, e, a.Problemes);
    }
    // Only the first leftover record is reported.
    if (k < p.size()) {
        v.Probleme("P record " + std::to_string(k + 1) + " (back-pointer '" +
                   p[k].texte.substr(64, 8) + "') belongs to no entity in D order");
    }

    // Pointers are checked only now, once every entity exists, because one may name an entity
    // further down the D section.
    for (const auto& e : vue.Entites) {
        v.Renvois_Entite(e);
    }

    // Terminate.
    if (!sections['T'].empty()) {
        vue.T = sections['T'].front().texte;
        // The expected record is four counts of a letter and seven digits (32 columns), 40 blanks
        // from "%40s" on an empty string, then "T0000001": 80 columns plus the NUL. With 1 S, 3 G,
        // 4 D and 2 P records it begins "S0000001G0000003D0000004P0000002". Only stored records
        // are counted.
        char attendu[81];
        std::snprintf(attendu, sizeof attendu, "S%07zuG%07zuD%07zuP%07zu%40sT0000001",
                      sections['S'].size(), sections['G'].size(), d.size(), p.size(), "");
        if (vue.T != attendu) {
            v.Probleme("Terminate record '" + vue.T + "' instead of '" + attendu + "'");
        }
    }
    return a;
}

Analyse_IGES Analyse_Fichier_IGES(const std::filesystem::path& chemin)
{
    // Binary mode keeps each '\r', so the CR LF check sees the bytes as written.
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree) {
        Analyse_IGES a;
        a.Problemes.push_back("cannot read " + chemin.string());
        return a;
    }
    std::ostringstream contenu;
    contenu << entree.rdbuf();
    return Analyse_Structure_IGES(contenu.str());
}

}  // namespace brenvale::test
