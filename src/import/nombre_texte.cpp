#include "import/nombre_texte.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace brenvale {

Erreur_Nombre_Hors_Limites::Erreur_Nombre_Hors_Limites(std::string_view texte)
    : Erreur_Brenvale("Nombre hors limites : " + std::string(texte))
{
}

namespace {

// Walks a text while jumping over the characters the number rule ignores wherever they stand.
class Lecteur_Compact {
public:
    explicit Lecteur_Compact(std::string_view texte) : texte_(texte) {}

    // The next character that counts, or -1 at the end; does not move on.
    int Courant()
    {
        while (
            position_ < texte_.size() &&
            (texte_[position_] == ' ' || texte_[position_] == '\t' || texte_[position_] == '\n')) {
            ++position_;
        }
        return position_ < texte_.size() ? static_cast<unsigned char>(texte_[position_]) : -1;
    }
    void Avance() { ++position_; }
    std::size_t Position() const { return position_; }
    void Revient(std::size_t position) { position_ = position; }

private:
    std::string_view texte_;
    std::size_t position_ = 0;
};

bool Est_Chiffre(int c) { return c >= '0' && c <= '9'; }

// Exponents are kept within this bound while they are read: far beyond any double either way,
// and small enough that the arithmetic on them never overflows.
constexpr long long Exposant_Borne = 1'000'000'000;

}  // namespace

double Lit_Nombre(std::string_view texte)
{
    bool entier = true;
    return Lit_Nombre(texte, entier);
}

double Lit_Nombre(std::string_view texte, bool& entier)
{
    Lecteur_Compact lecteur(texte);
    // Whatever stands after the number, once the ignored blanks are passed, was not read.
    const auto reste_vide = [&lecteur](std::size_t apres) {
        lecteur.Revient(apres);
        return lecteur.Courant() < 0;
    };
    // A plain "[-]digits[.digits]e[-]digits" text that std::from_chars takes whatever the forms
    // the file used ("+3", ".5", "5.", "1D2").
    std::string propre;
    propre.reserve(texte.size() + 16);

    int c = lecteur.Courant();
    if (c == '+' || c == '-') {
        if (c == '-') {
            propre.push_back('-');
        }
        lecteur.Avance();
        c = lecteur.Courant();
    }

    // Decimal order of the first significant digit, used only to tell an overflow from an
    // underflow when from_chars reports a value out of range.
    long long chiffres_entiers_significatifs = 0;
    long long zeros_fraction_en_tete = 0;
    bool significatif_vu = false;
    bool chiffre_vu = false;

    std::string entiers;
    while (Est_Chiffre(c)) {
        chiffre_vu = true;
        if (c != '0' || significatif_vu) {
            significatif_vu = true;
            ++chiffres_entiers_significatifs;
        }
        entiers.push_back(static_cast<char>(c));
        lecteur.Avance();
        c = lecteur.Courant();
    }
    std::string fraction;
    if (c == '.') {
        lecteur.Avance();
        c = lecteur.Courant();
        while (Est_Chiffre(c)) {
            chiffre_vu = true;
            if (!significatif_vu) {
                if (c == '0') {
                    ++zeros_fraction_en_tete;
                } else {
                    significatif_vu = true;
                }
            }
            fraction.push_back(static_cast<char>(c));
            lecteur.Avance();
            c = lecteur.Courant();
        }
    }
    if (!chiffre_vu) {
        entier = reste_vide(0);
        return 0.0;
    }

    // An exponent counts only when at least one digit follows its letter and sign; otherwise the
    // number ends before the letter ("1E" reads 1).
    long long exposant = 0;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        const std::size_t avant_exposant = lecteur.Position();
        lecteur.Avance();
        c = lecteur.Courant();
        bool exposant_negatif = false;
        if (c == '+' || c == '-') {
            exposant_negatif = c == '-';
            lecteur.Avance();
            c = lecteur.Courant();
        }
        if (Est_Chiffre(c)) {
            while (Est_Chiffre(c)) {
                if (exposant < Exposant_Borne) {
                    exposant = exposant * 10 + (c - '0');
                }
                lecteur.Avance();
                c = lecteur.Courant();
            }
            if (exposant_negatif) {
                exposant = -exposant;
            }
        } else {
            lecteur.Revient(avant_exposant);
        }
    }
    entier = reste_vide(lecteur.Position());
    if (!significatif_vu) {
        return 0.0;  // only zeros, whatever the exponent
    }

    propre += entiers.empty() ? std::string("0") : entiers;
    if (!fraction.empty()) {
        propre.push_back('.');
        propre += fraction;
    }
    propre.push_back('e');
    propre += std::to_string(exposant);

    double valeur = 0.0;
    const char* debut = propre.data();
    const char* fin = propre.data() + propre.size();
    const auto [ptr, ec] = std::from_chars(debut, fin, valeur, std::chars_format::scientific);
    if (ec == std::errc::result_out_of_range) {
        const long long ordre = chiffres_entiers_significatifs > 0
                                    ? exposant + chiffres_entiers_significatifs
                                    : exposant - zeros_fraction_en_tete;
        if (ordre > 0) {
            throw Erreur_Nombre_Hors_Limites(texte);
        }
        return 0.0;
    }
    if (ec != std::errc() || ptr != fin || !std::isfinite(valeur)) {
        // The text built above is always well formed; reaching here means a value that no
        // double holds.
        throw Erreur_Nombre_Hors_Limites(texte);
    }
    return valeur == 0.0 ? 0.0 : valeur;
}

std::string Texte_Nombre(double valeur)
{
    std::array<char, 32> texte{};
    const auto r = std::to_chars(texte.data(), texte.data() + texte.size(), valeur);
    return std::string(texte.data(), r.ptr);
}

std::int16_t Arrondi_Entier16(double valeur)
{
    constexpr double minimum = std::numeric_limits<std::int16_t>::min();
    constexpr double maximum = std::numeric_limits<std::int16_t>::max();
    if (!(valeur >= minimum - 1.0 && valeur <= maximum + 1.0)) {
        return 0;  // NaN lands here too
    }
    double arrondi = std::floor(valeur);
    const double reste = valeur - arrondi;  // exact at this magnitude
    if (reste > 0.5 || (reste == 0.5 && std::fmod(arrondi, 2.0) != 0.0)) {
        arrondi += 1.0;
    }
    if (arrondi < minimum || arrondi > maximum) {
        return 0;
    }
    return static_cast<std::int16_t>(arrondi);
}

}  // namespace brenvale
