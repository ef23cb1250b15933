// What the two XDE readers of the tests (IGES in lecture_xde.cpp, STEP in relecture_step.cpp)
// take from a document alike. Open CASCADE's types: for the readers' own sources only, never for
// the tests, which see lecture_xde.h and relecture_step.h.
#pragma once

#include <string>

#include <Quantity_Color.hxx>
#include <TDF_Label.hxx>

#include "support/occt/lecture_xde.h"

namespace brenvale::test {

// The label's name as UTF-8 (XDE decoded the file's bytes); "" when it has none.
std::string Nom_Label(const TDF_Label& label);

// The colour in 0..255 per channel, as XDE holds it (sRGB).
Couleur_RVB Vers_RVB(const Quantity_Color& c);

}  // namespace brenvale::test
