// Running the installed converter in a child process, as a user would: its exit status, its two
// streams, and the faults a test imposes on it (a file size limit, another user, a kill).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brenvale::test {

struct Contraintes {
    rlim_t limite_fichier = RLIM_INFINITY;       // RLIMIT_FSIZE, SIGXFSZ ignored: writes fail EFBIG
    bool personne = false;                       // drop to the user and group 65534 before exec
    rlim_t limite_memoire = RLIM_INFINITY;       // RLIMIT_AS: allocations fail
    rlim_t limite_descripteurs = RLIM_INFINITY;  // RLIMIT_NOFILE: opening fails with EMFILE
    int signal_ignore = 0;  // a signal the converter starts with ignored, as under nohup
};

// A child running brenvale-convert with `arguments`; its standard output and error go to files
// in `dossier_journaux`.
class Programme {
public:
    Programme(const std::vector<std::string>& arguments,
              const std::filesystem::path& dossier_journaux, const Contraintes& contraintes = {});
    ~Programme();  // kills and reaps a child still running
    Programme(const Programme&) = delete;
    Programme& operator=(const Programme&) = delete;

    // True once the child has ended (reaped).
    bool Fini();
    // Waits for the end. Returns the exit status, or -signal when a signal ended it.
    int Attend();
    void Tue();  // SIGKILL, then waits
    void Signale(int signal);
    pid_t Pid() const { return pid_; }

    std::string Sortie() const;
    std::string Erreurs() const;

private:
    pid_t pid_ = -1;
    int etat_ = 0;
    bool fini_ = false;
    std::filesystem::path sortie_;
    std::filesystem::path erreurs_;
};

// Runs the converter to its end.
struct Resultat_Programme {
    int statut = -1;
    std::string sortie;
    std::string erreurs;
};
Resultat_Programme Execute(const std::vector<std::string>& arguments,
                           const std::filesystem::path& dossier_journaux,
                           const Contraintes& contraintes = {});

// Runs the converter to its end as a launcher would start it: every signal at its default action,
// nothing blocked, SOURCE_DATE_EPOCH=1700000000 and LC_ALL=C; standard output and error go to
// files in `dossier_journaux`. `prepare` runs in the child just before exec (only calls that are
// safe after fork): it may change the streams, the limits or the environment. `programme` is the
// converter to run (a copy that another user can reach, say); the built one by default.
Resultat_Programme Execute_Prepare(const std::vector<std::string>& arguments,
                                   const std::filesystem::path& dossier_journaux,
                                   const std::function<void()>& prepare,
                                   const std::string& programme = BRENVALE_CONVERT);

// A copy of the converter in `dossier` that every user may run, for a child that drops to
// another user: the build folder may be closed to them.
std::string Copie_Pour_Tous(const std::filesystem::path& dossier);

}  // namespace brenvale::test
