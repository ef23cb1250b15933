/*
 * Writes the text of a STEP exchange file: reals and strings in the file's syntax, one instance
 * per line, and the header and tail. `Instance_STEP` appends to the caller's string. Its
 * constructor opens `#n=TYPE(`. Each argument method first calls `Separe`, which puts a comma
 * before any argument that is not first in the instance or in a list. `Fin` closes the instance,
 * so arguments must come between construction and `Fin`. Strings go through `Caractere_UTF8`,
 * which decodes one character at a time, and are escaped into the file's `\X\`, `\X2\` and `\X4\`
 * forms.
 */
#include "step/enregistrements.h"

#include <array>
#include <charconv>
#include <cmath>

namespace brenvale {

namespace {

constexpr std::string_view Fin_Ligne = "\r\n";
constexpr char Chiffres_Hexa[] = "0123456789ABCDEF";

void Ajoute_Hexa(std::string& sortie, char32_t valeur, int chiffres)
{
    // Most significant digit first: 0xE9 on 2 digits gives "E9".
    for (int i = chiffres - 1; i >= 0; --i) {
        sortie += Chiffres_Hexa[(valeur >> (4 * i)) & 0xF];
    }
}

// The character starting at `texte[i]` and the number of its bytes; U+FFFF (never written as
// itself) and 1 when the bytes there are not one UTF-8 character.
std::pair<char32_t, std::size_t> Caractere_UTF8(std::string_view texte, std::size_t i)
{
    // An invalid sequence counts as one byte, so the caller moves on one byte and resynchronises.
    constexpr std::pair<char32_t, std::size_t> invalide{0xFFFF, 1};
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(texte[k]); };
    const unsigned char premier = octet(i);
    if (premier < 0x80) {
        return {premier, 1};
    }
    std::size_t n = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length: 110xxxxx two bytes, 1110xxxx three, 11110xxx
    // four; a stray continuation byte or 0xF8 and above is invalid.
    if ((premier & 0xE0) == 0xC0) {
        n = 2;
        c = premier & 0x1F;
        minimum = 0x80;
    } else if ((premier & 0xF0) == 0xE0) {
        n = 3;
        c = premier & 0x0F;
        minimum = 0x800;
    } else if ((premier & 0xF8) == 0xF0) {
        n = 4;
        c = premier & 0x07;
        minimum = 0x10000;
    } else {
        return invalide;
    }
    // A sequence cut short by the end of the text is invalid.
    if (i + n > texte.size()) {
        return invalide;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((octet(i + k) & 0xC0) != 0x80) {
            return invalide;
        }
        c = (c << 6) | (octet(i + k) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values beyond U+10FFFF and
    // surrogates.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return invalide;
    }
    return {c, n};
}

}  // namespace

void Ajoute_Reel_STEP(std::string& sortie, double v)
{
    if (!std::isfinite(v)) {
        throw Erreur_Brenvale("valeur numérique non finie (infinie ou indéterminée)");
    }
    if (v == 0.0) {
        sortie += "0.";  // -0 included
        return;
    }
    // 17 significant digits, a sign, a point, "e-308": well within 32.
    std::array<char, 32> tampon{};
    // `to_chars` without a format gives the shortest text that reads back to the same double,
    // fixed or exponent form: 1e-05 becomes "1.E-05", 100 becomes "100.".
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), v);
    const std::string_view texte(tampon.data(), static_cast<std::size_t>(r.ptr - tampon.data()));
    const auto e = texte.find('e');
    const std::string_view mantisse = texte.substr(0, e);
    sortie += mantisse;
    // A real in the file needs a decimal point even when it is whole.
    if (mantisse.find('.') == std::string_view::npos) {
        sortie += '.';
    }
    if (e != std::string_view::npos) {
        sortie += 'E';
        sortie += texte.substr(e + 1);
    }
}

void Ajoute_Chaine_STEP(std::string& sortie, std::string_view texte_utf8)
{
    if (texte_utf8.empty()) {
        sortie.append("''");  // most names of the file
        return;
    }
    sortie += '\'';
    bool dans_x2 = false;  // inside a "\X2\" run
    for (std::size_t i = 0; i < texte_utf8.size();) {
        auto [c, n] = Caractere_UTF8(texte_utf8, i);
        i += n;
        // Control characters, C1 controls and undecodable bytes are written as '?'.
        if (c < 0x20 || c == 0x7F || c == 0xFFFF || (c >= 0x80 && c < 0xA0)) {
            c = '?';
        }
        // Characters of the basic plane above U+00FF share one `\X2\` run of four hex digits each,
        // closed by `\X0\` before anything else.
        const bool run = c > 0xFF && c <= 0xFFFF;
        if (dans_x2 && !run) {
            sortie += "\\X0\\";
            dans_x2 = false;
        }
        if (c < 0x80) {
            // A quote or a backslash is written twice.
            if (c == '\'' || c == '\\') {
                sortie += static_cast<char>(c);
            }
            sortie += static_cast<char>(c);
        } else if (c <= 0xFF) {
            // The upper Latin-1 range uses `\X\` and two digits: U+00E9 gives `\X\E9`.
            sortie += "\\X\\";
            Ajoute_Hexa(sortie, c, 2);
        } else if (run) {
            if (!dans_x2) {
                sortie += "\\X2\\";
                dans_x2 = true;
            }
            Ajoute_Hexa(sortie, c, 4);
        } else {
            // Characters beyond the basic plane each get their own eight-digit `\X4\` run, closed
            // at once.
            sortie += "\\X4\\";
            Ajoute_Hexa(sortie, c, 8);
            sortie += "\\X0\\";
        }
    }
    // A run still open at the end is closed before the closing quote.
    if (dans_x2) {
        sortie += "\\X0\\";
    }
    sortie += '\'';
}

Instance_STEP::Instance_STEP(std::string& sortie, std::int64_t numero, std::string_view type)
    : sortie_(sortie)
{
    // Number 12 and type PLANE give "#12=PLANE(".
    sortie_ += '#';
    std::array<char, 24> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), numero);
    sortie_.append(tampon.data(), r.ptr);
    sortie_ += '=';
    sortie_ += type;
    sortie_ += '(';
}

void Instance_STEP::Separe()
{
    // The constructor leaves '(' last, and so does `Debut_Liste`, so the first argument of an
    // instance or of a list gets no comma.
    if (sortie_.back() != '(') {
        sortie_ += ',';
    }
}

Instance_STEP& Instance_STEP::Chaine(std::string_view texte_utf8)
{
    Separe();
    Ajoute_Chaine_STEP(sortie_, texte_utf8);
    return *this;
}

Instance_STEP& Instance_STEP::Reel(double v)
{
    Separe();
    Ajoute_Reel_STEP(sortie_, v);
    return *this;
}

Instance_STEP& Instance_STEP::Reference(std::int64_t numero)
{
    Separe();
    sortie_ += '#';
    std::array<char, 24> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), numero);
    sortie_.append(tampon.data(), r.ptr);
    return *this;
}

Instance_STEP& Instance_STEP::Booleen(bool v)
{
    Separe();
    sortie_ += v ? ".T." : ".F.";
    return *this;
}

Instance_STEP& Instance_STEP::Enumeration(std::string_view nom)
{
    Separe();
    sortie_ += '.';
    sortie_ += nom;
    sortie_ += '.';
    return *this;
}

Instance_STEP& Instance_STEP::Absent()
{
    Separe();
    sortie_ += '$';
    return *this;
}

Instance_STEP& Instance_STEP::Derive()
{
    Separe();
    sortie_ += '*';
    return *this;
}

Instance_STEP& Instance_STEP::Brut(std::string_view texte)
{
    Separe();
    sortie_ += texte;
    return *this;
}

Instance_STEP& Instance_STEP::Debut_Liste()
{
    Separe();
    sortie_ += '(';
    return *this;
}

Instance_STEP& Instance_STEP::Fin_Liste()
{
    // No separator: the list closes straight after its last item, or after '(' when empty.
    sortie_ += ')';
    return *this;
}

Instance_STEP& Instance_STEP::References(std::span<const std::int64_t> numeros)
{
    // Numbers 3 and 7 give "(#3,#7)", preceded by a comma when not first.
    Debut_Liste();
    for (const std::int64_t n : numeros) {
        Reference(n);
    }
    return Fin_Liste();
}

Instance_STEP& Instance_STEP::Triplet(const Point3D& p)
{
    Debut_Liste();
    Reel(p.X);
    Reel(p.Y);
    Reel(p.Z);
    return Fin_Liste();
}

void Instance_STEP::Fin()
{
    // Every instance ends its line with CRLF, as the header and tail do.
    sortie_ += ");";
    sortie_ += Fin_Ligne;
}

std::string En_Tete_STEP(std::string_view description, std::string_view nom,
                         std::string_view horodatage, std::string_view programme)
{
    std::string t = "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION((";
    Ajoute_Chaine_STEP(t, description);
    // Level 2;1: the second edition of the exchange structure, conformance class 1.
    t += "),'2;1');\r\nFILE_NAME(";
    Ajoute_Chaine_STEP(t, nom);
    t += ',';
    Ajoute_Chaine_STEP(t, horodatage);
    // Author and organisation are one empty string each; `programme` fills both the preprocessor
    // and the originating system; authorisation is empty.
    t += ",(''),(''),";
    Ajoute_Chaine_STEP(t, programme);
    t += ',';
    Ajoute_Chaine_STEP(t, programme);
    t += ",'');\r\n"
         "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\r\n"
         "ENDSEC;\r\n"
         "DATA;\r\n";
    return t;
}

// Closes the DATA section opened at the end of `En_Tete_STEP`, then the file.
std::string_view Fin_STEP() { return "ENDSEC;\r\nEND-ISO-10303-21;\r\n"; }

}  // namespace brenvale
