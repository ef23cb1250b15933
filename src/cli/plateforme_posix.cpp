#include "cli/plateforme.h"

namespace brenvale {

std::vector<std::string> Arguments_Du_Programme(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::tm Heure_UTC(std::time_t moment)
{
    std::tm resultat{};
    gmtime_r(&moment, &resultat);
    return resultat;
}

std::tm Heure_Locale(std::time_t moment)
{
    std::tm resultat{};
    localtime_r(&moment, &resultat);
    return resultat;
}

std::optional<Reglages_Regionaux> Reglages_Utilisateur(const std::tm& /*moment*/)
{
    return std::nullopt;
}

}  // namespace brenvale
