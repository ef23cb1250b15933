#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/convertisseur.h"
#include "cli/plateforme.h"

int main(int argc, char** argv)
{
    try {
        // Before anything opens a file.
        brenvale::Prepare_Processus();
        std::ios::sync_with_stdio(false);
        const std::vector<std::string> arguments = brenvale::Arguments_Du_Programme(argc, argv);
        const int statut = brenvale::Convertir(arguments, brenvale::Environnement_Du_Processus(),
                                               std::cout, std::cerr);
        std::cout.flush();
        if (!std::cout) {
            // A log lost (a full device, a closed pipe) changes nothing in the conversion; said
            // once.
            std::cerr << "brenvale-convert : le journal n'a pas pu être écrit sur la sortie "
                         "standard (la conversion n'en dépend pas)\n";
        }
        return statut;
    } catch (const std::bad_alloc&) {
        // Memory ran out outside the steps that report it themselves (reading, writing): at the
        // program's start or between two steps, before any output replaced the earlier file.
        // Standard error is unbuffered: saying so needs no memory.
        std::fputs("brenvale-convert : mémoire insuffisante\n", stderr);
        return brenvale::Conversion_Entree_Illisible;
    }
}
