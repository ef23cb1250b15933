// generer-features [--variee] N [GRAINE] SORTIE.feat: writes a reproducible FEATURE file of N
// features, in a realistic mix or, with --variee, reaching every path of the writers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generateur.h"

int main(int argc, char** argv)
{
    const bool variee = argc > 1 && std::strcmp(argv[1], "--variee") == 0;
    if (variee) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "Usage : generer-features [--variee] N [GRAINE] SORTIE.feat\n");
        return 1;
    }
    const int nombre = std::atoi(argv[1]);
    const unsigned long long graine = argc == 4 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const char* chemin = argv[argc - 1];
    const std::string contenu = variee ? brenvale::banc::Genere_Plaque_Variee(nombre, graine)
                                       : brenvale::banc::Genere_Features(nombre, graine);
    std::FILE* f = std::fopen(chemin, "wb");
    if (f == nullptr || std::fwrite(contenu.data(), 1, contenu.size(), f) != contenu.size() ||
        std::fclose(f) != 0) {
        std::perror(chemin);
        return 2;
    }
    return 0;
}
