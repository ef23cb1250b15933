// The fixed pictures' formatter against the exact conversion of the standard library.
//
// Ajoute_Reel formats most values from the scaled integer; its bytes must be those of
// std::to_chars (fixed, same precision) with the minus of a value that rounds to zero taken off.
// The cases sweep what can go wrong in the scaled path: exact ties (odd multiples of 2^-5, 2^-4
// and 2^-2 for four, three and one decimals), the doubles next to ties, values that round to
// zero on either side, negative zero, the edge of the fast path (2^52 / 10^d) and beyond, tiny
// and subnormal values, and millions of random doubles from a fixed seed.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "iges/nombres.h"

namespace brenvale {
namespace {

std::string Reference(double v, int decimales)
{
    std::array<char, 400> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), v,
                                 std::chars_format::fixed, decimales);
    std::string texte(tampon.data(), r.ptr);
    if (texte[0] == '-' && texte.find_first_not_of("-0.") == std::string::npos) {
        texte.erase(0, 1);
    }
    return texte;
}

// Counts mismatches and reports the first few, so that a fault shows its values without flooding.
class Comparaison {
public:
    void operator()(double v, int decimales)
    {
        std::string texte = "<";
        Ajoute_Reel(texte, v, decimales);
        std::string attendu = "<";
        attendu += Reference(v, decimales);
        if (texte != attendu && ++ecarts_ <= 10) {
            ADD_FAILURE() << std::hexfloat << v << " with " << decimales << " decimals: " << texte
                          << " instead of " << attendu;
        }
        ++cas_;
    }
    std::int64_t cas() const { return cas_; }

private:
    std::int64_t cas_ = 0;
    std::int64_t ecarts_ = 0;
};

constexpr std::array<int, 3> Precisions{1, 3, 4};

// The value, its two finite neighbours and the opposite of all three.
void Voisinage(Comparaison& compare, double v, int decimales)
{
    for (const double w : {v, std::nextafter(v, -INFINITY), std::nextafter(v, INFINITY)}) {
        if (!std::isfinite(w)) {
            continue;
        }
        compare(w, decimales);
        compare(-w, decimales);
    }
}

TEST(Nombres, TiesAndTheirNeighboursRoundAsToChars)
{
    Comparaison compare;
    for (const int d : Precisions) {
        // A tie v * 10^d = m + 1/2 is a double only when 5^d divides 2m + 1: v is an odd multiple
        // of 2^-(d+1). Sweep those up to 2^20 and near the top of the fast path.
        const double pas = std::ldexp(1.0, -(d + 1));
        for (std::int64_t k = 1; k < (std::int64_t{1} << 21); k += 2) {
            Voisinage(compare, static_cast<double>(k) * pas, d);
        }
        const double haut = std::ldexp(1.0, 52) / std::pow(10.0, d);
        for (std::int64_t k = -4000; k <= 4000; ++k) {
            const double v = std::floor(haut) + static_cast<double>(k) * 0.5;
            Voisinage(compare, v, d);
        }
        // Decimal midpoints that are not doubles: the nearest double decides.
        for (std::int64_t k = 0; k < 200000; ++k) {
            const double v = (static_cast<double>(k) + 0.5) / std::pow(10.0, d);
            Voisinage(compare, v, d);
        }
    }
    EXPECT_GT(compare.cas(), 20'000'000);
}

TEST(Nombres, ZerosTinyAndHugeValuesAsToChars)
{
    Comparaison compare;
    for (const int d : Precisions) {
        for (const double v : {0.0,
                               -0.0,
                               1e-300,
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               0.5e-4,
                               0.49999e-4,
                               0.5e-3,
                               0.05,
                               0.25,
                               0.75,
                               1e-5,
                               4.9999999999999996e-05,
                               5.0000000000000002e-05,
                               9.99995,
                               99999.99995,
                               4503599627370495.5,
                               4503599627370496.0,
                               9007199254740993.0,
                               1e15,
                               1e16,
                               1e22,
                               1e300,
                               std::numeric_limits<double>::max()}) {
            Voisinage(compare, v, d);
        }
        for (int e = -1074; e <= 1023; ++e) {
            Voisinage(compare, std::ldexp(1.0, e), d);
            Voisinage(compare, std::ldexp(1.0, e) * 0.7, d);
        }
        for (int e = -320; e <= 308; ++e) {
            Voisinage(compare, std::pow(10.0, e), d);
            Voisinage(compare, 5.0 * std::pow(10.0, e), d);
        }
    }
    std::string s;
    Ajoute_Reel(s, -0.0, 4);
    Ajoute_Reel(s, -0.00004, 4);
    Ajoute_Reel(s, -0.04, 1);
    EXPECT_EQ(s, "0.00000.00000.0");
}

TEST(Nombres, RandomDoublesAsToChars)
{
    Comparaison compare;
    std::mt19937_64 alea(20261213);
    // Random bit patterns (all magnitudes) and random values in the range of real parts.
    std::uniform_real_distribution<double> pieces(-1e6, 1e6);
    std::uniform_int_distribution<int> exposants(-40, 60);
    for (int i = 0; i < 1'000'000; ++i) {
        std::uint64_t bits = alea();
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) {
            continue;
        }
        for (const int d : Precisions) {
            compare(v, d);
        }
        const double piece = pieces(alea);
        const double echelle = std::ldexp(pieces(alea), exposants(alea));
        for (const int d : Precisions) {
            compare(piece, d);
            compare(echelle, d);
            // Values with a few decimals, as a drawing holds them, then scaled like the geometry.
            const double arrondi = std::round(piece * 1e4) / 1e4;
            compare(arrondi, d);
            compare(arrondi * 3.0 / 7.0, d);
        }
    }
    EXPECT_GT(compare.cas(), 10'000'000);
}

}  // namespace
}  // namespace brenvale
