// The base of every error the core raises on purpose.
#pragma once

#include <stdexcept>
#include <string>

namespace brenvale {

// what() is a French sentence for the user.
class Erreur_Brenvale : public std::runtime_error {
public:
    explicit Erreur_Brenvale(const std::string& texte);
    explicit Erreur_Brenvale(const char* texte);
};

}  // namespace brenvale
