// Every output target is what the user named: "-" and the program's own streams (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N) are written into as streams, never replaced by a
// rename; a replaced file keeps its extended attributes and access list; a folder the user may
// write to but not list (a drop box, mode 1733) takes the output, durably.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "conversion/ecriture_iges.h"
#include "fiabilite/fichier_converti.h"
#include "fiabilite/programme.h"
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

const std::string Plaque =
    test::Fichier("2", test::Section(1, test::Trou) + test::Section(2, test::Trou));
// Several times what a pipe holds.
const std::string Grande_Plaque = banc::Genere_Features(300, 3);
const std::string Avant = "lignes d'avant\n";

// The output of a plain conversion of `entree` to a file, for comparison. A STEP file names its
// output in its header: the reference then takes the last name of the stream's path.
std::string Reference(const fs::path& entree, const fs::path& journaux, const char* cible = "",
                      const char* format = nullptr)
{
    const fs::path fichier =
        format ? journaux / "reference" / fs::path(cible).filename() : journaux / "reference.igs";
    std::vector<std::string> arguments{entree.string(), fichier.string()};
    if (format) {
        fs::create_directories(fichier.parent_path());
        arguments.insert(arguments.begin(), {"--format", format});
    }
    const auto r = test::Execute_Prepare(arguments, journaux, [] {});
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    return Lit_Fichier(fichier);
}

enum class Genre_Flux : std::uint8_t {
    Ajout,              // a file opened for appending (>>)
    Tube,               // a pipe read as it fills
    Tube_Non_Bloquant,  // a pipe set not to block, read only after a while: writes meet EAGAIN
};

struct Cas_Flux_Nomme {
    const char* nom;
    const char* cible;             // the output argument
    int descripteur;               // the program's stream it names
    Genre_Flux genre;              // what that stream is
    const char* format = nullptr;  // --format's value, if given
};

void PrintTo(const Cas_Flux_Nomme& cas, std::ostream* os) { *os << cas.nom; }

class Flux_Nomme : public ::testing::TestWithParam<Cas_Flux_Nomme> {};

// Reads a pipe to its end on a thread of its own, so that the writer never waits for room.
class Lecteur_Tube {
public:
    explicit Lecteur_Tube(bool non_bloquant = false)
    {
        if (::pipe2(tube_, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        if (non_bloquant) {
            ::fcntl(tube_[1], F_SETFL, O_NONBLOCK);
        }
        fil_ = std::thread([this, non_bloquant] {
            if (non_bloquant) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            char bloc[4096];
            for (;;) {
                const ssize_t n = ::read(tube_[0], bloc, sizeof bloc);
                if (n <= 0) {
                    break;
                }
                lus_.append(bloc, static_cast<std::size_t>(n));
            }
        });
    }
    ~Lecteur_Tube()
    {
        Ferme_Ecriture();
        if (fil_.joinable()) {
            fil_.join();
        }
        ::close(tube_[0]);
    }
    Lecteur_Tube(const Lecteur_Tube&) = delete;
    Lecteur_Tube& operator=(const Lecteur_Tube&) = delete;

    int Ecriture() const { return tube_[1]; }
    void Ferme_Ecriture()
    {
        if (tube_[1] >= 0) {
            ::close(tube_[1]);
            tube_[1] = -1;
        }
    }
    std::string Tout()
    {
        Ferme_Ecriture();
        fil_.join();
        return lus_;
    }

private:
    int tube_[2] = {-1, -1};
    std::thread fil_;
    std::string lus_;
};

TEST_P(Flux_Nomme, EcritDansLeFluxSansLeRemplacer)
{
    const Cas_Flux_Nomme& cas = GetParam();
    test::Dossier_Temporaire dossier;
    fs::create_directory(dossier / "journaux");
    fs::create_directory(dossier / "travail");
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, Grande_Plaque);
    const std::string reference = Reference(entree, dossier / "journaux", cas.cible, cas.format);

    const fs::path flux = dossier / "flux.txt";
    test::Ecrit_Fichier(flux, Avant);
    struct stat avant {};
    ASSERT_EQ(::stat(flux.c_str(), &avant), 0);
    const int fd_ajout = ::open(flux.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    Lecteur_Tube tube(cas.genre == Genre_Flux::Tube_Non_Bloquant);
    const int fd = cas.genre == Genre_Flux::Ajout ? fd_ajout : tube.Ecriture();
    const fs::path travail = dossier / "travail";
    std::vector<std::string> arguments{entree.string(), cas.cible};
    if (cas.format) {
        arguments.insert(arguments.begin(), {"--format", cas.format});
    }
    const auto r = test::Execute_Prepare(arguments, dossier / "journaux", [&] {
        // The working folder, where a file named "-" would appear.
        if (::chdir(travail.c_str()) != 0 || ::dup2(fd, cas.descripteur) < 0 ||
            ::fcntl(cas.descripteur, F_SETFD, 0) != 0) {
            ::_exit(125);
        }
    });
    ::close(fd_ajout);
    const std::string recu = cas.genre == Genre_Flux::Ajout ? Lit_Fichier(flux) : tube.Tout();
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    if (cas.genre == Genre_Flux::Ajout) {
        // Appended after what the stream held, in the same file.
        struct stat apres {};
        ASSERT_EQ(::stat(flux.c_str(), &apres), 0);
        EXPECT_EQ(apres.st_ino, avant.st_ino);
        EXPECT_TRUE(recu == Avant + reference) << recu.substr(0, 300);
    } else {
        EXPECT_TRUE(recu == reference) << recu.substr(0, 300);
    }
    // The log leaves standard output to the file when it is the target.
    if (cas.descripteur == 1) {
        EXPECT_NE(r.erreurs.find("Fin de Relecture : 300 Feature(s)"), std::string::npos)
            << r.erreurs;
    } else if (cas.descripteur != 2) {
        EXPECT_NE(r.sortie.find("Fin de Relecture : 300 Feature(s)"), std::string::npos)
            << r.sortie;
    }
    EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Fiabilite, Flux_Nomme,
    ::testing::Values(
        Cas_Flux_Nomme{"Tiret_Tube", "-", 1, Genre_Flux::Tube},
        Cas_Flux_Nomme{"Tiret_Ajout", "-", 1, Genre_Flux::Ajout},
        Cas_Flux_Nomme{"DevStdout_Ajout", "/dev/stdout", 1, Genre_Flux::Ajout},
        Cas_Flux_Nomme{"DevStdout_Tube", "/dev/stdout", 1, Genre_Flux::Tube},
        Cas_Flux_Nomme{"DevStderr_Ajout", "/dev/stderr", 2, Genre_Flux::Ajout},
        Cas_Flux_Nomme{"DevFd3_Ajout", "/dev/fd/3", 3, Genre_Flux::Ajout},
        Cas_Flux_Nomme{"ProcSelfFd1_Tube", "/proc/self/fd/1", 1, Genre_Flux::Tube},
        Cas_Flux_Nomme{"ProcSelfFd4_Tube", "/proc/self/fd/4", 4, Genre_Flux::Tube},
        Cas_Flux_Nomme{"ProcThreadSelfFd1_Tube", "/proc/thread-self/fd/1", 1, Genre_Flux::Tube},
        Cas_Flux_Nomme{"Tiret_TubeNonBloquant", "-", 1, Genre_Flux::Tube_Non_Bloquant},
        Cas_Flux_Nomme{"STEP_Tiret_Tube", "-", 1, Genre_Flux::Tube, "step"},
        Cas_Flux_Nomme{"STEP_DevStdout_Ajout", "/dev/stdout", 1, Genre_Flux::Ajout, "step"}),
    [](const auto& rangee) { return std::string(rangee.param.nom); });

// A feature that fails the output: nothing at all reaches the stream, since the file is complete
// before its first byte is written there.
TEST(Flux_Nomme_Echec, RienNEstEcritDansLeFlux)
{
    test::Dossier_Temporaire dossier;
    fs::create_directory(dossier / "journaux");
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, test::Fichier("1", test::Section(1,
                                                                 "TYPE_FEATURE=TYPE1\r\nNOM=T\r\n"
                                                                 "DIAMETRE=6\r\nHAUTEUR=10\r\n"
                                                                 "3D_ORI=0;0;0\r\n3D_NOR=0;0;-1\r\n"
                                                                 "3D_DIR=0;0;1\r\n")));
    Lecteur_Tube tube;
    const int fd = tube.Ecriture();
    const auto r = test::Execute_Prepare({entree.string(), "-"}, dossier / "journaux",
                                         [&] { ::dup2(fd, STDOUT_FILENO); });
    EXPECT_EQ(r.statut, 3) << r.erreurs;
    EXPECT_NE(r.erreurs.find("brenvale-convert : échec de l'écriture de - : feature FEAT1"),
              std::string::npos)
        << r.erreurs;
    EXPECT_EQ(tube.Tout(), "");
}

// The access list a POSIX ACL gives (user 65534 may read and write) in the form the kernel keeps
// it: a header, then one entry per tag.
std::string Liste_D_Acces()
{
    std::string octets;
    const auto ajoute = [&octets](std::uint32_t v, int taille) {
        for (int i = 0; i < taille; ++i) {
            octets.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    ajoute(2, 4);  // version
    const std::uint32_t entrees[][3] = {
        {0x01, 6, 0xFFFFFFFF},
        {0x02, 6, 65534},
        {0x04, 4, 0xFFFFFFFF},
        {0x10, 6, 0xFFFFFFFF},
        {0x20, 4, 0xFFFFFFFF}};      // user::rw- user:65534:rw- group::r--
    for (const auto& e : entrees) {  // mask::rw- other::r--
        ajoute(e[0], 2);
        ajoute(e[1], 2);
        ajoute(e[2], 4);
    }
    return octets;
}

std::string Attribut(const fs::path& fichier, const char* nom)
{
    std::string valeur(256, '\0');
    const ssize_t n = ::getxattr(fichier.c_str(), nom, valeur.data(), valeur.size());
    if (n < 0) {
        std::string cause = "<";
        cause += std::strerror(errno);
        return cause + ">";
    }
    valeur.resize(static_cast<std::size_t>(n));
    return valeur;
}

// Replacing a file keeps what its owner gave others: the access list (a colleague who could write
// the file still can) and the extended attributes, beside the mode.
TEST(Cible_Remplacee, GardeAttributsEtendusEtListeDAcces)
{
    test::Dossier_Temporaire dossier;
    fs::create_directory(dossier / "journaux");
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, Plaque);
    const fs::path sortie = dossier / "plaque.igs";
    test::Ecrit_Fichier(sortie, "ancienne sortie\r\n");
    const std::string acl = Liste_D_Acces();
    if (::setxattr(sortie.c_str(), "user.brenvale", "gamme 4", 7, 0) != 0 ||
        ::setxattr(sortie.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
        GTEST_SKIP() << "this file system keeps no extended attributes or access lists: "
                     << std::strerror(errno);
    }
    struct stat avant {};
    ASSERT_EQ(::stat(sortie.c_str(), &avant), 0);
    const auto r =
        test::Execute_Prepare({entree.string(), sortie.string()}, dossier / "journaux", [] {});
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_NE(Lit_Fichier(sortie), "ancienne sortie\r\n");
    EXPECT_EQ(Attribut(sortie, "user.brenvale"), "gamme 4");
    EXPECT_TRUE(Attribut(sortie, "system.posix_acl_access") == acl);
    struct stat apres {};
    ASSERT_EQ(::stat(sortie.c_str(), &apres), 0);
    EXPECT_EQ(apres.st_mode & 07777, avant.st_mode & 07777);
}

// What the owner may not give away: an access list or a user attribute that cannot be kept fails
// the output, the earlier file intact; an attribute the system keeps for itself (trusted.,
// security.) is left to it when refused.
class Refus_Attribut final : public Appels_Systeme {
public:
    explicit Refus_Attribut(std::string nom) : nom_(std::move(nom))
    {
        avant_ = Remplace_Systeme(this);
    }
    ~Refus_Attribut() override { Remplace_Systeme(avant_); }
    Refus_Attribut(const Refus_Attribut&) = delete;
    Refus_Attribut& operator=(const Refus_Attribut&) = delete;
    int Fsetxattr(int fd, const char* nom, const void* valeur, std::size_t taille) override
    {
        if (nom == nom_) {
            errno = EPERM;
            return -1;
        }
        return Appels_Systeme::Fsetxattr(fd, nom, valeur, taille);
    }

private:
    std::string nom_;
    Appels_Systeme* avant_ = nullptr;
};

// The library of `entree`, read.
Bibliotheque_Feature Lue(const fs::path& entree)
{
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    test::Messagerie_Enregistreuse messages;
    EXPECT_EQ(Relecture_Feature(entree.string(), bibliotheque, table, messages), 0);
    return bibliotheque;
}

TEST(Cible_Remplacee, AttributRefuse)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "trusted. attributes need root";
    }
    test::Dossier_Temporaire dossier;
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, Plaque);
    const Bibliotheque_Feature bibliotheque = Lue(entree);
    const fs::path sortie = dossier / "plaque.igs";
    for (const bool essentiel : {true, false}) {
        const char* nom = essentiel ? "user.brenvale" : "trusted.brenvale";
        SCOPED_TRACE(nom);
        test::Ecrit_Fichier(sortie, "ancienne sortie\r\n");
        if (::setxattr(sortie.c_str(), nom, "x", 1, 0) != 0) {
            GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
        }
        test::Messagerie_Enregistreuse messages;
        Compte_Rendu_Ecriture r;
        {
            const Refus_Attribut refus(nom);
            r = Ecriture_IGES(sortie.string(), bibliotheque, messages, {});
        }
        EXPECT_EQ(r.Reussi, !essentiel) << r.Cause;
        if (essentiel) {
            EXPECT_NE(r.Cause.find("l'attribut étendu « user.brenvale »"), std::string::npos)
                << r.Cause;
            EXPECT_EQ(Lit_Fichier(sortie), "ancienne sortie\r\n");
            EXPECT_EQ(Attribut(sortie, nom), "x");
        } else {
            EXPECT_EQ(Attribut(sortie, nom), "<No data available>");
        }
        EXPECT_EQ(Noms_Du_Dossier(dossier.chemin()),
                  (std::vector<std::string>{"plaque.feat", "plaque.igs"}));
    }
}

// A file behind the stream (standard output on a file, ">>") is made durable as an output file
// is: synced once its content is written.
class Synchronisations final : public Appels_Systeme {
public:
    explicit Synchronisations(ino_t flux) : flux_(flux) { avant_ = Remplace_Systeme(this); }
    ~Synchronisations() override { Remplace_Systeme(avant_); }
    Synchronisations(const Synchronisations&) = delete;
    Synchronisations& operator=(const Synchronisations&) = delete;

    std::vector<std::string> appels;  // "write" and "fsync", " flux" when on the stream's file

    ssize_t Write(int fd, const void* octets, std::size_t taille) override
    {
        Note("write", fd);
        return Appels_Systeme::Write(fd, octets, taille);
    }
    int Fsync(int fd) override
    {
        Note("fsync", fd);
        return Appels_Systeme::Fsync(fd);
    }

private:
    void Note(const char* appel, int fd)
    {
        struct stat etat {};
        ::fstat(fd, &etat);
        const std::string texte = std::string(appel) + (etat.st_ino == flux_ ? " flux" : "");
        if (appels.empty() || appels.back() != texte) {
            appels.push_back(texte);
        }
    }
    ino_t flux_;
    Appels_Systeme* avant_ = nullptr;
};

TEST(Flux_Nomme_Appels, FichierDerriereLeFluxSynchronise)
{
    test::Dossier_Temporaire dossier;
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, Plaque);
    const Bibliotheque_Feature bibliotheque = Lue(entree);
    const fs::path flux = dossier / "flux.txt";
    test::Ecrit_Fichier(flux, "");
    struct stat du_flux {};
    ASSERT_EQ(::stat(flux.c_str(), &du_flux), 0);
    std::vector<std::string> appels;
    bool reussi = false;
    {
        // Standard output of this process on the file for a moment.
        std::fflush(stdout);
        const int sauve = ::dup(STDOUT_FILENO);
        const int fd = ::open(flux.c_str(), O_WRONLY | O_APPEND);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
        {
            Synchronisations systeme(du_flux.st_ino);
            test::Messagerie_Enregistreuse messages;
            reussi = Ecriture_IGES("-", bibliotheque, messages, {}).Reussi;
            appels = systeme.appels;
        }
        ::dup2(sauve, STDOUT_FILENO);
        ::close(sauve);
    }
    ASSERT_TRUE(reussi);
    ASSERT_GE(appels.size(), 2u);
    EXPECT_EQ(appels.back(), "fsync flux");
    EXPECT_EQ(appels[appels.size() - 2], "write flux");
    EXPECT_EQ(test::Analyse_Fichier_IGES(flux).Problemes, std::vector<std::string>{});
}

// A drop box: a folder others may write into but not list (1733, as /tmp without reading). The
// converter run as another user writes its output there.
TEST(Cible_Remplacee, DossierDeDepot)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "dropping to another user needs root";
    }
    test::Dossier_Temporaire dossier;
    fs::create_directory(dossier / "journaux");
    fs::permissions(dossier.chemin(), fs::perms::all);
    fs::permissions(dossier / "journaux", fs::perms::all);
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, Plaque);
    fs::permissions(entree, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    const fs::path depot = dossier / "depot";
    fs::create_directory(depot);
    ASSERT_EQ(::chmod(depot.c_str(), 01733), 0);
    const std::string reference = Reference(entree, dossier / "journaux");
    const std::string programme = test::Copie_Pour_Tous(dossier.chemin());
    const auto r = test::Execute_Prepare(
        {entree.string(), (depot / "plaque.igs").string()}, dossier / "journaux",
        [] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(121);
            }
        },
        programme);
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_TRUE(Lit_Fichier(depot / "plaque.igs") == reference);
    EXPECT_EQ(Noms_Du_Dossier(depot), std::vector<std::string>{"plaque.igs"});
}

// The same drop box as seen by the file layer: the folder cannot be opened for reading, so it is
// not synced through itself; its file system is synced through the new file once it has its name.
class Dossier_Illisible final : public Appels_Systeme {
public:
    Dossier_Illisible() { precedents_ = Remplace_Systeme(this); }
    ~Dossier_Illisible() override { Remplace_Systeme(precedents_); }
    Dossier_Illisible(const Dossier_Illisible&) = delete;
    Dossier_Illisible& operator=(const Dossier_Illisible&) = delete;

    std::vector<std::string> appels;

    int Openat(int dossier, const char* nom, int options, mode_t mode) override
    {
        if ((options & O_DIRECTORY) != 0 && (options & O_PATH) == 0 &&
            (options & O_TMPFILE) != O_TMPFILE) {
            appels.push_back("openat dossier refusé");
            errno = EACCES;
            return -1;
        }
        return Appels_Systeme::Openat(dossier, nom, options, mode);
    }
    int Renameat(int ds, const char* source, int d, const char* nom) override
    {
        appels.push_back("renameat");
        return Appels_Systeme::Renameat(ds, source, d, nom);
    }
    int Fsync(int fd) override
    {
        struct stat etat {};
        ::fstat(fd, &etat);
        appels.push_back(S_ISDIR(etat.st_mode) ? "fsync dossier" : "fsync fichier");
        return Appels_Systeme::Fsync(fd);
    }
    int Syncfs(int fd) override
    {
        appels.push_back("syncfs");
        return Appels_Systeme::Syncfs(fd);
    }

private:
    Appels_Systeme* precedents_ = nullptr;
};

TEST(Cible_Remplacee, DossierDeDepotSynchroniseParLeFichier)
{
    test::Dossier_Temporaire dossier;
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, Plaque);
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);
    test::Messagerie_Enregistreuse messages;
    ASSERT_EQ(Relecture_Feature(entree.string(), bibliotheque, table, messages), 0);
    const fs::path sortie = dossier / "plaque.igs";
    std::vector<std::string> appels;
    {
        Dossier_Illisible systeme;
        const auto r = Ecriture_IGES(sortie.string(), bibliotheque, messages, {});
        ASSERT_TRUE(r.Reussi) << r.Cause;
        appels = systeme.appels;
    }
    EXPECT_EQ(appels, (std::vector<std::string>{"openat dossier refusé", "fsync fichier",
                                                "renameat", "syncfs"}));
    EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
}

}  // namespace
}  // namespace brenvale
