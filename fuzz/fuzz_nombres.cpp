// Fuzz target: the number rule, the 16-bit rounding, the point parser and the display texts.
//
// Oracles: a number is finite or the text is reported out of range, never -0; a stop character
// appended to a text changes nothing; plain decimal texts read as strtod reads them; rounding
// never leaves 16 bits and stays within a half of the value; a point is finite and at most one
// message box is shown for it; a display text is valid UTF-8 (checked with glibc's iconv) and
// shown unchanged a second time.
#include <iconv.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/messagerie.h"
#include "import/nombre_texte.h"
#include "import/relecture.h"
#include "import/texte_affichable.h"

namespace {

using namespace brenvale;

[[noreturn]] void Echec(const char* quoi, std::string_view texte)
{
    std::fprintf(stderr, "%s: \"%.*s\"\n", quoi, static_cast<int>(texte.size()), texte.data());
    std::abort();
}

// The value, or nothing when the text is out of range.
std::optional<double> Nombre(std::string_view texte)
{
    try {
        return Lit_Nombre(texte);
    } catch (const Erreur_Nombre_Hors_Limites&) {
        return std::nullopt;
    }
}

// "-?digits(.digits)?(e-?digits)?" in at most 40 characters: a text strtod reads the same way.
bool Decimal_Simple(std::string_view t)
{
    if (t.empty() || t.size() > 40) {
        return false;
    }
    std::size_t i = 0;
    const auto chiffres = [&] {
        const std::size_t debut = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            ++i;
        }
        return i > debut;
    };
    if (t[i] == '-') {
        ++i;
    }
    if (!chiffres()) {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!chiffres()) {
            return false;
        }
    }
    if (i < t.size() && t[i] == 'e') {
        ++i;
        if (i < t.size() && t[i] == '-') {
            ++i;
        }
        if (!chiffres()) {
            return false;
        }
    }
    return i == t.size();
}

class Compteur_Boites final : public Messagerie {
public:
    int boites = 0;
    void Ajoute_Log(std::string_view) override {}
    void Message_Log(std::string_view) override {}
    void Boite_Message(std::string_view) override { ++boites; }
};

bool Est_UTF8(const std::string& texte)
{
    static iconv_t conversion = iconv_open("UTF-8", "UTF-8");
    if (conversion == reinterpret_cast<iconv_t>(-1)) {
        std::abort();
    }
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> sortie(texte.size() + 16);
    char* entree = const_cast<char*>(texte.data());
    std::size_t reste_entree = texte.size();
    char* place = sortie.data();
    std::size_t reste_sortie = sortie.size();
    return iconv(conversion, &entree, &reste_entree, &place, &reste_sortie) !=
               static_cast<std::size_t>(-1) &&
           reste_entree == 0;
}

void Verifie_Arrondi(double v, std::string_view texte)
{
    const std::int16_t n = Arrondi_Entier16(v);
    if (std::isfinite(v) && std::fabs(v) <= 32767.0 && std::fabs(n - v) > 0.5) {
        Echec("rounding strays more than a half", texte);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);

    const std::optional<double> valeur = Nombre(texte);
    if (valeur) {
        if (!std::isfinite(*valeur)) {
            Echec("a number that is not finite", texte);
        }
        if (*valeur == 0.0 && std::signbit(*valeur)) {
            Echec("negative zero", texte);
        }
        Verifie_Arrondi(*valeur, texte);
    }
    const std::optional<double> suivi = Nombre(texte + ";");
    if (suivi != valeur) {
        Echec("a stop character changes the number", texte);
    }
    if (valeur && Decimal_Simple(texte)) {
        const double attendu = std::strtod(texte.c_str(), nullptr);
        if (attendu != *valeur && !(attendu == 0.0 && *valeur == 0.0)) {
            Echec("differs from strtod", texte);
        }
    }

    // Any bit pattern, NaN and infinities included, goes through the rounding without UB.
    if (taille >= sizeof(double)) {
        double brut = 0.0;
        std::memcpy(&brut, donnees, sizeof brut);
        Verifie_Arrondi(brut, texte);
    }

    Compteur_Boites messages;
    const Point3D p = Lit_Point(texte, messages);
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) {
        Echec("a point that is not finite", texte);
    }
    if (messages.boites > 1) {
        Echec("more than one message box for a point", texte);
    }

    const std::string affichable = Texte_Affichable(texte);
    if (!Est_UTF8(affichable)) {
        Echec("display text is not UTF-8", texte);
    }
    if (Texte_Affichable(affichable) != affichable) {
        Echec("display text changes when shown again", texte);
    }
    return 0;
}
