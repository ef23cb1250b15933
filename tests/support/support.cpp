/*
 * Implements the shared test helpers: a message sink, a self-deleting temporary folder, whole-file
 * reading and writing, fixture paths and folder listings. The sink keeps every message in its
 * per-kind list and also a prefixed copy in `tout`, so tests can check both what was sent and the
 * order across kinds. The folder helper gets a unique name by retrying random names, and on
 * destruction it restores owner rights before deleting.
 */
#include "support/support.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace brenvale::test {

void Messagerie_Enregistreuse::Ajoute_Log(std::string_view texte)
{
    log.emplace_back(texte);
    tout.push_back("log: " + std::string(texte));
}

void Messagerie_Enregistreuse::Signale(Gravite gravite, std::string_view genre,
                                       std::string_view texte)
{
    signales.push_back({gravite, std::string(genre), std::string(texte)});
    // Going through Ajoute_Log puts the text in `log` and in `tout` as "log: <texte>", so in
    // `tout` a report looks like a plain log line, and only `signales` keeps its severity and
    // kind.
    Ajoute_Log(texte);
}

void Messagerie_Enregistreuse::Message_Log(std::string_view texte)
{
    apres_evenements.emplace_back(texte);
    tout.push_back("apres-evenements: " + std::string(texte));
}

void Messagerie_Enregistreuse::Boite_Message(std::string_view texte)
{
    boites.emplace_back(texte);
    tout.push_back("boite: " + std::string(texte));
}

Dossier_Temporaire::Dossier_Temporaire()
{
    std::random_device alea;
    for (int essai = 0; essai < 100; ++essai) {
        // Two random numbers are joined into one name, for example "brenvale-test-" + "123" +
        // "456".
        auto candidat = std::filesystem::temp_directory_path() /
                        ("brenvale-test-" + std::to_string(alea()) + std::to_string(alea()));
        // create_directory returns false when the name already exists, so a collision just moves
        // on to the next try; after 100 failed tries the constructor throws and no object exists.
        if (std::filesystem::create_directory(candidat)) {
            chemin_ = candidat;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

Dossier_Temporaire::~Dossier_Temporaire()
{
    std::error_code ec;
    // Owner rights are added back on the folder itself first, so a test that removed them does not
    // block remove_all; the error_code forms keep the destructor from throwing.
    std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(chemin_, ec);
}

std::string Lit_Fichier(const std::filesystem::path& chemin)
{
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree) {
        throw std::runtime_error("cannot read " + chemin.string());
    }
    std::ostringstream contenu;
    // Streaming rdbuf copies every byte, and binary mode keeps line endings as they are.
    contenu << entree.rdbuf();
    return contenu.str();
}

void Ecrit_Fichier(const std::filesystem::path& chemin, std::string_view octets)
{
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    // One check after the write covers both a file that failed to open and a failed write, since
    // either leaves the stream in a failed state.
    if (!sortie) {
        throw std::runtime_error("cannot write " + chemin.string());
    }
}

std::filesystem::path Donnee(std::string_view nom)
{
    return std::filesystem::path(BRENVALE_TEST_DATA) / nom;
}

std::filesystem::path Exemple(std::string_view nom)
{
    return std::filesystem::path(BRENVALE_EXAMPLES) / nom;
}

std::vector<std::string> Noms_Du_Dossier(const std::filesystem::path& dossier)
{
    std::vector<std::string> noms;
    // The iterator does not enter subfolders, and its order is unspecified, hence the sort that
    // follows.
    for (const auto& e : std::filesystem::directory_iterator(dossier)) {
        noms.push_back(e.path().filename().string());
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

}  // namespace brenvale::test
