/*
 * Starts the converter in a forked child whose standard output and error go to two truncated files
 * in a log folder, after resetting signals, clearing the signal mask and applying the limits and
 * user change a test asks for. Programme keeps the child's pid and wait status. Fini polls without
 * blocking, Attend blocks once and caches the status, and Tue and Signale act only while the child
 * is not yet reaped; the destructor kills and reaps a child still running. Execute drives a
 * Programme to its end, while Execute_Prepare forks on its own, resets every signal and runs a
 * caller's hook before exec. Exit codes 120, 121 and 123 mean a setup step failed in the child;
 * 122 means exec itself failed.
 */
#include "fiabilite/programme.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "support/support.h"

namespace brenvale::test {

namespace {

int Ouvre(const std::filesystem::path& chemin)
{
    // O_CLOEXEC keeps these descriptors out of other children; dup2 in the child gives descriptors
    // 1 and 2 without that flag, so only those survive exec.
    return ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

}  // namespace

Programme::Programme(const std::vector<std::string>& arguments,
                     const std::filesystem::path& dossier_journaux, const Contraintes& contraintes)
    : sortie_(dossier_journaux / "stdout.txt"), erreurs_(dossier_journaux / "stderr.txt")
{
    // The build folder may be closed to other users (a clone under /root, say): the child that
    // drops to nobody runs a copy that it can reach.
    const std::string programme =
        contraintes.personne ? Copie_Pour_Tous(dossier_journaux) : std::string(BRENVALE_CONVERT);
    // argv is built before fork so the child allocates nothing; its pointers refer into mots,
    // which must outlive execv.
    std::vector<std::string> mots{programme};
    mots.insert(mots.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& m : mots) {
        argv.push_back(m.data());
    }
    argv.push_back(nullptr);

    const int sortie = Ouvre(sortie_);
    const int erreurs = Ouvre(erreurs_);
    if (sortie < 0 || erreurs < 0) {
        throw std::runtime_error("cannot create the child's log files");
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec. The converter starts with the
        // default actions and nothing blocked, whatever ran this test.
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
            std::signal(s, SIG_DFL);
        }
        if (contraintes.signal_ignore != 0) {
            // An ignored disposition is kept across exec, unlike a handler, so the converter
            // starts with this signal ignored, as under nohup.
            std::signal(contraintes.signal_ignore, SIG_IGN);  // stays ignored across exec
        }
        sigset_t rien;
        sigemptyset(&rien);
        ::sigprocmask(SIG_SETMASK, &rien, nullptr);
        ::dup2(sortie, STDOUT_FILENO);
        ::dup2(erreurs, STDERR_FILENO);
        if (contraintes.limite_fichier != RLIM_INFINITY) {
            // Without this, going past RLIMIT_FSIZE would kill the converter with SIGXFSZ;
            // ignored, the write fails with EFBIG and the converter can report it.
            std::signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec
            const rlimit limite{contraintes.limite_fichier, contraintes.limite_fichier};
            if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) {
                ::_exit(120);
            }
        }
        // RLIM_INFINITY means "not asked for", so the inherited limit is left untouched rather
        // than raised.
        const auto limite = [](int ressource, rlim_t valeur) {
            const rlimit r{valeur, valeur};
            if (valeur != RLIM_INFINITY && ::setrlimit(ressource, &r) != 0) {
                ::_exit(123);
            }
        };
        limite(RLIMIT_AS, contraintes.limite_memoire);
        limite(RLIMIT_NOFILE, contraintes.limite_descripteurs);
        if (contraintes.personne) {
            // Groups and gid are dropped before the uid, because once the uid is 65534 the process
            // can no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(121);
            }
        }
        ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        ::execv(argv[0], argv.data());
        ::_exit(122);
    }
    ::close(sortie);
    ::close(erreurs);
    // The checks come after both closes, so a failed fork does not leak the log descriptors.
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
}

Programme::~Programme()
{
    if (!fini_) {
        Tue();
    }
}

bool Programme::Fini()
{
    // waitpid returns 0 while the child runs, and fini_ stays false until it returns the pid.
    if (!fini_ && ::waitpid(pid_, &etat_, WNOHANG) == pid_) {
        fini_ = true;
    }
    return fini_;
}

int Programme::Attend()
{
    if (!fini_) {
        ::waitpid(pid_, &etat_, 0);
        fini_ = true;
    }
    // A child that exits with 3 gives 3; one ended by SIGKILL (9) gives -9.
    return WIFEXITED(etat_) ? WEXITSTATUS(etat_) : -WTERMSIG(etat_);
}

void Programme::Tue()
{
    if (!fini_) {
        ::kill(pid_, SIGKILL);
    }
    // Called even when already reaped, it then only returns the cached status.
    Attend();
}

void Programme::Signale(int signal)
{
    if (!fini_) {
        ::kill(pid_, signal);
    }
}

std::string Programme::Sortie() const { return Lit_Fichier(sortie_); }
std::string Programme::Erreurs() const { return Lit_Fichier(erreurs_); }

Resultat_Programme Execute(const std::vector<std::string>& arguments,
                           const std::filesystem::path& dossier_journaux,
                           const Contraintes& contraintes)
{
    Programme p(arguments, dossier_journaux, contraintes);
    Resultat_Programme r;
    r.statut = p.Attend();
    r.sortie = p.Sortie();
    r.erreurs = p.Erreurs();
    return r;
}

std::string Copie_Pour_Tous(const std::filesystem::path& dossier)
{
    // overwrite_existing lets repeated calls in the same folder replace the copy; the mode set
    // below is 0755.
    const auto copie = dossier / "brenvale-convert";
    std::filesystem::copy_file(BRENVALE_CONVERT, copie,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(
        copie, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                   std::filesystem::perms::others_exec);
    return copie.string();
}

Resultat_Programme Execute_Prepare(const std::vector<std::string>& arguments,
                                   const std::filesystem::path& dossier_journaux,
                                   const std::function<void()>& prepare,
                                   const std::string& programme)
{
    std::vector<std::string> mots{programme};
    mots.insert(mots.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& m : mots) {
        argv.push_back(m.data());
    }
    argv.push_back(nullptr);
    const auto chemin_sortie = dossier_journaux / "stdout.txt";
    const auto chemin_erreurs = dossier_journaux / "stderr.txt";
    const int sortie = Ouvre(chemin_sortie);
    const int erreurs = Ouvre(chemin_erreurs);
    if (sortie < 0 || erreurs < 0) {
        throw std::runtime_error("cannot create the child's log files");
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // This covers every signal number; std::signal refuses SIGKILL and SIGSTOP, and that
        // result is not checked.
        for (int s = 1; s < NSIG; ++s) {
            std::signal(s, SIG_DFL);
        }
        sigset_t rien;
        sigemptyset(&rien);
        ::sigprocmask(SIG_SETMASK, &rien, nullptr);
        ::dup2(sortie, STDOUT_FILENO);
        ::dup2(erreurs, STDERR_FILENO);
        ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
        ::setenv("LC_ALL", "C", 1);
        // The hook runs after the defaults are set, so whatever it changes wins over them.
        prepare();
        ::execv(argv[0], argv.data());
        ::_exit(122);
    }
    ::close(sortie);
    ::close(erreurs);
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    int etat = 0;
    // A wait interrupted by a signal is retried until the child is reaped.
    while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
    Resultat_Programme r;
    r.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -WTERMSIG(etat);
    r.sortie = Lit_Fichier(chemin_sortie);
    r.erreurs = Lit_Fichier(chemin_erreurs);
    return r;
}

}  // namespace brenvale::test
