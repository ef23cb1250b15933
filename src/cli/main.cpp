#include <iostream>
#include <string>
#include <vector>

#include "cli/convertisseur.h"
#include "cli/plateforme.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments = brenvale::Arguments_Du_Programme(argc, argv);
    const int statut = brenvale::Convertir(arguments, brenvale::Environnement_Du_Processus(),
                                           std::cout, std::cerr);
    std::cout.flush();
    return statut;
}
