#include "conversion/cause_entree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace brenvale {

// The path is examined with stat, and only a regular file is opened, without waiting
// (O_NONBLOCK).
std::string Cause_Entree(const std::string& chemin)
{
    const auto raison = [](int erreur) { return std::generic_category().message(erreur); };
    struct stat etat {};
    if (::stat(chemin.c_str(), &etat) != 0) {
        const int erreur = errno;
        if (erreur == ENOENT) {
            return "fichier introuvable";
        }
        if (erreur == EACCES) {
            return "accès refusé (" + raison(erreur) + ")";
        }
        return "fichier illisible (" + raison(erreur) + ")";
    }
    if (S_ISDIR(etat.st_mode)) {
        return "c'est un dossier, pas un fichier";
    }
    if (!S_ISREG(etat.st_mode)) {
        const char* genre = S_ISFIFO(etat.st_mode)   ? "un tube nommé (FIFO)"
                            : S_ISCHR(etat.st_mode)  ? "un périphérique (mode caractère)"
                            : S_ISBLK(etat.st_mode)  ? "un périphérique (mode bloc)"
                            : S_ISSOCK(etat.st_mode) ? "une socket"
                                                     : "un fichier spécial";
        return std::string("ce n'est pas un fichier ordinaire mais ") + genre;
    }
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int erreur = errno;
        if (erreur == EACCES || erreur == EPERM) {
            return "lecture refusée (" + raison(erreur) + ")";
        }
        return "fichier illisible (" + raison(erreur) + ")";
    }
    char octet = 0;
    const ssize_t lus = ::read(fd, &octet, 1);
    const int erreur = errno;
    ::close(fd);
    if (lus < 0) {
        return "fichier illisible (" + raison(erreur) + ")";
    }
    return "fichier illisible";
}

}  // namespace brenvale
