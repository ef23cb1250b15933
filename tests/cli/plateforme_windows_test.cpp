// The converter's Windows side: regional settings from the user's locale, time conversions.
// CTest runs this suite with LC_ALL=fr_FR.UTF-8, from which wine takes a French user locale
// (decimal comma, dd/MM/yyyy, HH:mm:ss) whether or not that locale is installed for Linux; the
// tests hand the converter environments of their own.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>

#include "base/chemins.h"
#include "cli/convertisseur.h"
#include "cli/plateforme.h"
#include "support/support.h"

namespace brenvale {
namespace {

constexpr std::time_t Deux_Janvier = 1735776245;  // 2025-01-02 00:04:05 UTC

std::string Locale_Utilisateur()
{
    wchar_t nom[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(nom, LOCALE_NAME_MAX_LENGTH);
    return Texte_Chemin(std::filesystem::path(nom));
}

TEST(Plateforme_Windows, LesReglagesDeLUtilisateurValentSansLocaleDansLEnvironnement)
{
    ASSERT_EQ(Locale_Utilisateur(), "fr-FR");
    struct Cas {
        const char* nom;
        Environnement_Conversion environnement;
        Reglages_Regionaux attendu;
    };
    const Cas cas[] = {
        {"utilisateur", {"", Deux_Janvier, true}, {",", "02/01/2025 00:04:05"}},
        // A locale in the environment wins over the user's settings.
        {"environnement neutre", {"C", Deux_Janvier, false}, {".", "2025-01-02 00:04:05"}},
        {"environnement anglais", {"en_US.UTF-8", Deux_Janvier, false}, {".", ""}},
        // Without the request, the settings do not depend on the machine.
        {"sans reglages du systeme", {"", Deux_Janvier, false}, {".", "2025-01-02 00:04:05"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Reglages_Regionaux r = Reglages_Depuis(c.environnement);
        EXPECT_EQ(r.Separateur_Decimal, c.attendu.Separateur_Decimal);
        if (!c.attendu.Date_Heure.empty()) {
            EXPECT_EQ(r.Date_Heure, c.attendu.Date_Heure);
        }
    }
}

TEST(Plateforme_Windows, LEnvironnementDuProcessusDemandeLesReglagesDuSystemeSansLocale)
{
    EXPECT_EQ(Environnement_Du_Processus().Locale, "fr_FR.UTF-8");
    EXPECT_FALSE(Environnement_Du_Processus().Reglages_Du_Systeme);
    ASSERT_EQ(_putenv("LC_ALL="), 0);
    ASSERT_EQ(_putenv("LC_NUMERIC="), 0);
    ASSERT_EQ(_putenv("LANG="), 0);
    const auto environnement = Environnement_Du_Processus();
    EXPECT_EQ(environnement.Locale, "");
    EXPECT_TRUE(environnement.Reglages_Du_Systeme);
    ASSERT_EQ(_putenv("LC_ALL=fr_FR.UTF-8"), 0);
}

// The whole converter: the note's depth and the Start section's date in the user's settings.
TEST(Plateforme_Windows, LaSortieSuitLesReglagesDeLUtilisateur)
{
    ASSERT_EQ(Locale_Utilisateur(), "fr-FR");
    test::Dossier_Temporaire dossier;
    const std::string entree = Texte_Chemin(dossier / "trou.feat");
    test::Ecrit_Fichier(dossier / "trou.feat",
                        "[FICHIER]\r\nNbFeatures=1\r\n[FEAT1]\r\nTYPE_FEATURE=TYPE1\r\nNOM=T1\r\n"
                        "DIAMETRE=10\r\nHAUTEUR=12.5\r\n3D_ORI=0;0;-12.5\r\n3D_NOR=0;0;-1\r\n"
                        "3D_DIR=0;-1;0\r\n");
    std::ostringstream sortie;
    std::ostringstream erreurs;
    ASSERT_EQ(Convertir({entree}, {"", Deux_Janvier, true}, sortie, erreurs), Conversion_Reussie)
        << erreurs.str();
    const std::string igs = test::Lit_Fichier(dossier / "trou.igs");
    EXPECT_NE(igs.find("DATE             : 02/01/2025 00:04:05"), std::string::npos);
    EXPECT_NE(igs.find("12,5"), std::string::npos);
}

TEST(Plateforme_Windows, Heures)
{
    const std::tm utc = Heure_UTC(Deux_Janvier);
    EXPECT_EQ(utc.tm_year, 125);
    EXPECT_EQ(utc.tm_mon, 0);
    EXPECT_EQ(utc.tm_mday, 2);
    EXPECT_EQ(utc.tm_hour, 0);
    EXPECT_EQ(utc.tm_min, 4);
    EXPECT_EQ(utc.tm_sec, 5);
    const std::tm locale = Heure_Locale(Deux_Janvier);
    EXPECT_EQ(locale.tm_sec, 5);  // time zones differ from UTC by whole minutes
}

}  // namespace
}  // namespace brenvale
