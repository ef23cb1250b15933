#include <iostream>
#include <string>
#include <vector>

#include "cli/convertisseur.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int statut = brenvale::Convertir(arguments, brenvale::Environnement_Du_Processus(),
                                           std::cout, std::cerr);
    std::cout.flush();
    return statut;
}
