#include "conversion/conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>
#include <system_error>

#include "import/relecture.h"

namespace brenvale {
namespace {

// Why the input could not be read, in French, with the system's own text where it gives one.
// Nothing here blocks: the path is examined with stat, and only a regular file is opened, without
// waiting (O_NONBLOCK).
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

}  // namespace

Compte_Rendu_Conversion Lit_Bibliotheque(const std::string& chemin,
                                         Bibliotheque_Feature& bibliotheque, Table_Familles& table,
                                         Messagerie& messages)
{
    Compte_Rendu_Conversion compte_rendu;
    try {
        if (Relecture_Feature(chemin, bibliotheque, table, messages, compte_rendu.Bilan) ==
            Relecture_Reussie) {
            return compte_rendu;
        }
        compte_rendu.Cause = chemin + " : " + Cause_Entree(chemin);
    } catch (const std::bad_alloc&) {
        compte_rendu.Cause = chemin + " : mémoire insuffisante pour lire le fichier";
        compte_rendu.Imprevu = true;
    } catch (const std::exception& e) {
        // The reader reports its own faults; this keeps an unforeseen one from ending the program.
        compte_rendu.Cause = e.what();
        compte_rendu.Imprevu = true;
    }
    compte_rendu.Statut = Statut_Conversion_Etape::Entree_Illisible;
    return compte_rendu;
}

Compte_Rendu_Conversion Ecrit_Bibliotheque(const std::string& chemin,
                                           const Bibliotheque_Feature& bibliotheque,
                                           Messagerie& messages, const Reglages_Regionaux& reglages,
                                           Format_Sortie format)
{
    const Ecrivain_Sortie& ecrivain = Ecrivain_De(format);
    Compte_Rendu_Conversion compte_rendu;
    try {
        return ecrivain.Ecrit(chemin, bibliotheque, messages, reglages);
    } catch (const std::bad_alloc&) {
        compte_rendu.Cause = "mémoire insuffisante pour écrire le fichier " +
                             std::string(ecrivain.Nom);
    } catch (const std::exception& e) {
        compte_rendu.Cause = e.what();
    }
    // The writers log their own failures; this one escaped the writer.
    messages.Ajoute_Erreur("ERREUR Ecriture " + std::string(ecrivain.Nom) + " : " +
                           compte_rendu.Cause);
    compte_rendu.Statut = Statut_Conversion_Etape::Sortie_Echouee;
    compte_rendu.Imprevu = true;
    return compte_rendu;
}

}  // namespace brenvale
