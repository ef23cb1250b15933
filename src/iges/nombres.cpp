#include "iges/nombres.h"

#include <array>
#include <charconv>
#include <cmath>

#include "geometry/geometrie.h"

namespace brenvale {

void Ajoute_Entier(std::string& sortie, std::int64_t v)
{
    std::array<char, 24> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), v);
    sortie.append(tampon.data(), static_cast<std::size_t>(r.ptr - tampon.data()));
}

namespace {

// The slow path: libstdc++'s exact conversion, with the minus of a value that rounds to zero
// taken off.
void Ajoute_Reel_Exact(std::string& sortie, double v, int decimales)
{
    // 309 integer digits at most for a double, a sign, a point and the decimals.
    std::array<char, 340> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), v,
                                 std::chars_format::fixed, decimales);
    const char* debut = tampon.data();
    if (*debut == '-') {
        bool nul = true;
        for (const char* c = debut + 1; c != r.ptr; ++c) {
            if (*c != '0' && *c != '.') {
                nul = false;
                break;
            }
        }
        if (nul) {
            ++debut;  // "-0.0000" is written "0.0000"
        }
    }
    sortie.append(debut, static_cast<std::size_t>(r.ptr - debut));
}

constexpr std::array<double, 5> Puissances_Dix{1.0, 10.0, 100.0, 1000.0, 10000.0};

// The value's exact decimal value times 10^decimales, rounded to the nearest integer with ties to
// even, when that can be proven with doubles; nothing otherwise (the caller takes the slow path).
//
// p = v * 10^d rounded to a double. Rounding to nearest is monotonic and every n + 1/2 with
// |n| < 2^52 is a double, so when p is not exactly such a midpoint, the exact product lies on the
// same side of it as p and rounds to the same integer as p. When p is a midpoint, the exact
// residual of the product (fma) says on which side the exact product lies, or that it is a true
// tie, which goes to the even integer as nearbyint does under the default rounding mode.
bool Entier_Echelonne(double v, int decimales, std::int64_t& n)
{
    const double echelle = Puissances_Dix[static_cast<std::size_t>(decimales)];
    const double p = v * echelle;
    const double a = std::fabs(p);
    if (!(a < 0x1p52)) {
        return false;
    }
    // Below 2^52, adding 2^52 leaves no fraction bit: the sum is rounded to an integer, to nearest
    // with ties to even, and the subtraction is exact. (The library's nearbyint does the same but
    // saves and restores the floating-point environment on every call.) Without -ffast-math the
    // compiler may not fold the two operations away.
    constexpr double decalage = 0x1p52;
    double entier = (a + decalage) - decalage;
    const double reste = a - entier;  // exact: a and entier are within one of each other
    if (reste == 0.5 || reste == -0.5) {
        // a is a midpoint: the exact product's residual, computed in the sign of p, decides.
        const double residu = std::fma(v, echelle, -p);  // exact: |v| >= 2^-15, far from underflow
        const double vers_zero = p < 0 ? -residu : residu;  // positive: |exact| > a
        if (vers_zero > 0.0) {
            entier = std::floor(a) + 1.0;
        } else if (vers_zero < 0.0) {
            entier = std::floor(a);
        }
    }
    const auto absolu = static_cast<std::int64_t>(entier);
    n = p < 0 ? -absolu : absolu;
    return true;
}

constexpr char Paires_Chiffres[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

void Ajoute_Reel(std::string& sortie, double v, int decimales)
{
    if (!std::isfinite(v)) {
        throw Erreur_Brenvale("valeur numérique non finie (infinie ou indéterminée)");
    }
    std::int64_t n = 0;
    if (decimales < 1 || decimales > 4 || !Entier_Echelonne(v, decimales, n)) {
        Ajoute_Reel_Exact(sortie, v, decimales);
        return;
    }
    // Digits from the right into a buffer: |n| < 2^52 has at most 16 digits, plus point and sign.
    std::array<char, 24> tampon{};
    char* fin = tampon.data() + tampon.size();
    char* c = fin;
    std::uint64_t reste = static_cast<std::uint64_t>(n < 0 ? -n : n);
    int places = decimales;
    while (places >= 2) {
        const std::size_t k = static_cast<std::size_t>(reste % 100) * 2;
        reste /= 100;
        *--c = Paires_Chiffres[k + 1];
        *--c = Paires_Chiffres[k];
        places -= 2;
    }
    // What is left of the decimals (or all of them when the value is small), digit by digit.
    while (places > 0) {
        *--c = static_cast<char>('0' + reste % 10);
        reste /= 10;
        --places;
    }
    *--c = '.';
    while (reste >= 100) {
        const std::size_t k = static_cast<std::size_t>(reste % 100) * 2;
        reste /= 100;
        *--c = Paires_Chiffres[k + 1];
        *--c = Paires_Chiffres[k];
    }
    if (reste >= 10) {
        const std::size_t k = static_cast<std::size_t>(reste) * 2;
        *--c = Paires_Chiffres[k + 1];
        *--c = Paires_Chiffres[k];
    } else {
        *--c = static_cast<char>('0' + reste);
    }
    if (n < 0) {
        *--c = '-';
    }
    sortie.append(c, static_cast<std::size_t>(fin - c));
}

std::string Texte_Reel(double v, int decimales)
{
    std::string s;
    Ajoute_Reel(s, v, decimales);
    return s;
}

}  // namespace brenvale
