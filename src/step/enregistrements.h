// The record layer of the STEP output (the exchange structure of ISO 10303-21): instances
// "#12=CARTESIAN_POINT('',(0.,5.,20.));", strings, reals, references and lists.
//
// Every text of the file is made here: the entity writers (step/entites.h) only list each
// instance's parameters in order, as the IGES entity writers list theirs. No locale is consulted:
// the decimal point is always ".". Every instance ends with CR LF, as the IGES records do, so that
// the file is the same on every system.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "geometry/geometrie.h"

namespace brenvale {

// Appends v with the fewest digits that read back as the same double (std::to_chars' shortest
// form) in the syntax of a STEP real: always a decimal point, an exponent as "E" ("5.", "0.25",
// "-12.5", "1.E-07", "1.5E+20"). -0 is written "0.". A value that is not finite throws
// Erreur_Brenvale: no infinity or NaN ever reaches a file.
void Ajoute_Reel_STEP(std::string& sortie, double v);

// Appends the UTF-8 text as a STEP string between apostrophes. Printable ASCII stays as it is,
// but for the apostrophe, doubled, and the backslash, doubled. A character of ISO 8859-1's upper
// half (U+00A0 to U+00FF) is "\X\" and its two hexadecimal digits ("é" is "\X\E9"); any other
// character beyond ASCII is in a "\X2\...\X0\" run of four hexadecimal digits each ("€" is
// "\X2\20AC\X0\"), or "\X4\...\X0\" of eight beyond the first 65,536. Control characters and
// bytes that are not UTF-8 become "?": a string of the file holds no control character, and a
// name that reaches a CAD program's tree stays on one line.
void Ajoute_Chaine_STEP(std::string& sortie, std::string_view texte_utf8);

// One instance being appended to a text. The constructor writes "#n=TYPE(", each member one
// parameter (a comma before every parameter that does not open the instance or a list), Fin
// ");" and the line end.
class Instance_STEP {
public:
    Instance_STEP(std::string& sortie, std::int64_t numero, std::string_view type);

    Instance_STEP& Chaine(std::string_view texte_utf8);  // see Ajoute_Chaine_STEP
    Instance_STEP& Reel(double v);                       // see Ajoute_Reel_STEP
    Instance_STEP& Reference(std::int64_t numero);       // "#12"
    Instance_STEP& Booleen(bool v);                      // ".T." or ".F."
    Instance_STEP& Enumeration(std::string_view nom);    // ".BOTH."
    Instance_STEP& Absent();                             // "$"
    Instance_STEP& Derive();                             // "*"
    // A parameter written as it is given: a typed value ("LENGTH_MEASURE(1.E-07)").
    Instance_STEP& Brut(std::string_view texte);
    Instance_STEP& Debut_Liste();  // "("
    Instance_STEP& Fin_Liste();    // ")"
    // The list of references "(#1,#2)".
    Instance_STEP& References(std::span<const std::int64_t> numeros);
    // The list of three reals "(x,y,z)".
    Instance_STEP& Triplet(const Point3D& p);
    void Fin();

private:
    void Separe();
    std::string& sortie_;
};

// The header section and the opening of the data section: ISO 10303-21, then FILE_DESCRIPTION
// with `description`, FILE_NAME with the file's `nom`, its `horodatage` (ISO 8601), no author
// nor organisation, and the program as preprocessor and originating system, then FILE_SCHEMA:
// AUTOMOTIVE_DESIGN (AP214). The texts are UTF-8.
std::string En_Tete_STEP(std::string_view description, std::string_view nom,
                         std::string_view horodatage, std::string_view programme);

// The end of the data section and of the exchange structure.
std::string_view Fin_STEP();

}  // namespace brenvale
