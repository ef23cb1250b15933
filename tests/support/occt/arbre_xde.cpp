// arbre-xde FICHIER.igs: prints the shape tree that Open CASCADE's XDE reader builds from an
// IGES file (names, assemblies, faces and their colours), as CAD programs built on it see it.
#include <iostream>

#include "support/occt/lecture_xde.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage : arbre-xde FICHIER.igs\n";
        return 1;
    }
    const auto document = brenvale::test::Lecture_XDE(argv[1]);
    std::cout << brenvale::test::Texte_Arbre(document);
    return document.Lu ? 0 : 2;
}
