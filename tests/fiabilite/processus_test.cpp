// The converter as a process among others: started with its standard streams closed, full or a
// closed pipe, under a file-size limit, sent any signal that ends a program, or reading a file that
// an editor rewrites meanwhile. None of these may change the file written or go unsaid.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/convertisseur.h"
#include "cli/plateforme.h"
#include "generateur.h"
#include "import/relecture.h"
#include "support/iges_structure.h"
#include "support/support.h"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test::Lit_Fichier;
using test::Noms_Du_Dossier;

// The signals whose default action ends a program, that another process may send.
std::vector<int> Signaux_Fatals()
{
    std::vector<int> s{SIGHUP,  SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2,   SIGPIPE,
                       SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF,
                       SIGIO,   SIGPWR,  SIGRTMIN,  SIGRTMAX};
    return s;
}

// A child running brenvale-convert as a launcher would start it: every signal at its default
// action (but those `ignores` names), nothing blocked, a fixed date and locale; `prepare` then
// arranges its streams and limits just before exec. Standard error goes to `erreurs` unless
// `prepare` sets it otherwise.
pid_t Lance(const std::vector<std::string>& arguments, const fs::path& erreurs,
            const std::function<void()>& prepare, const std::vector<int>& ignores = {})
{
    std::vector<std::string> mots{BRENVALE_CONVERT};
    mots.insert(mots.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& m : mots) {
        argv.push_back(m.data());
    }
    argv.push_back(nullptr);
    const int fd_erreurs = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int s = 1; s < NSIG; ++s) {
            std::signal(s, SIG_DFL);
        }
        for (const int s : ignores) {
            std::signal(s, SIG_IGN);
        }
        sigset_t rien;
        sigemptyset(&rien);
        ::sigprocmask(SIG_SETMASK, &rien, nullptr);
        ::dup2(fd_erreurs, STDERR_FILENO);
        ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        ::setenv("LC_ALL", "C", 1);
        prepare();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fd_erreurs);
    return pid;
}

// The exit status, or -signal when a signal ended the child.
int Attend(pid_t pid)
{
    int etat = 0;
    while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(etat) ? -WTERMSIG(etat) : WEXITSTATUS(etat);
}

// Waits until `moment` holds, then sends `signal`. Returns the child's status as Attend does, and
// tells in `envoye` whether the signal went before the child ended by itself.
int Signale_Au_Moment(pid_t pid, int signal, const std::function<bool()>& moment, bool& envoye)
{
    envoye = false;
    for (;;) {
        int etat = 0;
        if (::waitpid(pid, &etat, WNOHANG) == pid) {
            return WIFSIGNALED(etat) ? -WTERMSIG(etat) : WEXITSTATUS(etat);
        }
        if (moment()) {
            ::kill(pid, signal);
            envoye = true;
            return Attend(pid);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::size_t Compte(const std::string& texte, const std::string& motif)
{
    std::size_t n = 0;
    for (auto i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) {
        ++n;
    }
    return n;
}

class Processus : public ::testing::Test {
protected:
    test::Dossier_Temporaire dossier;
    fs::path entree = dossier / "plaque.feat";
    fs::path travail = dossier / "travail";
    fs::path sortie = travail / "plaque.igs";
    fs::path erreurs = dossier / "erreurs.txt";
    std::string reference;  // the output of a run with ordinary streams

    void SetUp() override
    {
        // A log of several pipe buffers: NbFeatures well beyond the sections gives one line for
        // each missing one (and status 4, the same in every run).
        std::string octets = banc::Genere_Features(400, 3);
        const std::string nombre = "NbFeatures=400\r\n";
        const auto place = octets.find(nombre);
        ASSERT_NE(place, std::string::npos);
        octets.replace(place, nombre.size(), "NbFeatures=10000\r\n");
        test::Ecrit_Fichier(entree, octets);
        fs::create_directory(travail);
        const fs::path journal = dossier / "journal.txt";
        const pid_t pid = Lance({entree.string(), sortie.string()}, erreurs, [&] {
            const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
        });
        ASSERT_EQ(Attend(pid), 4) << Lit_Fichier(erreurs);
        ASSERT_GT(fs::file_size(journal), 3u * 65536u) << "log too small to fill a pipe";
        reference = Lit_Fichier(sortie);
        fs::remove(sortie);
    }
};

struct Cas_Flux {
    const char* nom;
    std::function<void()> prepare;  // in the child, before exec
    std::size_t messages_journal;   // "le journal n'a pas pu être écrit" lines on standard error
};

void PrintTo(const Cas_Flux& cas, std::ostream* os) { *os << cas.nom; }

class Flux_Standard : public Processus, public ::testing::WithParamInterface<Cas_Flux> {};

// Whatever the streams, the file written is the reference, byte for byte, with the same status;
// a log that could not be written is said once, where standard error still works.
TEST_P(Flux_Standard, LeFichierNeChangePas)
{
    const Cas_Flux& cas = GetParam();
    test::Ecrit_Fichier(sortie, "ancienne sortie\r\n");
    const pid_t pid = Lance({entree.string(), sortie.string()}, erreurs, cas.prepare);
    EXPECT_EQ(Attend(pid), 4) << Lit_Fichier(erreurs);
    EXPECT_TRUE(Lit_Fichier(sortie) == reference) << "the file written differs from the reference";
    const std::string texte_erreurs = Lit_Fichier(erreurs);
    EXPECT_EQ(Compte(texte_erreurs, "le journal n'a pas pu être écrit"), cas.messages_journal)
        << texte_erreurs;
    EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"plaque.igs"});
}

INSTANTIATE_TEST_SUITE_P(Fiabilite, Flux_Standard,
                         ::testing::Values(Cas_Flux{"EntreeEtSortieFermees",
                                                    [] {
                                                        ::close(STDIN_FILENO);
                                                        ::close(STDOUT_FILENO);
                                                    },
                                                    0},
                                           Cas_Flux{"TroisFluxFermes",
                                                    [] {
                                                        ::close(STDIN_FILENO);
                                                        ::close(STDOUT_FILENO);
                                                        ::close(STDERR_FILENO);
                                                    },
                                                    0},
                                           Cas_Flux{"SortieSurPeripheriquePlein",
                                                    [] {
                                                        const int plein =
                                                            ::open("/dev/full", O_WRONLY);
                                                        ::dup2(plein, STDOUT_FILENO);
                                                    },
                                                    1},
                                           Cas_Flux{"SortieSurTubeFerme",
                                                    [] {
                                                        int tube[2];
                                                        if (::pipe(tube) != 0) {
                                                            ::_exit(126);
                                                        }
                                                        ::close(tube[0]);
                                                        ::dup2(tube[1], STDOUT_FILENO);
                                                    },
                                                    1},
                                           Cas_Flux{"ErreursSurPeripheriquePlein",
                                                    [] {
                                                        const int plein =
                                                            ::open("/dev/full", O_WRONLY);
                                                        ::dup2(plein, STDERR_FILENO);
                                                        const int nul =
                                                            ::open("/dev/null", O_WRONLY);
                                                        ::dup2(nul, STDOUT_FILENO);
                                                    },
                                                    0}),
                         [](const auto& rangee) { return std::string(rangee.param.nom); });

// A file-size limit (ulimit -f) on a converter started with SIGXFSZ at its default action: a
// failed output, status 3 with its cause, the earlier file intact, nothing left.
TEST_F(Processus, LimiteDeTailleDeFichier)
{
    test::Ecrit_Fichier(sortie, "ancienne sortie\r\n");
    const pid_t pid = Lance({entree.string(), sortie.string()}, erreurs, [] {
        ::close(STDOUT_FILENO);
        const rlimit limite{16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limite);
    });
    EXPECT_EQ(Attend(pid), 3);
    const std::string texte = Lit_Fichier(erreurs);
    EXPECT_NE(texte.find("brenvale-convert : échec de l'écriture de " + sortie.string() +
                         " : impossible d'écrire dans le fichier temporaire"),
              std::string::npos)
        << texte;
    EXPECT_NE(texte.find("File too large"), std::string::npos) << texte;
    EXPECT_EQ(Lit_Fichier(sortie), "ancienne sortie\r\n");
    EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"plaque.igs"});
}

// Standard descriptors closed by the launcher are held open by Prepare_Processus, so that no file
// the program opens afterwards takes the place of one and receives what is written there.
TEST(Preparation, DescripteursFermesRouverts)
{
    test::Dossier_Temporaire dossier;
    const fs::path fichier = dossier / "fichier";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        Prepare_Processus();
        const int fd = ::open(fichier.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        const bool ecrits = ::write(STDOUT_FILENO, "journal\n", 8) == 8 &&
                            ::write(STDERR_FILENO, "erreur\n", 7) == 7;
        ::close(fd);
        ::_exit(fd > STDERR_FILENO && ecrits ? 0 : 1);
    }
    EXPECT_EQ(Attend(pid), 0);
    EXPECT_EQ(Lit_Fichier(fichier), "");
}

// The window writes through the file layer without the converter's preparation of the process:
// under a file-size limit, with SIGXFSZ at its default, the output fails with its cause (status 3)
// and the program goes on, the earlier file intact.
TEST_F(Processus, LimiteDeTailleSansPreparation)
{
    test::Ecrit_Fichier(sortie, "ancienne sortie\r\n");
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limite{16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        std::ostringstream journal;
        std::ostringstream erreurs_conversion;
        const int statut =
            Convertir({entree.string(), sortie.string()}, {}, journal, erreurs_conversion);
        const bool cause = erreurs_conversion.str().find("File too large") != std::string::npos;
        ::_exit(cause ? statut : 100);
    }
    EXPECT_EQ(Attend(pid), 3);
    EXPECT_EQ(Lit_Fichier(sortie), "ancienne sortie\r\n");
    EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"plaque.igs"});
}

// Each signal that ends a program by default, sent while the output is written: the program ends
// by that signal, the earlier file stays whole and nothing of the run is left. A signal the
// caller ignores (nohup, trap '' USR1) stays ignored: the output completes.
TEST_F(Processus, ChaqueSignalFatalPendantLEcriture)
{
    const fs::path gros = dossier / "gros.feat";
    test::Ecrit_Fichier(gros, banc::Genere_Features(6000, 5));
    const std::string ancien = "ancienne sortie\r\n";
    std::vector<std::pair<int, bool>> rangees;
    for (const int signal : Signaux_Fatals()) {
        // SIGPIPE is left out: the converter ignores it itself, a closed pipe is a failed write.
        if (signal != SIGPIPE) {
            rangees.emplace_back(signal, false);
        }
    }
    rangees.emplace_back(SIGHUP, true);
    rangees.emplace_back(SIGUSR1, true);
    int atteints = 0;
    for (const auto& [signal, ignore] : rangees) {
        {
            SCOPED_TRACE(std::string(strsignal(signal)) + (ignore ? ", ignoré" : ""));
            test::Ecrit_Fichier(sortie, ancien);
            const pid_t pid = Lance(
                {gros.string(), sortie.string()}, erreurs,
                [] {
                    const int nul = ::open("/dev/null", O_WRONLY);
                    ::dup2(nul, STDOUT_FILENO);
                },
                ignore ? std::vector<int>{signal} : std::vector<int>{});
            // Once the output's folder is open: the output has begun.
            const auto debut = [&] {
                std::error_code ec;
                const auto fd = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
                for (const auto& e : fd) {
                    std::error_code ec_lien;
                    if (fs::read_symlink(e.path(), ec_lien).string().find(travail.string()) == 0) {
                        return true;
                    }
                }
                return false;
            };
            bool envoye = false;
            const int statut = Signale_Au_Moment(pid, signal, debut, envoye);
            if (ignore || !envoye) {
                // Ignored, or the output went through first: then it is complete.
                EXPECT_EQ(statut, 0) << Lit_Fichier(erreurs);
                EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
            } else {
                ++atteints;
                EXPECT_EQ(statut, -signal);
                if (Lit_Fichier(sortie) != ancien) {  // held until the rename was done
                    EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes,
                              std::vector<std::string>{});
                }
            }
            EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"plaque.igs"});
        }
    }
    EXPECT_GT(atteints, 0) << "every output went through before its signal";
}

// An editor rewrites the FEATURE file while it is read. Changed once: read again, and the file
// written is the second version's alone. Changed at every reading: refused, nothing written. A
// change that keeps the size is told by the modification time alone.
class Reecriture final : public Crochet_Lecture {
public:
    Reecriture(fs::path chemin, int fois, bool meme_taille)
        : chemin_(std::move(chemin)), fois_(fois), meme_taille_(meme_taille)
    {
        avant_ = Remplace_Crochet_Lecture(this);
    }
    ~Reecriture() override { Remplace_Crochet_Lecture(avant_); }
    Reecriture(const Reecriture&) = delete;
    Reecriture& operator=(const Reecriture&) = delete;

    void Apres_Lecture(const std::string&, int lecture) override
    {
        lectures = lecture;
        if (lecture <= fois_ && meme_taille_) {
            // Another name of the same length, a second later.
            std::string octets = Lit_Fichier(chemin_);
            const auto nom = octets.find("NOM=T1");
            ASSERT_NE(nom, std::string::npos);
            octets[nom + 5] = '2';
            const auto date = fs::last_write_time(chemin_);
            test::Ecrit_Fichier(chemin_, octets);
            fs::last_write_time(chemin_, date + std::chrono::seconds(1));
        } else if (lecture <= fois_) {
            // A new version, of another size: the first `lecture` + 1 features.
            test::Ecrit_Fichier(chemin_, banc::Genere_Features(lecture + 1, 3));
        }
    }
    int lectures = 0;

private:
    fs::path chemin_;
    int fois_;
    bool meme_taille_;
    Crochet_Lecture* avant_ = nullptr;
};

struct Cas_Instantane {
    const char* nom;
    int fois;  // readings after which the file is rewritten
    int statut;
    int lectures;      // readings made
    int features;      // features of the file written; -1: nothing written
    bool meme_taille;  // rewritten with the same size
};

void PrintTo(const Cas_Instantane& cas, std::ostream* os) { *os << cas.nom; }

class Instantane : public ::testing::TestWithParam<Cas_Instantane> {};

TEST_P(Instantane, UneSeuleVersionDuFichier)
{
    const Cas_Instantane& cas = GetParam();
    test::Dossier_Temporaire dossier;
    const fs::path entree = dossier / "plaque.feat";
    const fs::path igs = dossier / "plaque.igs";
    test::Ecrit_Fichier(entree, banc::Genere_Features(1, 3));
    test::Ecrit_Fichier(igs, "ancienne sortie\r\n");
    std::ostringstream sortie;
    std::ostringstream erreurs;
    int statut = -1;
    int lectures = 0;
    {
        Reecriture editeur(entree, cas.fois, cas.meme_taille);
        Environnement_Conversion environnement;
        environnement.Date_Source = 1700000000;
        statut = Convertir({entree.string()}, environnement, sortie, erreurs);
        lectures = editeur.lectures;
    }
    EXPECT_EQ(statut, cas.statut) << erreurs.str();
    EXPECT_EQ(lectures, cas.lectures);
    if (cas.features < 0) {
        EXPECT_NE(erreurs.str().find(entree.string() + " : le fichier a changé pendant la lecture"),
                  std::string::npos)
            << erreurs.str();
        EXPECT_EQ(Lit_Fichier(igs), "ancienne sortie\r\n");
        return;
    }
    EXPECT_NE(
        sortie.str().find("Fin de Relecture : " + std::to_string(cas.features) + " Feature(s)"),
        std::string::npos)
        << sortie.str();
    EXPECT_EQ(test::Analyse_Fichier_IGES(igs).Problemes, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Fiabilite, Instantane,
                         ::testing::Values(Cas_Instantane{"Stable", 0, 0, 1, 1, false},
                                           Cas_Instantane{"ChangeUneFois", 1, 0, 2, 2, false},
                                           Cas_Instantane{"ChangeDeuxFois", 2, 0, 3, 3, false},
                                           Cas_Instantane{"ChangeSansCesse", 3, 2, 3, -1, false},
                                           Cas_Instantane{"ChangeSansChangerDeTaille", 1, 0, 2, 1,
                                                          true}),
                         [](const auto& rangee) { return std::string(rangee.param.nom); });

// ---- exFAT through FUSE -----------------------------------------------------------------------

// An exFAT image on a loop device, mounted with exfat-fuse: a file system without anonymous files,
// where a rename over a file is not one step. Skipped, with the reason, where the machine gives no
// root, no loop device, no FUSE or not the tools.
class Exfat : public ::testing::Test {
protected:
    static inline std::string raison_;
    static inline fs::path racine_;
    static inline std::string boucle_;
    static inline bool monte_ = false;

    static std::string Commande(const std::string& commande)
    {
        std::string sortie;
        FILE* flux = ::popen(commande.c_str(), "r");
        if (flux == nullptr) {
            return sortie;
        }
        char tampon[256];
        while (std::fgets(tampon, sizeof tampon, flux) != nullptr) {
            sortie += tampon;
        }
        ::pclose(flux);
        while (!sortie.empty() && sortie.back() == '\n') {
            sortie.pop_back();
        }
        return sortie;
    }

    static void SetUpTestSuite()
    {
        if (::geteuid() != 0) {
            raison_ = "not root: no loop device to mount";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            raison_ = "no /dev/fuse";
            return;
        }
        for (const char* outil : {"mkfs.exfat", "mount.exfat-fuse", "losetup"}) {
            if (Commande(std::string("command -v ") + outil).empty()) {
                raison_ = std::string(outil) + " missing (scripts/install-deps installs it)";
                return;
            }
        }
        racine_ = fs::temp_directory_path() / ("brenvale-exfat-" + std::to_string(::getpid()));
        fs::create_directories(racine_ / "point");
        const fs::path image = racine_ / "image";
        test::Ecrit_Fichier(image, "");
        fs::resize_file(image, 256u << 20);
        if (std::system(("mkfs.exfat -q " + image.string() + " >/dev/null 2>&1").c_str()) != 0 &&
            std::system(("mkfs.exfat " + image.string() + " >/dev/null 2>&1").c_str()) != 0) {
            raison_ = "mkfs.exfat failed";
            return;
        }
        boucle_ = Commande("losetup -f --show " + image.string() + " 2>/dev/null");
        if (boucle_.empty()) {
            raison_ = "no free loop device";
            return;
        }
        if (std::system(("mount.exfat-fuse " + boucle_ + " " + (racine_ / "point").string() +
                         " >/dev/null 2>&1")
                            .c_str()) != 0) {
            raison_ = "mount.exfat-fuse failed";
            return;
        }
        monte_ = true;
    }

    static void TearDownTestSuite()
    {
        // A FUSE daemon that still holds the mount for an instant: a lazy unmount then.
        if (monte_ && std::system(("umount " + (racine_ / "point").string()).c_str()) != 0 &&
            std::system(("umount -l " + (racine_ / "point").string()).c_str()) != 0) {
            std::fprintf(stderr, "cannot unmount %s\n", (racine_ / "point").c_str());
        }
        if (!boucle_.empty() && std::system(("losetup -d " + boucle_).c_str()) != 0) {
            std::fprintf(stderr, "cannot free %s\n", boucle_.c_str());
        }
        if (!racine_.empty()) {
            std::error_code ec;
            fs::remove_all(racine_, ec);
        }
    }

    void SetUp() override
    {
        if (!monte_) {
            GTEST_SKIP() << raison_;
        }
        travail =
            racine_ / "point" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directory(travail);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(travail, ec);
    }

    test::Dossier_Temporaire dossier;
    fs::path travail;
    fs::path erreurs = dossier / "erreurs.txt";
};

void Sortie_Nulle()
{
    const int nul = ::open("/dev/null", O_WRONLY);
    ::dup2(nul, STDOUT_FILENO);
}

// Eight conversions to the same output at once, 20 rounds: every one succeeds (none fails with
// "No such file or directory" when another's rename removes the earlier file for an instant), and
// the output is whole.
TEST_F(Exfat, HuitEcrivainsSurLaMemeSortie)
{
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, banc::Genere_Features(300, 7));
    const fs::path sortie = travail / "course.igs";
    const pid_t seul = Lance({entree.string(), sortie.string()}, erreurs, Sortie_Nulle);
    ASSERT_EQ(Attend(seul), 0) << Lit_Fichier(erreurs);
    const std::string reference = Lit_Fichier(sortie);
    int echecs = 0;
    for (int tour = 0; tour < 20; ++tour) {
        std::vector<pid_t> ecrivains;
        for (int i = 0; i < 8; ++i) {
            ecrivains.push_back(Lance({entree.string(), sortie.string()},
                                      dossier / ("erreurs" + std::to_string(i)), Sortie_Nulle));
        }
        for (std::size_t i = 0; i < ecrivains.size(); ++i) {
            if (Attend(ecrivains[i]) != 0) {
                ++echecs;
                ADD_FAILURE() << Lit_Fichier(dossier / ("erreurs" + std::to_string(i)));
            }
        }
        EXPECT_TRUE(Lit_Fichier(sortie) == reference);
        EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"course.igs"});
    }
    EXPECT_EQ(echecs, 0);
}

// A legal name of 205 bytes, nearly all é: the temporary's name keeps whole characters.
TEST_F(Exfat, NomDe205OctetsEnCaracteresAccentues)
{
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, banc::Genere_Features(5, 7));
    std::string nom = "x";
    for (int i = 0; i < 100; ++i) {
        nom += "\xC3\xA9";
    }
    nom += ".igs";
    ASSERT_EQ(nom.size(), 205u);
    for (const bool ancien : {false, true}) {
        SCOPED_TRACE(ancien ? "sur un ancien" : "sans ancien");
        const pid_t pid = Lance({entree.string(), (travail / nom).string()}, erreurs, Sortie_Nulle);
        EXPECT_EQ(Attend(pid), 0) << Lit_Fichier(erreurs);
        EXPECT_EQ(test::Analyse_Fichier_IGES(travail / nom).Problemes, std::vector<std::string>{});
        EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{nom});
    }
}

// Without anonymous files the file being assembled has a name: each signal that ends a program,
// sent once that name holds data, removes it; the earlier file stays.
TEST_F(Exfat, SignalPendantLAssemblageNomme)
{
    const fs::path entree = dossier / "gros.feat";
    test::Ecrit_Fichier(entree, banc::Genere_Features(3000, 5));
    const fs::path sortie = travail / "gros.igs";
    int atteints = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                             SIGPROF, SIGXCPU, SIGIO, SIGPWR, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(signal));
        test::Ecrit_Fichier(sortie, "ancienne sortie\r\n");
        const pid_t pid = Lance({entree.string(), sortie.string()}, erreurs, Sortie_Nulle);
        const auto assemblage = [&] {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(travail, ec)) {
                std::error_code ec_taille;
                if (e.path().extension() == ".tmp" && fs::file_size(e.path(), ec_taille) > 0 &&
                    !ec_taille) {
                    return true;
                }
            }
            return false;
        };
        bool envoye = false;
        const int statut = Signale_Au_Moment(pid, signal, assemblage, envoye);
        if (envoye) {
            ++atteints;
            EXPECT_EQ(statut, -signal);
        } else {
            EXPECT_EQ(statut, 0) << Lit_Fichier(erreurs);  // the output went through first
        }
        if (Lit_Fichier(sortie) != "ancienne sortie\r\n") {
            EXPECT_EQ(test::Analyse_Fichier_IGES(sortie).Problemes, std::vector<std::string>{});
        }
        EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"gros.igs"});
    }
    EXPECT_GT(atteints, 0) << "every output went through before its signal";
}

// The two passes with groups, stopped by a file-size limit at several points: nothing of the run
// stays, the earlier file is intact.
TEST_F(Exfat, GroupesSousUneLimiteDeTaille)
{
    const fs::path entree = dossier / "plaque.feat";
    test::Ecrit_Fichier(entree, banc::Genere_Features(500, 5));
    const fs::path sortie = travail / "p.igs";
    for (const rlim_t limite : {rlim_t{4096}, rlim_t{200000}, rlim_t{1000000}}) {
        SCOPED_TRACE(limite);
        test::Ecrit_Fichier(sortie, "ancienne sortie\r\n");
        const pid_t pid = Lance({"--groupes", entree.string(), sortie.string()}, erreurs, [limite] {
            Sortie_Nulle();
            const rlimit r{limite, limite};
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
        EXPECT_EQ(Attend(pid), 3) << Lit_Fichier(erreurs);
        EXPECT_EQ(Lit_Fichier(sortie), "ancienne sortie\r\n");
        EXPECT_EQ(Noms_Du_Dossier(travail), std::vector<std::string>{"p.igs"});
    }
}

}  // namespace
}  // namespace brenvale
