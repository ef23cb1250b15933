#include "import/profil_ini.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace brenvale {

namespace {

constexpr std::uint32_t Aucune_Section = std::numeric_limits<std::uint32_t>::max();

bool Est_Blanc(char c) { return c == ' ' || c == '\t'; }

// [debut, fin) without the blanks at either end.
void Rogne(const std::string& octets, std::size_t& debut, std::size_t& fin)
{
    while (debut < fin && Est_Blanc(octets[debut])) {
        ++debut;
    }
    while (fin > debut && Est_Blanc(octets[fin - 1])) {
        --fin;
    }
}

// ASCII folding only: the names of the format are ASCII, and 8-bit bytes must stay as they are
// whatever the machine's locale.
void Minuscules(std::string_view nom, std::string& tampon)
{
    tampon.assign(nom.data(), nom.size());
    for (char& c : tampon) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

std::uint64_t Clef_Valeur(std::uint32_t section, std::uint32_t cle)
{
    return (static_cast<std::uint64_t>(section) << 32) | cle;
}

}  // namespace

Profil_Ini::Profil_Ini(std::string octets) : octets_(std::move(octets)) { Indexe(); }

void Profil_Ini::Indexe()
{
    const std::size_t taille = octets_.size();
    // Sized once, so that the tables of a FEATURE file never rehash while they fill: a value needs
    // an "=" and a section a "[". Counted from those bytes rather than from the lines, so that
    // lines without either (megabytes of empty lines) reserve nothing; and no more than a value
    // per 16 bytes and a section per 32 (a FEATURE file's lines are longer), so that a line of
    // "=" reserves no more than a file of short keys would: about twice its size. A file beyond
    // that makes the tables grow as they fill.
    const auto egales = static_cast<std::size_t>(std::count(octets_.begin(), octets_.end(), '='));
    const auto crochets = static_cast<std::size_t>(std::count(octets_.begin(), octets_.end(), '['));
    valeurs_.reserve(std::min(egales, taille / 16) + 1);
    sections_.reserve(std::min(crochets, taille / 32) + 1);
    std::uint32_t courante = Aucune_Section;
    std::string tampon;
    std::size_t debut_ligne = 0;
    while (debut_ligne < taille) {
        std::size_t fin_ligne = debut_ligne;
        while (fin_ligne < taille && octets_[fin_ligne] != '\n' && octets_[fin_ligne] != '\r') {
            ++fin_ligne;
        }
        const std::size_t suivante = fin_ligne + 1;  // CR LF gives an empty line in between

        std::size_t debut = debut_ligne;
        std::size_t fin = fin_ligne;
        Rogne(octets_, debut, fin);
        if (debut < fin && octets_[debut] == '[') {
            const char* const ligne = octets_.data();
            const void* fermante = std::memchr(ligne + debut + 1, ']', fin - debut - 1);
            if (fermante == nullptr) {
                // Keys under a broken header must not slip into the section above it.
                courante = Aucune_Section;
            } else {
                std::size_t debut_nom = debut + 1;
                std::size_t fin_nom =
                    static_cast<std::size_t>(static_cast<const char*>(fermante) - ligne);
                Rogne(octets_, debut_nom, fin_nom);
                Minuscules(std::string_view(ligne + debut_nom, fin_nom - debut_nom), tampon);
                const auto [place, nouvelle] =
                    sections_.try_emplace(tampon, static_cast<std::uint32_t>(sections_.size()));
                // A later copy of a section adds nothing to it, not even the keys it lacks.
                courante = nouvelle ? place->second : Aucune_Section;
            }
        } else if (debut < fin && courante != Aucune_Section) {
            const char* const ligne = octets_.data();
            const void* egal = std::memchr(ligne + debut, '=', fin - debut);
            if (egal != nullptr) {
                const std::size_t position_egal =
                    static_cast<std::size_t>(static_cast<const char*>(egal) - ligne);
                std::size_t debut_cle = debut;
                std::size_t fin_cle = position_egal;
                Rogne(octets_, debut_cle, fin_cle);
                std::size_t debut_valeur = position_egal + 1;
                std::size_t fin_valeur = fin;
                Rogne(octets_, debut_valeur, fin_valeur);
                if (fin_valeur - debut_valeur >= 2 && octets_[debut_valeur] == '"' &&
                    octets_[fin_valeur - 1] == '"') {
                    ++debut_valeur;
                    --fin_valeur;
                }
                if (fin_valeur - debut_valeur > Longueur_Maximale) {
                    fin_valeur = debut_valeur + Longueur_Maximale;
                }
                if (debut_cle < fin_cle) {
                    Minuscules(std::string_view(ligne + debut_cle, fin_cle - debut_cle), tampon);
                    Ajoute(courante, tampon, {debut_valeur, fin_valeur - debut_valeur});
                }
            }
        }
        debut_ligne = suivante;
    }
}

void Profil_Ini::Ajoute(std::uint32_t section, const std::string& cle, Etendue valeur)
{
    auto place = cles_.find(cle);
    if (place == cles_.end()) {
        place = cles_.emplace(cle, static_cast<std::uint32_t>(cles_.size())).first;
    }
    valeurs_.try_emplace(Clef_Valeur(section, place->second), valeur);
}

Profil_Ini::Section_Trouvee Profil_Ini::Trouve_Section(std::string_view section) const
{
    Section_Trouvee trouvee;
    std::string tampon;
    Minuscules(section, tampon);
    const auto place = sections_.find(tampon);
    if (place != sections_.end()) {
        trouvee.profil_ = this;
        trouvee.numero_ = place->second;
    }
    return trouvee;
}

std::string_view Profil_Ini::Section_Trouvee::Valeur(std::string_view cle) const
{
    if (profil_ == nullptr) {
        return {};
    }
    std::string tampon;
    Minuscules(cle, tampon);
    const auto cle_trouvee = profil_->cles_.find(tampon);
    if (cle_trouvee == profil_->cles_.end()) {
        return {};
    }
    const auto valeur = profil_->valeurs_.find(Clef_Valeur(numero_, cle_trouvee->second));
    if (valeur == profil_->valeurs_.end()) {
        return {};
    }
    return std::string_view(profil_->octets_.data() + valeur->second.debut,
                            valeur->second.longueur);
}

std::vector<std::string_view> Profil_Ini::Noms_Sections() const
{
    std::vector<std::string_view> noms;
    noms.reserve(sections_.size());
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        noms.emplace_back(sections_.Debut()[i].first);
    }
    return noms;
}

std::string_view Profil_Ini::Valeur(std::string_view section, std::string_view cle) const
{
    return Trouve_Section(section).Valeur(cle);
}

std::string Lit_Valeur_Ini(const Profil_Ini& profil, std::string_view section, std::string_view cle)
{
    return std::string(profil.Valeur(section, cle));
}

}  // namespace brenvale
