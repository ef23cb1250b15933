// A file written through a large in-memory buffer, with every failure turned into a French
// Erreur_Sortie_IGES that names the file and the system's reason.
#pragma once

#include <cstdio>
#include <string>

namespace brenvale {

class Fichier_Sortie {
public:
    // Creates the file, or empties an existing one. Throws Erreur_Sortie_IGES.
    explicit Fichier_Sortie(std::string chemin);
    // Closes a file still open without reporting anything: the caller is already failing.
    ~Fichier_Sortie();
    Fichier_Sortie(const Fichier_Sortie&) = delete;
    Fichier_Sortie& operator=(const Fichier_Sortie&) = delete;

    // The buffer to append to; call Vide_Si_Plein after appending.
    std::string& Tampon() { return tampon_; }
    // Writes the buffer out once it holds a megabyte or more. Throws Erreur_Sortie_IGES.
    void Vide_Si_Plein();
    // Appends the whole content of another file. Throws Erreur_Sortie_IGES.
    void Ajoute_Fichier(const std::string& source);
    // Writes what is left and closes the file, checking both. Throws Erreur_Sortie_IGES.
    void Ferme();

    const std::string& Chemin() const { return chemin_; }

private:
    void Vide();

    std::string chemin_;
    std::FILE* fichier_ = nullptr;
    std::string tampon_;
};

}  // namespace brenvale
