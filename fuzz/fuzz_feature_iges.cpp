// Fuzz target: the whole path from a FEATURE file's bytes to an IGES file in a temporary folder.
//
// Oracles: the library's counts agree with its arrays and the family table, and every stored
// number is finite, lengths and origins below the magnitude a record holds; the output either
// succeeds with a file whose structure the IGES checker finds sound and whose counts are those
// reported, or fails with a cause, an "ERREUR Ecriture IGES" log line and the earlier file
// untouched; no temporary file is ever left behind.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/ecriture_iges.h"
#include "import/bibliotheque.h"
#include "import/nombre_texte.h"
#include "import/relecture.h"
#include "support/iges_structure.h"

namespace {

using namespace brenvale;
namespace fs = std::filesystem;

// Lines of the log; the lines shown after window events (one per missing section, up to 32767)
// are not kept.
class Journal final : public Messagerie {
public:
    std::vector<std::string> log;
    void Ajoute_Log(std::string_view texte) override { log.emplace_back(texte); }
    void Message_Log(std::string_view) override {}
    void Boite_Message(std::string_view) override {}
};

[[noreturn]] void Echec(const std::string& quoi)
{
    std::fprintf(stderr, "%s\n", quoi.c_str());
    std::abort();
}

fs::path Dossier;

std::string Lit(const fs::path& chemin)
{
    std::ifstream entree(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
}

bool Fini(const Point3D& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

// Finite, and small enough for a record (false for NaN too).
bool Tient(double v) { return std::abs(v) < Limite_Valeur; }

void Verifie_Commune(const Feature_Commune& f)
{
    if (!Fini(f.Origine) || !Fini(f.Axe_X) || !Fini(f.Axe_Y) || !Fini(f.Axe_Z)) {
        Echec("a stored frame that is not finite: " + f.Libelle);
    }
    if (!Tient(f.Origine.X) || !Tient(f.Origine.Y) || !Tient(f.Origine.Z)) {
        Echec("a stored origin out of range: " + f.Libelle);
    }
}

void Verifie_Bibliotheque(const Bibliotheque_Feature& b, const Table_Familles& t)
{
    if (b.Nb_Circulaires + b.Nb_Oblongs + b.Nb_Rectangles != b.Nb_Lus || b.Nb_Lus != t.Total) {
        Echec("counts disagree");
    }
    if (b.Circulaires.size() != static_cast<std::size_t>(b.Nb_Circulaires) + 1 ||
        b.Oblongs.size() != static_cast<std::size_t>(b.Nb_Oblongs) + 1 ||
        b.Rectangles.size() != static_cast<std::size_t>(b.Nb_Rectangles) + 1) {
        Echec("an array and its count disagree");
    }
    std::int32_t familles = 0;
    for (const auto& f : t.Familles) {
        familles += f.Nombre;
    }
    if (familles != t.Total) {
        Echec("family counts do not add up to the total");
    }
    for (std::size_t i = 1; i < b.Circulaires.size(); ++i) {
        const auto& f = b.Circulaires[i];
        Verifie_Commune(f);
        for (const double v : {f.Hauteur, f.Rayon, f.Rayon_2, f.Angle_Lamage, f.Rayon_Lamage,
                               f.Diametre_Lamage, f.Prof_Lamage}) {
            if (!std::isfinite(v)) {
                Echec("a stored hole value that is not finite: " + f.Libelle);
            }
        }
        for (const double v :
             {f.Hauteur, f.Rayon, f.Rayon_2, f.Rayon_Lamage, f.Diametre_Lamage, f.Prof_Lamage}) {
            if (!Tient(v)) {
                Echec("a stored hole length out of range: " + f.Libelle);
            }
        }
    }
    for (std::size_t i = 1; i < b.Oblongs.size(); ++i) {
        const auto& f = b.Oblongs[i];
        Verifie_Commune(f);
        if (!Tient(f.Longueur) || !Tient(f.Largeur) || !Tient(f.Hauteur)) {
            Echec("a stored slot value out of range: " + f.Libelle);
        }
    }
    for (std::size_t i = 1; i < b.Rectangles.size(); ++i) {
        const auto& f = b.Rectangles[i];
        Verifie_Commune(f);
        if (!Tient(f.Longueur) || !Tient(f.Largeur) || !Tient(f.Hauteur) || !Tient(f.Rayon)) {
            Echec("a stored pocket value out of range: " + f.Libelle);
        }
    }
}

void Verifie_Aucun_Temporaire(const fs::path& sortie)
{
    for (const char* suffixe : {"~P", "~D", "~T"}) {
        if (fs::exists(sortie.string() + suffixe)) {
            Echec(std::string("temporary file left behind: ") + suffixe);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string modele = (base / "brenvale-fuzz-XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) {
        Echec("cannot create the output folder");
    }
    Dossier = modele;
    // The folder goes when the process ends normally; after a crash it is what the crash left.
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Dossier, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const Profil_Ini profil(std::string(reinterpret_cast<const char*>(donnees), taille));
    // An input of at most 8 KB holds at most a few hundred sections; announcing thousands more
    // only repeats the missing-section lookup (tests/import covers 32767 of them) at about 2 us
    // each under the sanitizers, which would make such inputs a hundred times slower than others.
    try {
        if (Arrondi_Entier16(Lit_Nombre(profil.Valeur("FICHIER", "NbFeatures"))) > 1024) {
            return -1;  // not kept in the corpus
        }
    } catch (const Erreur_Nombre_Hors_Limites&) {
    }
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    Journal lecture;
    Relecture_Profil(profil, "/fuzz/entree.feat", bibliotheque, table, lecture);
    Verifie_Bibliotheque(bibliotheque, table);

    const fs::path sortie = Dossier / "sortie.igs";
    const std::string ancien = "ancien contenu\r\n";
    {
        std::ofstream f(sortie, std::ios::binary | std::ios::trunc);
        f << ancien;
    }
    Journal ecriture;
    // Both decimal separators of the notes, chosen by the input's length.
    const Reglages_Regionaux reglages{taille % 2 == 0 ? "." : ",", "01/02/2003 04:05:06"};
    const Compte_Rendu_Ecriture cr =
        Ecriture_IGES(sortie.string(), bibliotheque, ecriture, reglages);
    Verifie_Aucun_Temporaire(sortie);

    if (!cr.Reussi) {
        if (cr.Cause.empty()) {
            Echec("a failure without a cause");
        }
        if (ecriture.log.empty() || ecriture.log.back() != "ERREUR Ecriture IGES : " + cr.Cause) {
            Echec("a failure not logged: " + cr.Cause);
        }
        if (Lit(sortie) != ancien) {
            Echec("a failure changed the earlier file: " + cr.Cause);
        }
        return 0;
    }
    if (!cr.Cause.empty()) {
        Echec("a success with a cause");
    }
    const test::Analyse_IGES analyse = test::Analyse_Structure_IGES(Lit(sortie));
    if (!analyse.Problemes.empty()) {
        Echec("unsound IGES file: " + analyse.Problemes.front());
    }
    if (analyse.Vue.Nb_D != cr.Nb_D || analyse.Vue.Nb_P != cr.Nb_P) {
        Echec("reported counts differ from the file");
    }
    return 0;
}
