// arbre-step FICHIER.stp: prints what Open CASCADE's XDE reader finds in a STEP file (the
// assembly, each component and the part it places, their names, every face's area, validity and
// colour, and the reader's fail and warning messages), as CAD programs built on it see it.
#include <iostream>

#include "support/occt/relecture_step.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage : arbre-step FICHIER.stp\n";
        return 1;
    }
    const auto lecture = brenvale::test::Lit_STEP(argv[1]);
    std::cout << brenvale::test::Texte_Lecture(lecture);
    return lecture.Lu && lecture.Echecs.empty() ? 0 : 2;
}
