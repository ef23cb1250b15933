// arbre-xde [--visibles] FICHIER.igs: prints the shape tree that Open CASCADE's XDE reader builds
// from an IGES file (names, assemblies, faces and their colours), as CAD programs built on it see
// it.
#include <iostream>
#include <string_view>

#include "support/occt/lecture_xde.h"

int main(int argc, char** argv)
{
    const bool visibles = argc == 3 && std::string_view(argv[1]) == "--visibles";
    if (argc != 2 && !visibles) {
        std::cerr << "Usage : arbre-xde [--visibles] FICHIER.igs\n";
        return 1;
    }
    const auto document = brenvale::test::Lecture_XDE(argv[argc - 1], visibles);
    std::cout << brenvale::test::Texte_Arbre(document);
    return document.Lu ? 0 : 2;
}
