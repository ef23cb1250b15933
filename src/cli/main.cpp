#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/convertisseur.h"
#include "cli/plateforme.h"

int main(int argc, char** argv)
{
    // Before anything opens a file.
    brenvale::Prepare_Processus();
    int statut = brenvale::Conversion_Entree_Illisible;
    try {
        std::ios::sync_with_stdio(false);
        const std::vector<std::string> arguments = brenvale::Arguments_Du_Programme(argc, argv);
        statut = brenvale::Convertir(arguments, brenvale::Environnement_Du_Processus(), std::cout,
                                     std::cerr);
    } catch (const std::bad_alloc&) {
        // Memory too short to take the arguments in: said, never a crash.
        std::cerr << "brenvale-convert : mémoire insuffisante\n";
    }
    std::cout.flush();
    if (!std::cout) {
        // A log lost (a full device, a closed pipe) changes nothing in the conversion; said once.
        std::cerr << "brenvale-convert : le journal n'a pas pu être écrit sur la sortie standard "
                     "(la conversion n'en dépend pas)\n";
    }
    return statut;
}
