/*
 * Starts a program on POSIX with fork and execv and captures its output. Standard output goes to
 * an anonymous temporary file and standard error to /dev/null. The parent waits for the child,
 * then reads the capture back. Here root is the only case of reading past permission bits.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/support.h"

namespace brenvale::test {

bool Lit_Sans_Permission() { return ::geteuid() == 0; }

Execution Lance_Programme(const std::string& programme, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& variables)
{
    // After fork, the child's descriptor 1 refers to this same open file, so whatever the child
    // writes is read back here.
    std::FILE* capture = std::tmpfile();
    if (capture == nullptr) {
        throw std::runtime_error("tmpfile failed");
    }
    std::vector<std::string> textes = variables;  // putenv keeps the pointers: copies outlive exec
    // argv[0] is the program path itself, and the list must end with the null pointer pushed below
    // for execv.
    std::vector<char*> argv{const_cast<char*>(programme.c_str())};
    for (const auto& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t enfant = ::fork();
    // execv returns only when it fails; the child then ends with status 127 through _exit and
    // never returns into the test code.
    if (enfant == 0) {
        const int nul = ::open("/dev/null", O_WRONLY);
        ::dup2(::fileno(capture), 1);
        ::dup2(nul, 2);
        for (auto& v : textes) {
            ::putenv(v.data());
        }
        ::execv(programme.c_str(), argv.data());
        ::_exit(127);
    }
    Execution resultat;
    int etat = 0;
    // statut stays -1 when fork or waitpid fails or the child was killed by a signal.
    if (enfant > 0 && ::waitpid(enfant, &etat, 0) == enfant && WIFEXITED(etat)) {
        resultat.statut = WEXITSTATUS(etat);
    }
    // The child's writes moved the shared file position to the end, so the file is rewound before
    // reading.
    std::rewind(capture);
    char bloc[4096];
    std::size_t lus = 0;
    while ((lus = std::fread(bloc, 1, sizeof bloc, capture)) > 0) {
        resultat.sortie.append(bloc, lus);
    }
    std::fclose(capture);
    return resultat;
}

}  // namespace brenvale::test
