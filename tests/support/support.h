// Helpers shared by the test suites.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/messagerie.h"

namespace brenvale::test {

// Records every message, each kind in its own list, and all of them in order in `tout`
// ("log: ...", "apres-evenements: ...", "boite: ..."). A line given with its severity goes to the
// log like any other, and also to `signales` with its severity and kind.
class Messagerie_Enregistreuse final : public Messagerie {
public:
    struct Signalement {
        Gravite gravite;
        std::string genre;
        std::string texte;
        bool operator==(const Signalement&) const = default;
    };
    std::vector<std::string> log;
    std::vector<std::string> apres_evenements;
    std::vector<std::string> boites;
    std::vector<std::string> tout;
    std::vector<Signalement> signales;

    void Ajoute_Log(std::string_view texte) override;
    void Signale(Gravite gravite, std::string_view genre, std::string_view texte) override;
    void Message_Log(std::string_view texte) override;
    void Boite_Message(std::string_view texte) override;
};

// A fresh empty folder under the system's temporary folder, removed with its content when the
// object goes away.
class Dossier_Temporaire {
public:
    Dossier_Temporaire();
    ~Dossier_Temporaire();
    Dossier_Temporaire(const Dossier_Temporaire&) = delete;
    Dossier_Temporaire& operator=(const Dossier_Temporaire&) = delete;
    const std::filesystem::path& chemin() const { return chemin_; }
    std::filesystem::path operator/(std::string_view nom) const { return chemin_ / nom; }

private:
    std::filesystem::path chemin_;
};

// Whole file as bytes; throws when it cannot be read.
std::string Lit_Fichier(const std::filesystem::path& chemin);
// Writes bytes to a file, replacing it.
void Ecrit_Fichier(const std::filesystem::path& chemin, std::string_view octets);
// The names of the entries of a folder (not of its subfolders), sorted.
std::vector<std::string> Noms_Du_Dossier(const std::filesystem::path& dossier);

// Whether this process reads files whose permission bits forbid it (root; Windows, whose
// permission bits only mark a file read-only).
bool Lit_Sans_Permission();

// What a program run by Lance_Programme did: its exit status (-1 when it did not end by itself)
// and its standard output, lines ending in "\n" (Windows' CR LF turned into LF); its standard
// error is discarded.
struct Execution {
    int statut = -1;
    std::string sortie;
};

// Runs `programme` with `arguments` (paths as the program keeps them: UTF-8 on Windows, passed
// through the wide command line) and the variables `variables` ("NOM=valeur") added to this
// process's environment. The arguments reach the program as they are: no shell reads them.
Execution Lance_Programme(const std::string& programme, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& variables = {});

// Paths of the fixtures and of the examples.
std::filesystem::path Donnee(std::string_view nom);
std::filesystem::path Exemple(std::string_view nom);

}  // namespace brenvale::test
