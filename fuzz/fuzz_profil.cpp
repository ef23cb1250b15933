// Fuzz target: the profile index and its value lookup.
//
// Oracle: a plain, slow model of the profile rules (split into lines, then each line on its own)
// must give the same value for every section and key named in the text, and for names that the
// text does not hold; lookups must not care about ASCII letter case; no value exceeds 254 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/profil_ini.h"

namespace {

using brenvale::Profil_Ini;

std::string Minuscules(std::string_view s)
{
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return r;
}

std::string Majuscules(std::string_view s)
{
    std::string r(s);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
        }
    }
    return r;
}

std::string_view Rogne(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// The rules as written above Profil_Ini, read line by line.
struct Modele {
    std::map<std::pair<std::string, std::string>, std::string> valeurs;
    std::set<std::string> sections;
    std::vector<std::string> noms_sections;  // as written, for lookups
    std::vector<std::string> noms_cles;

    explicit Modele(std::string_view texte)
    {
        std::vector<std::string_view> lignes;
        std::size_t debut = 0;
        for (std::size_t i = 0; i <= texte.size(); ++i) {
            if (i == texte.size() || texte[i] == '\n' || texte[i] == '\r') {
                lignes.push_back(texte.substr(debut, i - debut));
                debut = i + 1;
            }
        }
        bool dans_section = false;
        std::string section;
        for (const std::string_view brute : lignes) {
            const std::string_view ligne = Rogne(brute);
            if (!ligne.empty() && ligne.front() == '[') {
                const std::size_t fermante = ligne.find(']', 1);
                dans_section = false;
                if (fermante != std::string_view::npos) {
                    const std::string_view nom = Rogne(ligne.substr(1, fermante - 1));
                    section = Minuscules(nom);
                    noms_sections.emplace_back(nom);
                    // Only the first header of a name opens the section; keys under a later
                    // one belong to none.
                    dans_section = sections.insert(section).second;
                }
                continue;
            }
            const std::size_t egal = ligne.find('=');
            if (!dans_section || egal == std::string_view::npos) {
                continue;
            }
            const std::string_view cle = Rogne(ligne.substr(0, egal));
            std::string_view valeur = Rogne(ligne.substr(egal + 1));
            if (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"') {
                valeur = valeur.substr(1, valeur.size() - 2);
            }
            valeur = valeur.substr(0, Profil_Ini::Longueur_Maximale);
            if (cle.empty()) {
                continue;
            }
            noms_cles.emplace_back(cle);
            valeurs.emplace(std::make_pair(section, Minuscules(cle)), std::string(valeur));
        }
    }

    std::string Valeur(std::string_view section, std::string_view cle) const
    {
        const auto v = valeurs.find({Minuscules(section), Minuscules(cle)});
        return v == valeurs.end() ? std::string() : v->second;
    }
};

[[noreturn]] void Ecart(const char* quoi, std::string_view section, std::string_view cle,
                        std::string_view obtenu, std::string_view attendu)
{
    std::fprintf(stderr, "%s: [%.*s] %.*s: got %zu bytes \"%.*s\", expected %zu bytes \"%.*s\"\n",
                 quoi, static_cast<int>(section.size()), section.data(),
                 static_cast<int>(cle.size()), cle.data(), obtenu.size(),
                 static_cast<int>(obtenu.size()), obtenu.data(), attendu.size(),
                 static_cast<int>(attendu.size()), attendu.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    const Profil_Ini profil(texte);
    const Modele modele(texte);

    if (profil.Nombre_Sections() != modele.sections.size()) {
        std::fprintf(stderr, "%zu sections indexed, %zu expected\n", profil.Nombre_Sections(),
                     modele.sections.size());
        std::abort();
    }

    // Every value the model holds, asked under its own names and with the letter case changed.
    std::size_t n = 0;
    for (const auto& [noms, attendu] : modele.valeurs) {
        if (++n > 512) {
            break;
        }
        const auto& [s, c] = noms;
        const std::string_view obtenu = profil.Valeur(s, c);
        if (obtenu != attendu) {
            Ecart("value differs from the model", s, c, obtenu, attendu);
        }
        if (obtenu.size() > Profil_Ini::Longueur_Maximale) {
            Ecart("value too long", s, c, obtenu, attendu);
        }
        if (profil.Valeur(Majuscules(s), c) != obtenu) {
            Ecart("letter case changes the value", s, c, profil.Valeur(Majuscules(s), c), obtenu);
        }
        if (brenvale::Lit_Valeur_Ini(profil, s, Majuscules(c)) != obtenu) {
            Ecart("Lit_Valeur_Ini differs from Valeur", s, c, obtenu, obtenu);
        }
    }

    // Names as written, each section against each key, so that a value found where the model
    // has none shows; plus names the text may not hold. Bounded so that one input stays quick.
    std::vector<std::string> sections = modele.noms_sections;
    std::vector<std::string> cles = modele.noms_cles;
    sections.resize(std::min<std::size_t>(sections.size(), 16));
    cles.resize(std::min<std::size_t>(cles.size(), 16));
    sections.emplace_back("FICHIER");
    sections.emplace_back("");
    cles.emplace_back("NbFeatures");
    cles.emplace_back("");
    const Profil_Ini copie = profil;
    for (const auto& s : sections) {
        for (const auto& c : cles) {
            const std::string_view obtenu = profil.Valeur(s, c);
            const std::string attendu = modele.Valeur(s, c);
            if (obtenu != attendu) {
                Ecart("value differs from the model", s, c, obtenu, attendu);
            }
            // A copy answers like the original (the index holds places in the bytes).
            if (copie.Valeur(s, c) != obtenu) {
                Ecart("a copy answers differently", s, c, copie.Valeur(s, c), obtenu);
            }
        }
    }
    return 0;
}
