#include "iges/fichier_sortie.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "iges/enregistrements.h"

namespace brenvale {

namespace {

constexpr std::size_t Taille_Tampon = std::size_t{1} << 20;

std::string Raison(int erreur) { return std::generic_category().message(erreur); }

[[noreturn]] void Echec(const std::string& texte, int erreur)
{
    throw Erreur_Sortie_IGES(erreur != 0 ? texte + " : " + Raison(erreur) : texte);
}

// ---- Temporary names that a signal handler removes ------------------------------------------

// Fixed places, so that the handler reads them without allocating or locking.
struct Inscrit {
    volatile std::sig_atomic_t pris = 0;
    int dossier = -1;
    std::array<char, NAME_MAX + 1> nom{};
};
std::array<Inscrit, 8> registre;
std::mutex registre_verrou;  // between threads that write; the handler only reads

// Every signal whose default action ends the process and that another process may send; faults
// of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) are left
// alone. SIGXFSZ is not here: it is ignored instead, so that a file-size limit is a failed write.
constexpr std::array<int, 14> Signaux_Fixes{SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2,
                                            SIGPIPE,   SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                            SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};

// Those signals and the real-time ones, whose number is known only at run time.
const std::vector<int>& Signaux_Fin()
{
    static const std::vector<int> signaux = [] {
        std::vector<int> s(Signaux_Fixes.begin(), Signaux_Fixes.end());
        for (int rt = SIGRTMIN; rt <= SIGRTMAX; ++rt) {
            s.push_back(rt);
        }
        return s;
    }();
    return signaux;
}

sigset_t Ensemble_Fin()
{
    sigset_t ensemble;
    sigemptyset(&ensemble);
    for (const int signal : Signaux_Fin()) {
        sigaddset(&ensemble, signal);
    }
    return ensemble;
}

extern "C" void Fin_Sur_Signal(int signal)
{
    const int sauve = errno;
    for (auto& inscrit : registre) {
        if (inscrit.pris != 0) {
            ::unlinkat(inscrit.dossier, inscrit.nom.data(), 0);
        }
    }
    // The action is back to the default (SA_RESETHAND): the signal ends the process as usual,
    // at once or when the handler returns.
    ::raise(signal);
    errno = sauve;
}

// Installed for the signals whose action is the default, each time an output starts: a signal
// that the user ignores (nohup) stays ignored, and a program's own handler stays in place.
void Installe_Gestionnaires()
{
    const sigset_t ensemble = Ensemble_Fin();
    for (const int signal : Signaux_Fin()) {
        struct sigaction actuelle {};
        if (::sigaction(signal, nullptr, &actuelle) != 0 || (actuelle.sa_flags & SA_SIGINFO) != 0 ||
            actuelle.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = &Fin_Sur_Signal;
        action.sa_flags = SA_RESETHAND;
        action.sa_mask = ensemble;
        ::sigaction(signal, &action, nullptr);
    }
    // Beyond the file-size limit a write then fails with EFBIG, which the output reports, instead
    // of the signal ending the program without a word.
    struct sigaction taille {};
    if (::sigaction(SIGXFSZ, nullptr, &taille) == 0 && (taille.sa_flags & SA_SIGINFO) == 0 &&
        taille.sa_handler == SIG_DFL) {
        std::signal(SIGXFSZ, SIG_IGN);
    }
}

// Holds the signals that end the process while a name is created and listed, or renamed and struck
// off.
class Signaux_Retenus {
public:
    Signaux_Retenus()
    {
        const sigset_t fin = Ensemble_Fin();
        ::pthread_sigmask(SIG_BLOCK, &fin, &avant_);
    }
    ~Signaux_Retenus() { ::pthread_sigmask(SIG_SETMASK, &avant_, nullptr); }
    Signaux_Retenus(const Signaux_Retenus&) = delete;
    Signaux_Retenus& operator=(const Signaux_Retenus&) = delete;

private:
    sigset_t avant_{};
};

int Inscrit_Nom(int dossier, const std::string& nom)
{
    const std::lock_guard<std::mutex> garde(registre_verrou);
    for (std::size_t i = 0; i < registre.size(); ++i) {
        Inscrit& inscrit = registre[i];
        if (inscrit.pris == 0 && nom.size() < inscrit.nom.size()) {
            std::memcpy(inscrit.nom.data(), nom.c_str(), nom.size() + 1);
            inscrit.dossier = dossier;
            inscrit.pris = 1;
            return static_cast<int>(i);
        }
    }
    return -1;  // more temporary files at once than places: removed on failure, not on a signal
}

void Raye_Nom(int place) noexcept
{
    if (place >= 0) {
        const std::lock_guard<std::mutex> garde(registre_verrou);
        registre[static_cast<std::size_t>(place)].pris = 0;
    }
}

}  // namespace

std::string Debut_Nom(const std::string& nom, std::size_t taille)
{
    if (nom.size() <= taille) {
        return nom;
    }
    // A UTF-8 character that the cut would split is left out whole: file systems that keep names
    // as characters (exFAT, NTFS, FAT) refuse the invalid name. In a name that is no UTF-8, the
    // bytes before the cut are kept.
    std::size_t debut = taille;
    const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(nom[i]); };
    while (debut > 0 && taille - debut < 3 && (octet(debut) & 0xC0) == 0x80) {
        --debut;
    }
    const unsigned char tete = octet(debut);
    const std::size_t longueur = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
    bool suite_valide = debut + longueur <= nom.size();
    for (std::size_t i = debut + 1; suite_valide && i < debut + longueur; ++i) {
        suite_valide = (octet(i) & 0xC0) == 0x80;
    }
    if (longueur > 1 && suite_valide && debut + longueur > taille) {
        return nom.substr(0, debut);
    }
    return nom.substr(0, taille);
}

namespace {

// `base` (cut so that the whole stays a legal name) followed by a random part no other run picks.
std::string Nom_Unique(const std::string& base)
{
    static std::atomic<unsigned> compteur{0};
    unsigned long long hasard = 0;
    if (::getrandom(&hasard, sizeof hasard, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof hasard)) {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        hasard = (static_cast<unsigned long long>(::getpid()) << 32) ^
                 static_cast<unsigned long long>(t.tv_nsec) ^ compteur.fetch_add(1);
    }
    std::array<char, 24> suffixe{};
    std::snprintf(suffixe.data(), suffixe.size(), "~%012llx.tmp", hasard & 0xffffffffffffULL);
    return Debut_Nom(base, 200) + suffixe.data();
}

// The answers of a file system that keeps no owner or permission bits.
bool Sans_Proprietaires(int erreur)
{
    return erreur == ENOSYS || erreur == EOPNOTSUPP || erreur == ENOTSUP;
}

const char* Genre_Special(mode_t mode)
{
    if (S_ISFIFO(mode)) {
        return "un tube nommé (FIFO)";
    }
    if (S_ISCHR(mode)) {
        return "un périphérique (mode caractère)";
    }
    if (S_ISBLK(mode)) {
        return "un périphérique (mode bloc)";
    }
    if (S_ISSOCK(mode)) {
        return "une socket";
    }
    return "un fichier spécial";
}

Appels_Systeme appels_reels;
Appels_Systeme* appels = &appels_reels;

}  // namespace

// ---- System calls -------------------------------------------------------------------------

int Appels_Systeme::Openat(int dossier, const char* nom, int options, mode_t mode)
{
    return ::openat(dossier, nom, options, mode);
}
ssize_t Appels_Systeme::Write(int fd, const void* octets, std::size_t taille)
{
    return ::write(fd, octets, taille);
}
ssize_t Appels_Systeme::Pwrite(int fd, const void* octets, std::size_t taille, off_t position)
{
    return ::pwrite(fd, octets, taille, position);
}
int Appels_Systeme::Fsync(int fd) { return ::fsync(fd); }
int Appels_Systeme::Syncfs(int fd) { return ::syncfs(fd); }
int Appels_Systeme::Fchown(int fd, uid_t proprietaire, gid_t groupe)
{
    return ::fchown(fd, proprietaire, groupe);
}
int Appels_Systeme::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int Appels_Systeme::Fsetxattr(int fd, const char* nom, const void* valeur, std::size_t taille)
{
    return ::fsetxattr(fd, nom, valeur, taille, 0);
}
int Appels_Systeme::Linkat(int dossier_source, const char* source, int dossier, const char* nom,
                           int options)
{
    return ::linkat(dossier_source, source, dossier, nom, options);
}
int Appels_Systeme::Renameat(int dossier_source, const char* source, int dossier, const char* nom)
{
    return ::renameat(dossier_source, source, dossier, nom);
}
int Appels_Systeme::Unlinkat(int dossier, const char* nom, int options)
{
    return ::unlinkat(dossier, nom, options);
}

Appels_Systeme& Systeme() { return *appels; }

Appels_Systeme* Remplace_Systeme(Appels_Systeme* nouveaux)
{
    Appels_Systeme* avant = appels;
    appels = nouveaux != nullptr ? nouveaux : &appels_reels;
    return avant;
}

// ---- Streams of the program ---------------------------------------------------------------

namespace {

// The descriptor that `lien` stands for when it is an entry of this process's own descriptor
// folder (/proc/self/fd, whatever path leads there: /dev/fd, /proc/PID/fd); -1 otherwise.
int Descripteur_Propre(const std::string& lien)
{
    const std::filesystem::path p(lien);
    const std::string nom = p.filename().string();
    if (nom.empty() || nom.find_first_not_of("0123456789") != std::string::npos || nom.size() > 9) {
        return -1;
    }
    const std::string parent = p.has_parent_path() ? p.parent_path().string() : ".";
    struct stat dossier {};
    if (::stat(parent.c_str(), &dossier) != 0) {
        return -1;
    }
    for (const char* propre : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat etat {};
        if (::stat(propre, &etat) == 0 && etat.st_dev == dossier.st_dev &&
            etat.st_ino == dossier.st_ino) {
            return std::stoi(nom);
        }
    }
    return -1;
}

// Extended attributes that say who may do what with the file: kept with it, or the output fails.
// The others (security.*, trusted.*) are the system's to set; they are kept where it allows.
bool Attribut_Essentiel(std::string_view nom)
{
    return nom.starts_with("user.") || nom == "system.posix_acl_access";
}

// The value of attribute `nom` of the file at `chemin`, into `valeur`. False with errno set.
bool Lit_Attribut(const std::string& chemin, const char* nom, std::string& valeur)
{
    for (;;) {
        const ssize_t taille = ::lgetxattr(chemin.c_str(), nom, nullptr, 0);
        if (taille < 0) {
            return false;
        }
        valeur.resize(static_cast<std::size_t>(taille));
        const ssize_t lue = ::lgetxattr(chemin.c_str(), nom, valeur.data(), valeur.size());
        if (lue >= 0) {
            valeur.resize(static_cast<std::size_t>(lue));
            return true;
        }
        if (errno != ERANGE) {  // grown meanwhile: asked again
            return false;
        }
    }
}

}  // namespace

int Flux_Nomme(const std::string& chemin)
{
    if (chemin == "-") {
        return STDOUT_FILENO;
    }
    // Follows the links as the output does, to the first entry of the descriptor folder.
    std::string suivi = chemin;
    for (int sauts = 0; sauts < 40; ++sauts) {
        struct stat etat {};
        if (::lstat(suivi.c_str(), &etat) != 0 || !S_ISLNK(etat.st_mode)) {
            return -1;
        }
        if (const int numero = Descripteur_Propre(suivi); numero >= 0) {
            return ::fcntl(numero, F_GETFD) >= 0 ? numero : -1;
        }
        std::error_code ec;
        const std::filesystem::path lien = std::filesystem::read_symlink(suivi, ec);
        if (ec) {
            return -1;
        }
        suivi = lien.is_absolute() ? lien.string()
                                   : (std::filesystem::path(suivi).parent_path() / lien).string();
    }
    return -1;
}

// ---- The target -----------------------------------------------------------------------------

bool Cible_Sortie::Examine(std::string& suivi)
{
    namespace fs = std::filesystem;
    existe_ = false;
    // Follow symbolic links to the file that receives the new content, so that the link stays.
    suivi = chemin_;
    for (int sauts = 0;; ++sauts) {
        if (::lstat(suivi.c_str(), &ancien_) != 0) {
            if (errno == ENOENT) {
                return true;
            }
            Echec("impossible d'examiner « " + chemin_ + " »", errno);
        }
        if (!S_ISLNK(ancien_.st_mode)) {
            existe_ = true;
            break;
        }
        // One of the program's own streams (/dev/stdout leads to /proc/self/fd/1): written into
        // as it is. Following its link would replace the file behind it (a shell's ">>" file)
        // or find no file at all (a pipe).
        if (const int numero = Descripteur_Propre(suivi); numero >= 0) {
            flux_nomme_ = numero;
            return true;
        }
        if (sauts == 40) {
            Echec("impossible de suivre « " + chemin_ + " »", ELOOP);
        }
        std::error_code ec;
        const fs::path lien = fs::read_symlink(suivi, ec);
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::invalid_argument) {
            return false;  // replaced meanwhile by another writer
        }
        if (ec) {
            Echec("impossible de lire le lien « " + suivi + " »", ec.value());
        }
        suivi =
            lien.is_absolute() ? lien.string() : (fs::path(suivi).parent_path() / lien).string();
    }

    if (S_ISDIR(ancien_.st_mode)) {
        throw Erreur_Sortie_IGES("« " + chemin_ + " » est un dossier, pas un fichier");
    }
    if (!S_ISREG(ancien_.st_mode)) {
        throw Erreur_Sortie_IGES("« " + chemin_ + " » est " + Genre_Special(ancien_.st_mode) +
                                 ", pas un fichier ordinaire : il n'est pas remplacé");
    }
    // The rename below would replace a write-protected file that a plain write could not
    // touch; refuse it the same way. Opening without truncating changes neither bytes nor
    // dates, and O_NONBLOCK keeps a node swapped in meanwhile from blocking.
    const int essai =
        Systeme().Openat(AT_FDCWD, suivi.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (essai < 0) {
        const int erreur = errno;
        if (erreur == ENOENT) {
            return false;  // removed or being replaced by another writer
        }
        if (erreur == EACCES || erreur == EPERM || erreur == EROFS || erreur == ETXTBSY) {
            Echec("« " + chemin_ + " » est protégé en écriture", erreur);
        }
        Echec("impossible d'ouvrir « " + chemin_ + " »", erreur);
    }
    const int etat = ::fstat(essai, &ancien_);
    ::close(essai);
    if (etat != 0 || !S_ISREG(ancien_.st_mode)) {
        throw Erreur_Sortie_IGES("« " + chemin_ + " » a changé de nature pendant l'écriture");
    }
    return true;
}

Cible_Sortie::Cible_Sortie(std::string chemin) : chemin_(std::move(chemin))
{
    namespace fs = std::filesystem;
    Installe_Gestionnaires();
    if (chemin_.empty()) {
        throw Erreur_Sortie_IGES("aucun nom de fichier de sortie");
    }
    if (chemin_ == "-") {
        Prend_Flux(STDOUT_FILENO);
        return;
    }
    // Another writer may replace the file between the moment it is examined and the moment it is
    // opened. Where a rename over a file is not one step (exFAT and NTFS through FUSE remove the
    // old file first), the name is then missing for an instant: examined again, it is back or gone.
    std::string suivi;
    for (int essai = 0;; ++essai) {
        if (Examine(suivi) || essai == 20) {
            break;
        }
    }
    if (flux_nomme_ >= 0) {
        Prend_Flux(flux_nomme_);
        return;
    }
    suivi_ = suivi;
    const fs::path p(suivi);
    nom_ = p.filename().string();
    if (nom_.empty() || nom_ == "." || nom_ == "..") {
        throw Erreur_Sortie_IGES("« " + chemin_ + " » ne nomme pas un fichier");
    }
    chemin_dossier_ = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    dossier_ =
        Systeme().Openat(AT_FDCWD, chemin_dossier_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dossier_ < 0 && errno == EACCES) {
        // A folder the user may write to but not list (a drop box): a path to it is enough to
        // create, link and rename files there.
        dossier_ = Systeme().Openat(AT_FDCWD, chemin_dossier_.c_str(),
                                    O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
        dossier_sans_lecture_ = dossier_ >= 0;
    }
    if (dossier_ < 0) {
        Echec("impossible d'ouvrir le dossier « " + chemin_dossier_ + " »", errno);
    }
}

void Cible_Sortie::Prend_Flux(int numero)
{
    flux_ = ::fcntl(numero, F_DUPFD_CLOEXEC, 0);
    if (flux_ < 0) {
        Echec("impossible d'écrire dans « " + chemin_ + " »", errno);
    }
    // The file is complete before its first byte reaches the stream: built in the system's
    // temporary folder, where the program may write whatever the stream is.
    std::error_code ec;
    chemin_dossier_ = std::filesystem::temp_directory_path(ec).string();
    if (ec) {
        chemin_dossier_ = "/tmp";
    }
    nom_ = "brenvale-sortie";
    dossier_ =
        Systeme().Openat(AT_FDCWD, chemin_dossier_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dossier_ < 0) {
        Echec("impossible d'ouvrir le dossier temporaire « " + chemin_dossier_ + " »", errno);
    }
}

Cible_Sortie::~Cible_Sortie()
{
    if (dossier_ >= 0) {
        ::close(dossier_);
    }
    if (flux_ >= 0) {
        ::close(flux_);
    }
}

void Cible_Sortie::Ecrit_Dans_Flux(Fichier_Sortie& nouveau)
{
    nouveau.Vide();
    std::string bloc(Taille_Tampon, '\0');
    for (off_t position = 0;;) {
        const ssize_t lus = ::pread(nouveau.fd_, bloc.data(), bloc.size(), position);
        if (lus < 0 && errno == EINTR) {
            continue;
        }
        if (lus < 0) {
            Echec("impossible de relire le " + nouveau.description_, errno);
        }
        if (lus == 0) {
            break;
        }
        position += lus;
        for (std::size_t ecrits = 0; ecrits < static_cast<std::size_t>(lus);) {
            const ssize_t n = Systeme().Write(flux_, bloc.data() + ecrits,
                                              static_cast<std::size_t>(lus) - ecrits);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A stream set not to block (by whoever shares it): wait for room.
                pollfd attente{flux_, POLLOUT, 0};
                ::poll(&attente, 1, -1);
                continue;
            }
            if (n <= 0) {
                Echec("impossible d'écrire dans « " + chemin_ + " »", n < 0 ? errno : EIO);
            }
            ecrits += static_cast<std::size_t>(n);
        }
    }
    // A file behind the stream (a shell's ">>") is made durable as an output file is.
    struct stat etat {};
    if (::fstat(flux_, &etat) == 0 && S_ISREG(etat.st_mode) && Systeme().Fsync(flux_) != 0) {
        Echec("impossible d'enregistrer sur le disque « " + chemin_ + " »", errno);
    }
}

void Cible_Sortie::Remplace_Par(Fichier_Sortie& nouveau)
{
    if (flux_ >= 0) {
        Ecrit_Dans_Flux(nouveau);
        return;
    }
    nouveau.Vide();
    const int fd = nouveau.fd_;
    if (existe_) {
        // Owner and group first: changing them clears the set-user-ID and set-group-ID bits. A
        // user may not give a file away; the new file then stays theirs.
        // File systems without owners (FAT, exFAT through FUSE) answer that they cannot.
        if (Systeme().Fchown(fd, ancien_.st_uid, ancien_.st_gid) != 0 && errno != EPERM &&
            !Sans_Proprietaires(errno)) {
            Echec("impossible de rendre au nouveau « " + chemin_ + " » son propriétaire", errno);
        }
        // Then what the owner gave others (an access list, extended attributes), before the
        // mode, which an access list would otherwise change.
        Copie_Attributs(fd);
        if (Systeme().Fchmod(fd, ancien_.st_mode & 07777) != 0 && !Sans_Proprietaires(errno)) {
            Echec("impossible de rendre au nouveau « " + chemin_ + " » ses permissions", errno);
        }
    }
    if (Systeme().Fsync(fd) != 0) {
        Echec("impossible d'enregistrer sur le disque le " + nouveau.description_, errno);
    }
    {
        const Signaux_Retenus retenus;
        if (nouveau.nom_.empty()) {
            // An anonymous file gets a unique name just before the rename.
            std::array<char, 40> lien{};
            std::snprintf(lien.data(), lien.size(), "/proc/self/fd/%d", fd);
            for (int essai = 0;; ++essai) {
                const std::string nom = Nom_Unique(nom_);
                int r = Systeme().Linkat(AT_FDCWD, lien.data(), dossier_, nom.c_str(),
                                         AT_SYMLINK_FOLLOW);
                if (r != 0 && errno == ENOENT) {  // no /proc: the direct form needs privileges
                    r = Systeme().Linkat(fd, "", dossier_, nom.c_str(), AT_EMPTY_PATH);
                }
                if (r == 0) {
                    nouveau.nom_ = nom;
                    nouveau.dossier_ = dossier_;
                    nouveau.inscription_ = Inscrit_Nom(dossier_, nom);
                    break;
                }
                if (errno != EEXIST || essai == 20) {
                    Echec("impossible de nommer le " + nouveau.description_, errno);
                }
            }
        }
        if (Systeme().Renameat(dossier_, nouveau.nom_.c_str(), dossier_, nom_.c_str()) != 0) {
            Echec("impossible de remplacer « " + chemin_ + " »",
                  errno);  // the name is removed below
        }
        nouveau.Oublie_Nom();  // it is the output's now
    }
    // A folder opened as a path cannot be synced itself: its whole file system is, through the
    // new file that it now names.
    if ((dossier_sans_lecture_ ? Systeme().Syncfs(fd) : Systeme().Fsync(dossier_)) != 0) {
        Echec("« " + chemin_ +
                  " » est remplacé, mais son dossier n'a pas pu être enregistré "
                  "sur le disque",
              errno);
    }
}

void Cible_Sortie::Copie_Attributs(int fd)
{
    std::string noms;
    for (;;) {
        const ssize_t taille = ::llistxattr(suivi_.c_str(), nullptr, 0);
        if (taille < 0 && (errno == ENOTSUP || errno == ENOSYS)) {
            return;  // a file system without extended attributes
        }
        if (taille >= 0) {
            noms.resize(static_cast<std::size_t>(taille));
            const ssize_t lue = ::llistxattr(suivi_.c_str(), noms.data(), noms.size());
            if (lue >= 0) {
                noms.resize(static_cast<std::size_t>(lue));
                break;
            }
        }
        if (errno != ERANGE) {
            Echec("impossible de lire les attributs étendus de « " + chemin_ + " »", errno);
        }
    }
    std::string valeur;
    for (std::size_t debut = 0; debut < noms.size();) {
        const std::string nom = noms.c_str() + debut;
        debut += nom.size() + 1;
        if (nom.empty()) {
            continue;
        }
        const bool essentiel = Attribut_Essentiel(nom);
        if (!Lit_Attribut(suivi_, nom.c_str(), valeur)) {
            if (essentiel && errno != ENODATA) {  // ENODATA: removed meanwhile
                Echec("impossible de lire l'attribut étendu « " + nom + " » de « " + chemin_ + " »",
                      errno);
            }
            continue;
        }
        if (Systeme().Fsetxattr(fd, nom.c_str(), valeur.data(), valeur.size()) != 0 && essentiel) {
            Echec("impossible de rendre au nouveau « " + chemin_ + " » l'attribut étendu « " + nom +
                      " »",
                  errno);
        }
    }
}

// ---- Temporary files ------------------------------------------------------------------------

Fichier_Sortie::Fichier_Sortie(const Cible_Sortie& cible, std::string description, bool brouillon)
    : description_(std::move(description))
{
    dossier_ = cible.dossier_;
    Cree(cible.nom_, brouillon);
}

Fichier_Sortie::Fichier_Sortie(const std::string& chemin, std::string description)
    : description_(std::move(description))
{
    Installe_Gestionnaires();
    const std::filesystem::path p(chemin);
    const std::string dossier = p.has_parent_path() ? p.parent_path().string() : ".";
    dossier_propre_ = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier_propre_ < 0) {
        Echec("impossible de créer le " + description_, errno);
    }
    dossier_ = dossier_propre_;
    Cree(p.filename().string(), true);
}

void Fichier_Sortie::Cree(const std::string& base, bool brouillon)
{
    tampon_.reserve(Taille_Tampon + 4096);
    fd_ = Systeme().Openat(dossier_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        return;
    }
    // File systems without anonymous files answer one of these; any other error is the answer.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        Echec("impossible de créer le " + description_, errno);
    }
    for (int essai = 0;; ++essai) {
        const std::string nom = Nom_Unique(base);
        const Signaux_Retenus retenus;
        fd_ = Systeme().Openat(dossier_, nom.c_str(),
                               O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            // A scratch file is read and written through fd_ alone. Should its name stay (an unlink
            // refused), it is kept like a named file's, to be removed at the end or on a signal.
            if (!brouillon || Systeme().Unlinkat(dossier_, nom.c_str(), 0) != 0) {
                nom_ = nom;
                inscription_ = Inscrit_Nom(dossier_, nom);
            }
            return;
        }
        if (errno != EEXIST || essai == 20) {
            Echec("impossible de créer le " + description_, errno);
        }
    }
}

void Fichier_Sortie::Oublie_Nom() noexcept
{
    Raye_Nom(inscription_);
    inscription_ = -1;
    nom_.clear();
}

Fichier_Sortie::~Fichier_Sortie()
{
    // Closed first: some file systems (FUSE ones among them) refuse to remove an open file.
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!nom_.empty()) {
        const Signaux_Retenus retenus;
        Systeme().Unlinkat(dossier_, nom_.c_str(), 0);
        Oublie_Nom();
    }
    if (dossier_propre_ >= 0) {
        ::close(dossier_propre_);
    }
}

void Fichier_Sortie::Vide_Si_Plein()
{
    if (tampon_.size() >= Taille_Tampon) {
        Vide();
    }
}

void Fichier_Sortie::Vide()
{
    std::size_t ecrits = 0;
    while (ecrits < tampon_.size()) {
        const ssize_t n = Systeme().Write(fd_, tampon_.data() + ecrits, tampon_.size() - ecrits);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Echec("impossible d'écrire dans le " + description_, n < 0 ? errno : EIO);
        }
        ecrits += static_cast<std::size_t>(n);
    }
    tampon_.clear();
}

void Fichier_Sortie::Ecrit_A(off_t position, std::string_view a, std::string_view b)
{
    for (std::string_view texte : {a, b}) {
        while (!texte.empty()) {
            const ssize_t n = Systeme().Pwrite(fd_, texte.data(), texte.size(), position);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                Echec("impossible d'écrire dans le " + description_, n < 0 ? errno : EIO);
            }
            texte.remove_prefix(static_cast<std::size_t>(n));
            position += n;
        }
    }
}

void Fichier_Sortie::Ajoute_Fichier(const Fichier_Sortie& source)
{
    Vide();
    off_t position = 0;
    for (;;) {
        tampon_.resize(Taille_Tampon);
        const ssize_t lus = ::pread(source.fd_, tampon_.data(), Taille_Tampon, position);
        if (lus < 0) {
            const int erreur = errno;
            tampon_.clear();
            if (erreur == EINTR) {
                continue;
            }
            Echec("impossible de relire le " + source.description_, erreur);
        }
        tampon_.resize(static_cast<std::size_t>(lus));
        if (lus == 0) {
            return;
        }
        position += lus;
        Vide();
    }
}

std::string Fichier_Sortie::Relit() const
{
    std::string contenu;
    // On the heap: a thread's stack may be small (ulimit -s).
    std::string bloc(std::size_t{1} << 16, '\0');
    for (off_t position = 0;;) {
        const ssize_t lus = ::pread(fd_, bloc.data(), bloc.size(), position);
        if (lus < 0 && errno == EINTR) {
            continue;
        }
        if (lus < 0) {
            Echec("impossible de relire le " + description_, errno);
        }
        if (lus == 0) {
            return contenu;
        }
        contenu.append(bloc.data(), static_cast<std::size_t>(lus));
        position += lus;
    }
}

}  // namespace brenvale
