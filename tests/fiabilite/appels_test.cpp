// The output's system calls, seen through the file layer: the order that makes a power cut
// harmless (write, fsync of the file, rename, fsync of the folder), and the same guarantees where
// the file system has no anonymous files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "conversion/ecriture_iges.h"
#include "conversion/format_sortie.h"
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

// Forwards every call to the real one and writes it down as "call role": roles are "dossier"
// and, in order of creation, the files' roles given ("P", "D", "T" for an output that goes
// through scratch files; "T" alone for one written in one pass). Can refuse anonymous files as
// some file systems do.
class Appels_Enregistres final : public Appels_Systeme {
public:
    explicit Appels_Enregistres(bool sans_anonymes,
                                std::vector<std::string> fichiers = {"P", "D", "T"})
        : sans_anonymes_(sans_anonymes), fichiers_(std::move(fichiers))
    {
        precedents_ = Remplace_Systeme(this);
    }
    ~Appels_Enregistres() override { Remplace_Systeme(precedents_); }
    Appels_Enregistres(const Appels_Enregistres&) = delete;
    Appels_Enregistres& operator=(const Appels_Enregistres&) = delete;

    // The calls, a run of the same call on the same file counted once.
    std::vector<std::string> appels;

    int Openat(int dossier, const char* nom, int options, mode_t mode) override
    {
        const bool anonyme = (options & O_TMPFILE) == O_TMPFILE;
        if (dossier == AT_FDCWD && (options & (O_DIRECTORY | O_CREAT)) == 0) {
            // The earlier file opened for a moment to see that it may be written: no role.
            return Appels_Systeme::Openat(dossier, nom, options, mode);
        }
        if (anonyme && sans_anonymes_) {
            Note("openat O_TMPFILE refusé");
            errno = EOPNOTSUPP;
            return -1;
        }
        const int fd = Appels_Systeme::Openat(dossier, nom, options, mode);
        if (fd >= 0) {
            const bool est_dossier = !anonyme && (options & O_DIRECTORY) != 0;
            const auto dernier = static_cast<int>(fichiers_.size()) - 1;
            roles_[fd] = est_dossier ? std::string("dossier")
                                     : fichiers_[static_cast<std::size_t>(
                                           std::min(est_dossier ? 0 : crees_++, dernier))];
            Note(std::string("openat ") +
                 (anonyme       ? "anonyme "
                  : est_dossier ? ""
                                : "nommé ") +
                 roles_[fd]);
            if (!est_dossier && !anonyme) {
                noms_[nom] = roles_[fd];
            }
        }
        return fd;
    }
    ssize_t Write(int fd, const void* octets, std::size_t taille) override
    {
        Note("write " + roles_[fd]);
        return Appels_Systeme::Write(fd, octets, taille);
    }
    ssize_t Pwrite(int fd, const void* octets, std::size_t taille, off_t position) override
    {
        Note("pwrite " + roles_[fd]);
        return Appels_Systeme::Pwrite(fd, octets, taille, position);
    }
    int Fsync(int fd) override
    {
        Note("fsync " + roles_[fd]);
        return Appels_Systeme::Fsync(fd);
    }
    int Fchown(int fd, uid_t u, gid_t g) override
    {
        Note("fchown " + roles_[fd]);
        return Appels_Systeme::Fchown(fd, u, g);
    }
    int Fchmod(int fd, mode_t mode) override
    {
        Note("fchmod " + roles_[fd]);
        return Appels_Systeme::Fchmod(fd, mode);
    }
    int Linkat(int ds, const char* source, int d, const char* nom, int options) override
    {
        const int r = Appels_Systeme::Linkat(ds, source, d, nom, options);
        if (r == 0) {
            noms_[nom] = "T";
            Note("linkat T");
        }
        return r;
    }
    int Renameat(int ds, const char* source, int d, const char* nom) override
    {
        Note("renameat " + noms_[source]);
        return Appels_Systeme::Renameat(ds, source, d, nom);
    }
    int Unlinkat(int d, const char* nom, int options) override
    {
        Note("unlinkat " + noms_[nom]);
        return Appels_Systeme::Unlinkat(d, nom, options);
    }

private:
    void Note(const std::string& appel)
    {
        if (appels.empty() || appels.back() != appel) {
            appels.push_back(appel);
        }
    }
    bool sans_anonymes_;
    std::vector<std::string> fichiers_;
    Appels_Systeme* precedents_ = nullptr;
    int crees_ = 0;
    std::map<int, std::string> roles_;
    std::map<std::string, std::string> noms_;
};

class Appels : public ::testing::Test {
protected:
    test::Dossier_Temporaire dossier;
    Bibliotheque_Feature bibliotheque;
    test::Messagerie_Enregistreuse messages;
    Reglages_Regionaux reglages{".", "2023-11-14 22:13:20"};
    fs::path sortie = dossier / "sortie" / "p.igs";

    void Lit(int nombre)
    {
        const auto feat = dossier / "entree.feat";
        test::Ecrit_Fichier(feat, banc::Genere_Features(nombre, 9));
        Table_Familles table;
        Defaut_Familles(table);
        ASSERT_EQ(Relecture_Feature(feat.string(), bibliotheque, table, messages), 0);
        fs::create_directory(dossier / "sortie");
    }
};

TEST_F(Appels, EcritSynchroniseRenommeSynchroniseLeDossier)
{
    Lit(50);
    test::Ecrit_Fichier(sortie, "ancien\r\n");
    ::chmod(sortie.c_str(), 0640);
    // The output is written in one pass, each section at its place in the one file.
    Appels_Enregistres appels(false, {"T"});
    const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages);
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    EXPECT_EQ(appels.appels,
              (std::vector<std::string>{"openat dossier", "openat anonyme T", "pwrite T",
                                        "fchown T", "fchmod T", "fsync T", "linkat T", "renameat T",
                                        "fsync dossier"}));
    EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
    EXPECT_EQ(fs::status(sortie).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Noms_Du_Dossier(dossier / "sortie"), std::vector<std::string>{"p.igs"});
}

// Without anonymous files: the file being assembled has a unique name of this run until the
// rename, and the order is the same.
TEST_F(Appels, SansFichiersAnonymes)
{
    Lit(50);
    for (const bool ancien : {false, true}) {
        SCOPED_TRACE(ancien ? "sur un ancien" : "sans ancien");
        fs::remove(sortie);
        if (ancien) {
            test::Ecrit_Fichier(sortie, "ancien\r\n");
        }
        // A user's own files with the names that older versions gave their temporary files.
        test::Ecrit_Fichier(sortie.string() + "~T", "fichier de l'utilisateur\r\n");
        Appels_Enregistres appels(true, {"T"});
        const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages);
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        std::vector<std::string> fin{"openat dossier", "openat O_TMPFILE refusé", "openat nommé T",
                                     "pwrite T"};
        if (ancien) {
            fin.insert(fin.end(), {"fchown T", "fchmod T"});
        }
        fin.insert(fin.end(), {"fsync T", "renameat T", "fsync dossier"});
        EXPECT_EQ(appels.appels, fin);
        EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
        EXPECT_EQ(Lit_Fichier(sortie.string() + "~T"), "fichier de l'utilisateur\r\n");
        EXPECT_EQ(Noms_Du_Dossier(dossier / "sortie"),
                  (std::vector<std::string>{"p.igs", "p.igs~T"}));
    }
}

// A failure after the file being assembled got its name: the name goes, the earlier file stays.
TEST_F(Appels, SansFichiersAnonymesEchecDuRenommage)
{
    Lit(20);
    test::Ecrit_Fichier(sortie, "ancien\r\n");
    class Renommage_Refuse final : public Appels_Systeme {
    public:
        int Openat(int d, const char* n, int o, mode_t m) override
        {
            if ((o & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return Appels_Systeme::Openat(d, n, o, m);
        }
        int Renameat(int, const char*, int, const char*) override
        {
            errno = EIO;
            return -1;
        }
    } refus;
    Appels_Systeme* avant = Remplace_Systeme(&refus);
    const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages);
    Remplace_Systeme(avant);
    EXPECT_FALSE(cr.Reussi);
    EXPECT_NE(cr.Cause.find("impossible de remplacer"), std::string::npos) << cr.Cause;
    EXPECT_NE(cr.Cause.find("Input/output error"), std::string::npos) << cr.Cause;
    EXPECT_EQ(Lit_Fichier(sortie), "ancien\r\n");
    EXPECT_EQ(Noms_Du_Dossier(dossier / "sortie"), std::vector<std::string>{"p.igs"});
}

// Without anonymous files, any signal that ends a program by default (SIGPIPE included: a
// program other than the converter may leave it at its default) while the named file is
// assembled: the handler removes it and the process ends by the signal. The writer runs in a
// child process.
TEST_F(Appels, SansFichiersAnonymesSignalPendantLAssemblage)
{
    Lit(6000);
    const std::vector<int> signaux{SIGINT,  SIGTERM,   SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                   SIGALRM, SIGPIPE,   SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
                                   SIGPWR,  SIGSTKFLT, SIGRTMIN,  SIGRTMAX};
    for (const int signal : signaux) {
        SCOPED_TRACE(strsignal(signal));
        test::Ecrit_Fichier(sortie, "ancien\r\n");
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            // The default actions a program starts with, whatever ran this test (a shell starts
            // background jobs with SIGINT ignored).
            for (const int s : signaux) {
                std::signal(s, SIG_DFL);
            }
            Appels_Enregistres appels(true);
            test::Messagerie_Enregistreuse muette;
            const bool reussi =
                Ecriture_IGES(sortie.string(), bibliotheque, muette, reglages).Reussi;
            ::_exit(reussi ? 0 : 1);
        }
        bool signale = false;
        int etat = 0;
        while (::waitpid(enfant, &etat, WNOHANG) == 0) {
            std::error_code ec_dossier;
            for (const auto& e : fs::directory_iterator(dossier / "sortie", ec_dossier)) {
                std::error_code ec;  // the file may be renamed meanwhile
                if (e.path().extension() == ".tmp" && fs::file_size(e.path(), ec) > 0 && !ec) {
                    ::kill(enfant, signal);
                    signale = true;
                }
            }
            if (signale) {
                ::waitpid(enfant, &etat, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (!signale) {
            EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
            continue;  // the output went through first
        }
        EXPECT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == signal);
        const std::string resultat = Lit_Fichier(sortie);
        if (resultat != "ancien\r\n") {  // the signal was held until the rename had been done
            EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
        }
        EXPECT_EQ(Noms_Du_Dossier(dossier / "sortie"), std::vector<std::string>{"p.igs"});
    }
}

// Calls that fail as a fault makes them fail, the others forwarded: a seam put in place for the
// object's lifetime.
class Appels_Fautifs : public Appels_Systeme {
public:
    Appels_Fautifs() { precedents_ = Remplace_Systeme(this); }
    ~Appels_Fautifs() override { Remplace_Systeme(precedents_); }
    Appels_Fautifs(const Appels_Fautifs&) = delete;
    Appels_Fautifs& operator=(const Appels_Fautifs&) = delete;

private:
    Appels_Systeme* precedents_ = nullptr;
};

// The bytes written with the real calls, for the faults that must not change them.
std::string Reference(const fs::path& sortie, const Bibliotheque_Feature& bibliotheque,
                      const Reglages_Regionaux& reglages, bool groupes)
{
    test::Messagerie_Enregistreuse messages;
    const auto cr =
        Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages, Options_Ecriture{groupes});
    EXPECT_TRUE(cr.Reussi) << cr.Cause;
    std::string octets = Lit_Fichier(sortie);
    fs::remove(sortie);
    return octets;
}

// A signal that interrupts a write (EINTR) before it wrote anything: the write is tried again,
// in the one pass (pwrite) as through the scratch files (write).
TEST_F(Appels, EcritureInterrompueReprise)
{
    Lit(300);
    class Interruptions final : public Appels_Fautifs {
    public:
        int interrompues = 0;
        ssize_t Write(int fd, const void* octets, std::size_t taille) override
        {
            if (Interrompt()) {
                return -1;
            }
            return Appels_Systeme::Write(fd, octets, taille);
        }
        ssize_t Pwrite(int fd, const void* octets, std::size_t taille, off_t position) override
        {
            if (Interrompt()) {
                return -1;
            }
            return Appels_Systeme::Pwrite(fd, octets, taille, position);
        }

    private:
        bool Interrompt()
        {
            interrompre_ = !interrompre_;
            if (interrompre_) {
                ++interrompues;
                errno = EINTR;
            }
            return interrompre_;
        }
        bool interrompre_ = false;
    };
    for (const bool groupes : {false, true}) {
        SCOPED_TRACE(groupes ? "avec les groupes" : "en un passage");
        const std::string attendu = Reference(sortie, bibliotheque, reglages, groupes);
        test::Ecrit_Fichier(sortie, "ancien\r\n");
        Interruptions interruptions;
        const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages,
                                      Options_Ecriture{groupes});
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        EXPECT_GT(interruptions.interrompues, 0);
        EXPECT_EQ(Lit_Fichier(sortie), attendu);
        EXPECT_EQ(Noms_Du_Dossier(dossier / "sortie"), std::vector<std::string>{"p.igs"});
    }
}

// Giving the new file the earlier file's owner: a user may not give a file away (EPERM), and the
// new file then stays theirs, whole; any other refusal fails the output and keeps the earlier
// file.
TEST_F(Appels, ProprietaireRefuse)
{
    Lit(50);
    const std::string attendu = Reference(sortie, bibliotheque, reglages, false);
    class Chown_Refuse final : public Appels_Fautifs {
    public:
        explicit Chown_Refuse(int erreur) : erreur_(erreur) {}
        int Fchown(int, uid_t, gid_t) override
        {
            errno = erreur_;
            return -1;
        }

    private:
        int erreur_;
    };
    for (const int erreur : {EPERM, EIO}) {
        SCOPED_TRACE(strerror(erreur));
        test::Ecrit_Fichier(sortie, "ancien\r\n");
        ::chmod(sortie.c_str(), 0640);
        Chown_Refuse refus(erreur);
        const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages);
        if (erreur == EPERM) {
            ASSERT_TRUE(cr.Reussi) << cr.Cause;
            EXPECT_EQ(Lit_Fichier(sortie), attendu);
            EXPECT_EQ(fs::status(sortie).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        } else {
            EXPECT_FALSE(cr.Reussi);
            EXPECT_NE(cr.Cause.find("son propriétaire : Input/output error"), std::string::npos)
                << cr.Cause;
            EXPECT_EQ(Lit_Fichier(sortie), "ancien\r\n");
        }
        EXPECT_EQ(Noms_Du_Dossier(dossier / "sortie"), std::vector<std::string>{"p.igs"});
    }
}

// Someone else creates the very name this run picked for its temporary, just before it does:
// the file being assembled without anonymous files, or the name an anonymous file gets before
// the rename. That file is left as it is, and the output goes through another name.
TEST_F(Appels, NomTemporaireDejaPris)
{
    Lit(50);
    class Nom_Pris final : public Appels_Fautifs {
    public:
        explicit Nom_Pris(bool anonymes) : anonymes_(anonymes) {}
        std::string plante;
        int Openat(int dossier, const char* nom, int options, mode_t mode) override
        {
            if ((options & O_TMPFILE) == O_TMPFILE && !anonymes_) {
                errno = EOPNOTSUPP;
                return -1;
            }
            if ((options & O_CREAT) != 0) {
                Plante(dossier, nom);
            }
            return Appels_Systeme::Openat(dossier, nom, options, mode);
        }
        int Linkat(int ds, const char* source, int d, const char* nom, int options) override
        {
            Plante(d, nom);
            return Appels_Systeme::Linkat(ds, source, d, nom, options);
        }

    private:
        void Plante(int dossier, const char* nom)
        {
            if (plante.empty()) {
                plante = nom;
                const int fd = ::openat(dossier, nom, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                EXPECT_EQ(::write(fd, "planté\n", 8), 8);
                ::close(fd);
            }
        }
        bool anonymes_;
    };
    for (const bool anonymes : {false, true}) {
        SCOPED_TRACE(anonymes ? "fichier anonyme" : "sans fichiers anonymes");
        for (const auto& e : fs::directory_iterator(dossier / "sortie")) {
            fs::remove(e.path());
        }
        test::Ecrit_Fichier(sortie, "ancien\r\n");
        Nom_Pris nom_pris(anonymes);
        const auto cr = Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages);
        ASSERT_TRUE(cr.Reussi) << cr.Cause;
        ASSERT_FALSE(nom_pris.plante.empty());
        EXPECT_EQ(Lit_Fichier(dossier / "sortie" / nom_pris.plante), "planté\n");
        EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
        EXPECT_EQ(Noms_Du_Dossier(dossier / "sortie"),
                  (std::vector<std::string>{"p.igs", nom_pris.plante}));
    }
}

// Without anonymous files, the scratch files of the plain way (groups asked for) lose their name
// as soon as they are created: nothing of them stays in the folder.
TEST_F(Appels, SansFichiersAnonymesBrouillonsSansNom)
{
    Lit(50);
    Appels_Enregistres appels(true);
    const auto cr =
        Ecriture_IGES(sortie.string(), bibliotheque, messages, reglages, Options_Ecriture{true});
    ASSERT_TRUE(cr.Reussi) << cr.Cause;
    const auto& a = appels.appels;
    for (const char* role : {"P", "D"}) {
        SCOPED_TRACE(role);
        const auto cree = std::find(a.begin(), a.end(), std::string("openat nommé ") + role);
        ASSERT_NE(cree, a.end());
        ASSERT_NE(cree + 1, a.end());
        EXPECT_EQ(*(cree + 1), std::string("unlinkat ") + role);
    }
    EXPECT_EQ(Noms_Du_Dossier(dossier / "sortie"), std::vector<std::string>{"p.igs"});
}

}  // namespace
}  // namespace brenvale
