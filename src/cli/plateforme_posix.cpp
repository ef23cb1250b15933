#include "cli/plateforme.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace brenvale {

void Prepare_Processus()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        // open() gives the lowest free descriptor: this one, since those below it are open.
        // Without /dev/null (a bare chroot), the root folder holds the place: writes to it fail,
        // and never land in a file.
        int nul = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (nul < 0) {
            nul = ::open("/", O_RDONLY | O_DIRECTORY);
        }
        if (nul >= 0 && nul != fd) {
            ::dup2(nul, fd);
            ::close(nul);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> Arguments_Du_Programme(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::tm Heure_UTC(std::time_t moment)
{
    std::tm resultat{};
    gmtime_r(&moment, &resultat);
    return resultat;
}

std::tm Heure_Locale(std::time_t moment)
{
    std::tm resultat{};
    localtime_r(&moment, &resultat);
    return resultat;
}

std::optional<Reglages_Regionaux> Reglages_Utilisateur(const std::tm& /*moment*/)
{
    return std::nullopt;
}

}  // namespace brenvale
