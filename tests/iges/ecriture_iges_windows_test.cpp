// The output's files on Windows: what a user sees of the safety rules (an earlier output replaced
// whole or kept whole, a missing folder, the input named as output, a write-protected file), with
// the file names of every language. The POSIX fault tests (processes, file size limits) are in
// ecriture_iges_test.cpp.
#include "conversion/ecriture_iges.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/chemins.h"
#include "support/bibliotheques.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test::Lit_Fichier;

// Holes, and one feature of each other kind with `autres_genres`.
Bibliotheque_Feature Bibliotheque(int nb_trous, bool autres_genres = false)
{
    Bibliotheque_Feature b;
    b.Chemin = "C:\\donnees\\plaque.feat";
    const auto trou = [](int i) {
        Feature_Circulaire f;
        f.Nom = "TROU" + std::to_string(i);
        f.Libelle = "FEAT" + std::to_string(i) + " (TYPE1)";
        test::Repere_Standard(f, {10.0 * i, 5, 0});
        f.Rayon = 5;
        f.Hauteur = 20;
        return f;
    };
    for (int i = 1; i <= nb_trous; ++i) {
        test::Ajoute_Feature(b, trou(i));
    }
    if (autres_genres) {
        Feature_Oblong o;
        o.Nom = "RAINURE";
        o.Libelle = "FEAT91 (TYPE2)";
        test::Repere_Standard(o, {0, 50, 0});
        o.Longueur = 30;
        o.Largeur = 10;
        o.Hauteur = 5;
        test::Ajoute_Feature(b, o);
    }
    return b;
}

// Names of the folder's entries, as the program keeps them, sorted.
std::vector<std::string> Contenu(const fs::path& dossier)
{
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(dossier)) {
        noms.push_back(Texte_Chemin(e.path().filename()));
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

struct Cas_Nom {
    const char* nom;
    const char* fichier;
};

const Cas_Nom Noms[] = {
    {"Ascii", "plaque.igs"}, {"Accent", "pièce é.igs"},       {"Ligature", "œuvre.igs"},
    {"Euro", "devis €.igs"}, {"Apostrophe", "l’atelier.igs"},
};

class Sortie_Windows : public ::testing::TestWithParam<Cas_Nom> {
protected:
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    Reglages_Regionaux reglages{".", "2025-01-01 00:00:00"};
    std::string chemin = Texte_Chemin(dossier.chemin() / Chemin_Systeme(GetParam().fichier));
};

TEST_P(Sortie_Windows, RemplaceLeFichierPrecedentEnEntier)
{
    const auto b = Bibliotheque(2, true);
    ASSERT_TRUE(Ecriture_IGES(chemin, b, messages, reglages).Reussi);
    const auto premier = Lit_Fichier(Chemin_Systeme(chemin));
    EXPECT_EQ(test::Analyse_Fichier_IGES(Chemin_Systeme(chemin)).Problemes,
              std::vector<std::string>{});
    // A longer earlier output, open for reading elsewhere as Explorer's preview would hold it.
    test::Ecrit_Fichier(Chemin_Systeme(chemin), premier + premier);
    ASSERT_TRUE(Ecriture_IGES(chemin, b, messages, reglages).Reussi);
    EXPECT_EQ(Lit_Fichier(Chemin_Systeme(chemin)), premier);
    EXPECT_EQ(Contenu(dossier.chemin()), std::vector<std::string>{GetParam().fichier});
}

TEST_P(Sortie_Windows, DossierAbsent)
{
    const std::string absent = Texte_Chemin(dossier.chemin() / Chemin_Systeme("absent é") /
                                            Chemin_Systeme(GetParam().fichier));
    const auto cr = Ecriture_IGES(absent, Bibliotheque(2, true), messages, reglages);
    EXPECT_FALSE(cr.Reussi);
    EXPECT_NE(cr.Cause.find("absent é"), std::string::npos) << cr.Cause;
    ASSERT_FALSE(messages.log.empty());
    EXPECT_EQ(messages.log.back(), "ERREUR Ecriture IGES : " + cr.Cause);
    EXPECT_TRUE(Contenu(dossier.chemin()).empty());
}

TEST_P(Sortie_Windows, SortieEstLeFichierLu)
{
    auto b = Bibliotheque(2, true);
    const std::string ancien = "[FICHIER]\r\nNbFeatures=0\r\n";
    test::Ecrit_Fichier(Chemin_Systeme(chemin), ancien);
    // The same file under another spelling of its name: letter case does not matter on Windows.
    std::wstring majuscules = Chemin_Systeme(chemin).filename().wstring();
    CharUpperBuffW(majuscules.data(), static_cast<DWORD>(majuscules.size()));
    b.Chemin = Texte_Chemin(Chemin_Systeme(chemin).parent_path() / majuscules);
    ASSERT_NE(b.Chemin, chemin);
    const auto cr = Ecriture_IGES(chemin, b, messages, reglages);
    EXPECT_FALSE(cr.Reussi);
    EXPECT_NE(cr.Cause.find("fichier FEATURE lu"), std::string::npos) << cr.Cause;
    EXPECT_EQ(Lit_Fichier(Chemin_Systeme(chemin)), ancien);
    EXPECT_EQ(Contenu(dossier.chemin()), std::vector<std::string>{GetParam().fichier});
}

TEST_P(Sortie_Windows, FichierEnLectureSeuleGarde)
{
    const std::string ancien = "ancien contenu\r\n";
    test::Ecrit_Fichier(Chemin_Systeme(chemin), ancien);
    const std::wstring large = Chemin_Systeme(chemin).wstring();
    ASSERT_TRUE(SetFileAttributesW(large.c_str(), FILE_ATTRIBUTE_READONLY));
    const HANDLE essai = CreateFileW(large.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (essai != INVALID_HANDLE_VALUE) {
        CloseHandle(essai);
        SetFileAttributesW(large.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this system lets the user write a read-only file (wine run as root)";
    }
    const auto cr = Ecriture_IGES(chemin, Bibliotheque(2, true), messages, reglages);
    EXPECT_FALSE(cr.Reussi);
    EXPECT_NE(cr.Cause.find("protégé en écriture"), std::string::npos) << cr.Cause;
    EXPECT_EQ(Lit_Fichier(Chemin_Systeme(chemin)), ancien);
    EXPECT_EQ(Contenu(dossier.chemin()), std::vector<std::string>{GetParam().fichier});
    SetFileAttributesW(large.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_P(Sortie_Windows, EchecEnCoursGardeLeFichierPrecedent)
{
    const std::string ancien = "ancien contenu\r\n";
    test::Ecrit_Fichier(Chemin_Systeme(chemin), ancien);
    // The record limit stops the output part way, after the temporary files were written.
    const auto cr = Ecriture_IGES(chemin, Bibliotheque(3), messages, reglages, 30);
    EXPECT_FALSE(cr.Reussi);
    EXPECT_EQ(Lit_Fichier(Chemin_Systeme(chemin)), ancien);
    EXPECT_EQ(Contenu(dossier.chemin()), std::vector<std::string>{GetParam().fichier});
}

TEST_P(Sortie_Windows, LesFichiersAuxNomsTemporairesDAutresRestent)
{
    // Files that merely look like temporary files belong to somebody else.
    const std::vector<std::string> autres{std::string(GetParam().fichier) + "~P",
                                          std::string(GetParam().fichier) + "~T",
                                          std::string(GetParam().fichier) + "~0123456789ab.tmp"};
    for (const auto& nom : autres) {
        test::Ecrit_Fichier(dossier.chemin() / Chemin_Systeme(nom), "a moi\r\n");
    }
    ASSERT_TRUE(Ecriture_IGES(chemin, Bibliotheque(2, true), messages, reglages).Reussi);
    ASSERT_FALSE(Ecriture_IGES(chemin, Bibliotheque(3), messages, reglages, 30).Reussi);
    std::vector<std::string> attendus = autres;
    attendus.push_back(GetParam().fichier);
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(Contenu(dossier.chemin()), attendus);
    for (const auto& nom : autres) {
        EXPECT_EQ(Lit_Fichier(dossier.chemin() / Chemin_Systeme(nom)), "a moi\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Ecriture, Sortie_Windows, ::testing::ValuesIn(Noms),
                         [](const auto& rangee) { return std::string(rangee.param.nom); });

// Devices answer to these names in every folder; none of them is written to or replaced. (The
// console, CON or CONOUT$, is a stream the output is written into.)
TEST(Sortie_Windows_Cible, PeripheriquesRefusesSansRienEcrire)
{
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    for (const char* nom : {"NUL", "COM1", "AUX"}) {
        SCOPED_TRACE(nom);
        const auto cr = Ecriture_IGES(nom, Bibliotheque(2), messages, {".", "x"});
        EXPECT_FALSE(cr.Reussi);
        EXPECT_NE(cr.Cause.find(nom), std::string::npos) << cr.Cause;
    }
    const auto cr =
        Ecriture_IGES(Texte_Chemin(dossier.chemin()), Bibliotheque(2), messages, {".", "x"});
    EXPECT_FALSE(cr.Reussi);
    EXPECT_NE(cr.Cause.find("dossier"), std::string::npos) << cr.Cause;
    EXPECT_TRUE(Contenu(dossier.chemin()).empty());
}

// "-" is standard output, written as a stream: the whole file at the handle's place, the same
// bytes as a file gets, and no file named "-".
TEST(Sortie_Windows_Cible, TiretEstLaSortieStandard)
{
    test::Dossier_Temporaire dossier;
    test::Messagerie_Enregistreuse messages;
    const Reglages_Regionaux reglages{".", "2025-01-01 00:00:00"};
    const auto b = Bibliotheque(2, true);
    const std::string fichier = Texte_Chemin(dossier.chemin() / "plaque.igs");
    ASSERT_TRUE(Ecriture_IGES(fichier, b, messages, reglages).Reussi);

    const fs::path flux = dossier.chemin() / "flux.txt";
    test::Ecrit_Fichier(flux, "avant\r\n");
    const HANDLE h = CreateFileW(flux.wstring().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const HANDLE avant = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, h);
    const auto cr = Ecriture_IGES("-", b, messages, reglages);
    SetStdHandle(STD_OUTPUT_HANDLE, avant);
    CloseHandle(h);
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    EXPECT_TRUE(Lit_Fichier(flux) == "avant\r\n" + Lit_Fichier(Chemin_Systeme(fichier)));
    EXPECT_FALSE(fs::exists("-"));
}

}  // namespace
}  // namespace brenvale
