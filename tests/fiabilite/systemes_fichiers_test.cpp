// The output on file systems other than the usual ones, as their answers are seen through the file
// layer's table of system calls: names kept as characters (exFAT, NTFS), no owners (FAT through
// FUSE), no anonymous files, open files that cannot be removed, another writer's rename that is
// not one step. Whatever they answer, the output is whole or fails, and nothing of this run stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "conversion/ecriture_iges.h"
#include "generateur.h"
#include "iges/fichier_sortie.h"
#include "import/relecture.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test::Lit_Fichier;
using test::Noms_Du_Dossier;

struct Cas_Nom {
    const char* nom;
    std::string texte;
    std::size_t garde;  // bytes kept of a cut at 200
};

void PrintTo(const Cas_Nom& cas, std::ostream* os) { *os << cas.nom; }

class Debut_De_Nom : public ::testing::TestWithParam<Cas_Nom> {};

TEST_P(Debut_De_Nom, CoupeEntreDeuxCaracteres)
{
    const Cas_Nom& cas = GetParam();
    EXPECT_EQ(Debut_Nom(cas.texte, 200), cas.texte.substr(0, cas.garde));
}

// `debut`, then `motif` `fois` times.
std::string Repete(std::string debut, const std::string& motif, int fois)
{
    std::string s = std::move(debut);
    for (int i = 0; i < fois; ++i) {
        s += motif;
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Fiabilite, Debut_De_Nom,
    ::testing::Values(Cas_Nom{"Court", "p.igs", 5}, Cas_Nom{"ASCII", std::string(255, 'a'), 200},
                      // "x" then é (2 bytes): the cut at 200 falls inside the 100th é.
                      Cas_Nom{"DeuxOctets", Repete("x", "\xC3\xA9", 102), 199},
                      Cas_Nom{"DeuxOctetsEntiers", Repete("", "\xC3\xA9", 102), 200},
                      Cas_Nom{"TroisOctets", Repete("xy", "\xE2\x82\xAC", 70), 200},
                      Cas_Nom{"TroisOctetsCoupes", Repete("x", "\xE2\x82\xAC", 70), 199},
                      Cas_Nom{"QuatreOctets", Repete("x", "\xF0\x9F\x98\x80", 60), 197},
                      // Windows-1252 bytes, no UTF-8: cut where asked.
                      Cas_Nom{"Windows1252", std::string(205, '\xE9'), 200}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// A file system as a test describes it: no anonymous files, and each call may answer as the test
// says; every other call goes to the real one.
class Systeme_Simule final : public Appels_Systeme {
public:
    Systeme_Simule() { avant_ = Remplace_Systeme(this); }
    ~Systeme_Simule() override { Remplace_Systeme(avant_); }
    Systeme_Simule(const Systeme_Simule&) = delete;
    Systeme_Simule& operator=(const Systeme_Simule&) = delete;

    int erreur_fchown = 0;
    int erreur_fchmod = 0;
    int erreur_fsync_fichier = 0;
    int erreur_renommage = 0;
    bool ouvert_non_supprimable = false;  // unlink of an open file refused (EBUSY)
    int cible_disparue = 0;  // times the earlier file is missing when opened to be examined

    int Openat(int dossier, const char* nom, int options, mode_t mode) override
    {
        if ((options & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (dossier == AT_FDCWD && (options & (O_DIRECTORY | O_CREAT)) == 0 && cible_disparue > 0) {
            --cible_disparue;
            errno = ENOENT;
            return -1;
        }
        const int fd = Appels_Systeme::Openat(dossier, nom, options, mode);
        if (fd >= 0 && (options & O_CREAT) != 0) {
            ouverts_[nom] = fd;
        }
        return fd;
    }
    int Fchown(int fd, uid_t u, gid_t g) override
    {
        return erreur_fchown != 0 ? (errno = erreur_fchown, -1) : Appels_Systeme::Fchown(fd, u, g);
    }
    int Fchmod(int fd, mode_t m) override
    {
        return erreur_fchmod != 0 ? (errno = erreur_fchmod, -1) : Appels_Systeme::Fchmod(fd, m);
    }
    int Fsync(int fd) override
    {
        const bool fichier = std::any_of(ouverts_.begin(), ouverts_.end(),
                                         [fd](const auto& o) { return o.second == fd; });
        if (fichier && erreur_fsync_fichier != 0) {
            errno = erreur_fsync_fichier;
            return -1;
        }
        return Appels_Systeme::Fsync(fd);
    }
    int Renameat(int ds, const char* source, int d, const char* nom) override
    {
        return erreur_renommage != 0 ? (errno = erreur_renommage, -1)
                                     : Appels_Systeme::Renameat(ds, source, d, nom);
    }
    int Unlinkat(int d, const char* nom, int options) override
    {
        const auto ouvert = ouverts_.find(nom);
        if (ouvert_non_supprimable && ouvert != ouverts_.end() &&
            ::fcntl(ouvert->second, F_GETFD) >= 0) {
            errno = EBUSY;
            return -1;
        }
        return Appels_Systeme::Unlinkat(d, nom, options);
    }

private:
    Appels_Systeme* avant_ = nullptr;
    std::map<std::string, int> ouverts_;  // names created, with their descriptor
};

class Autres_Systemes : public ::testing::Test {
protected:
    test::Dossier_Temporaire dossier;
    Bibliotheque_Feature bibliotheque;
    test::Messagerie_Enregistreuse messages;
    Reglages_Regionaux reglages{".", "2023-11-14 22:13:20"};
    fs::path travail = dossier / "travail";
    fs::path sortie = travail / "p.igs";

    void SetUp() override
    {
        const auto feat = dossier / "entree.feat";
        test::Ecrit_Fichier(feat, banc::Genere_Features(200, 9));
        Table_Familles table;
        Defaut_Familles(table);
        ASSERT_EQ(Relecture_Feature(feat.string(), bibliotheque, table, messages), 0);
        fs::create_directory(travail);
    }
};

// No owners nor permission bits: fchown and fchmod answer ENOSYS or EOPNOTSUPP. The file is
// replaced all the same.
TEST_F(Autres_Systemes, SansProprietaires)
{
    for (const int erreur : {ENOSYS, EOPNOTSUPP}) {
        SCOPED_TRACE(erreur);
        test::Ecrit_Fichier(sortie, "ancien\r\n");
        Systeme_Simule systeme;
        systeme.erreur_fchown = erreur;
        systeme.erreur_fchmod = erreur;
        const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages);
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
        EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"p.igs"});
    }
}

// The two passes with groups, where open files cannot be removed (their names stay until they
// are closed) and the output fails at each step in turn: every file of the run goes, the earlier
// file stays.
TEST_F(Autres_Systemes, GroupesEchecNeLaisseRien)
{
    struct Cas {
        const char* nom;
        int Systeme_Simule::*erreur;
        int valeur;
    };
    const Cas cas[] = {
        {"fchown refusé", &Systeme_Simule::erreur_fchown, EIO},
        {"fchmod refusé", &Systeme_Simule::erreur_fchmod, EIO},
        {"fsync refusé", &Systeme_Simule::erreur_fsync_fichier, EIO},
        {"rename refusé", &Systeme_Simule::erreur_renommage, EIO},
    };
    Options_Ecriture options;
    options.Groupes = true;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        test::Ecrit_Fichier(sortie, "ancien\r\n");
        Systeme_Simule systeme;
        systeme.ouvert_non_supprimable = true;
        systeme.*(c.erreur) = c.valeur;
        const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages, options,
                                      Limite_Enregistrements);
        EXPECT_FALSE(cr.Reussi);
        EXPECT_EQ(Lit_Fichier(sortie), "ancien\r\n");
        EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"p.igs"});
    }
    {
        SCOPED_TRACE("réussite");
        Systeme_Simule systeme;
        systeme.ouvert_non_supprimable = true;
        const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages, options,
                                      Limite_Enregistrements);
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
        EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"p.igs"});
    }
}

// Another writer's rename over the output, where it is not one step (the old file removed, then
// the new one renamed): the earlier file is missing for an instant when this run opens it.
// Examined again, it is there (or gone): the output succeeds instead of failing with ENOENT.
TEST_F(Autres_Systemes, CibleRemplaceeParUnAutreEcrivain)
{
    for (const int fois : {1, 3}) {
        SCOPED_TRACE(fois);
        test::Ecrit_Fichier(sortie, "ancien\r\n");
        Systeme_Simule systeme;
        systeme.cible_disparue = fois;
        const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages);
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
        EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"p.igs"});
    }
}

}  // namespace
}  // namespace brenvale
