// The output's files: the target that a new file replaces in one step, and the temporary files it
// is built in, each written through a large in-memory buffer. Every failure becomes a French
// Erreur_Sortie_IGES that names the file and the system's reason.
//
// Temporary files belong to this run alone. Where the file system allows it they are anonymous
// (O_TMPFILE in the output's folder): nothing can see them, and they vanish with the process
// however it ends. Elsewhere they are created exclusively under unique names and removed by this
// run, also when SIGINT, SIGTERM or SIGHUP ends it. A file that merely has a temporary-looking
// name is never touched.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace brenvale {

// The system calls through which the output reaches the disk, in one place so that a test can see
// their order and make some of them fail. Each has the meaning and return value of the call it is
// named after.
class Appels_Systeme {
public:
    virtual ~Appels_Systeme() = default;
    virtual int Openat(int dossier, const char* nom, int options, mode_t mode);
    virtual ssize_t Write(int fd, const void* octets, std::size_t taille);
    virtual ssize_t Pwrite(int fd, const void* octets, std::size_t taille, off_t position);
    virtual int Fsync(int fd);
    virtual int Syncfs(int fd);
    virtual int Fchown(int fd, uid_t proprietaire, gid_t groupe);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fsetxattr(int fd, const char* nom, const void* valeur, std::size_t taille);
    virtual int Linkat(int dossier_source, const char* source, int dossier, const char* nom,
                       int options);
    virtual int Renameat(int dossier_source, const char* source, int dossier, const char* nom);
    virtual int Unlinkat(int dossier, const char* nom, int options);
};

// The calls in use: the real ones, unless a test put others in place. Returns the previous ones.
Appels_Systeme& Systeme();
Appels_Systeme* Remplace_Systeme(Appels_Systeme* appels);  // nullptr: the real calls

class Fichier_Sortie;

// The first `taille` bytes of the file name `nom`, fewer when the cut would split a UTF-8
// character: temporary names are built from the output's name cut so.
std::string Debut_Nom(const std::string& nom, std::size_t taille);

// The descriptor of this process that `chemin` names as a stream to write into: 1 for "-"
// (standard output), N for /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N (through
// any symbolic links) while N is open; -1 for any other path.
int Flux_Nomme(const std::string& chemin);

// The file that the output replaces: the path as given, followed through symbolic links to the
// file that will receive the new content, and the folder holding it. Or a stream of the program
// (see Flux_Nomme), which receives the new content as it is, never replaced.
class Cible_Sortie {
public:
    // Refuses at once, without opening it, a folder, FIFO, device or socket; refuses a file this
    // user may not write (a rename could replace it where a write could not). Opens the folder,
    // for a path instead of reading where the user may write but not list it (a drop box, mode
    // 1733). A stream of the program is taken as it is; its temporary files go to the system's
    // temporary folder. Throws Erreur_Sortie_IGES.
    explicit Cible_Sortie(std::string chemin);
    ~Cible_Sortie();
    Cible_Sortie(const Cible_Sortie&) = delete;
    Cible_Sortie& operator=(const Cible_Sortie&) = delete;

    // Gives `nouveau` (complete) the earlier file's permission bits, owner and group, extended
    // attributes and access list, syncs it to the disk, puts it in place of the earlier file in
    // one rename, then syncs the folder (or, where the folder cannot be read, its file system
    // through the new file), so that a power cut at any moment leaves the earlier file or the new
    // one, whole. A stream gets the whole content of `nouveau` written into it instead, synced
    // when it is a file. Throws Erreur_Sortie_IGES.
    void Remplace_Par(Fichier_Sortie& nouveau);

    const std::string& Chemin() const { return chemin_; }
    int Dossier() const { return dossier_; }
    // True when the target is a stream of the program.
    bool Flux() const { return flux_ >= 0; }
    // Other names of the earlier file (hard links), which keep its content: the rename gives the
    // new file to this name only.
    nlink_t Autres_Liens() const
    {
        return existe_ && ancien_.st_nlink > 1 ? ancien_.st_nlink - 1 : 0;
    }

private:
    friend class Fichier_Sortie;
    // Follows `chemin_` to the file it names (into `suivi`), refuses what may not be replaced,
    // and notes the earlier file. False when that file vanished meanwhile (another writer's
    // rename under way): to be examined again.
    bool Examine(std::string& suivi);
    // Takes descriptor `numero` as the target, with the temporary folder for the files.
    void Prend_Flux(int numero);
    void Ecrit_Dans_Flux(Fichier_Sortie& nouveau);
    // Gives `fd` the extended attributes of the earlier file, its access list among them.
    void Copie_Attributs(int fd);

    std::string chemin_;          // as given, for messages
    std::string chemin_dossier_;  // the folder of the file that is replaced, for messages
    std::string nom_;             // that file's name in its folder
    std::string suivi_;           // the path of the file that is replaced, links followed
    int dossier_ = -1;
    bool dossier_sans_lecture_ = false;  // opened as a path only: it cannot be synced itself
    int flux_ = -1;                      // the program's stream that is the target, duplicated
    int flux_nomme_ = -1;                // the descriptor Examine found the path to name
    bool existe_ = false;
    struct stat ancien_ {};
};

class Fichier_Sortie {
public:
    // A new temporary file in the target's folder, readable back. `description` names it in
    // messages. A scratch file (`brouillon`) never has a name, even where the file system cannot
    // make anonymous files: it is unlinked as soon as created. Throws Erreur_Sortie_IGES.
    Fichier_Sortie(const Cible_Sortie& cible, std::string description, bool brouillon);
    // The same beside the file `chemin` (which need not exist).
    Fichier_Sortie(const std::string& chemin, std::string description);
    // Closes the file and removes its temporary name, if it still has one. Reports nothing: the
    // caller is already failing.
    ~Fichier_Sortie();
    Fichier_Sortie(const Fichier_Sortie&) = delete;
    Fichier_Sortie& operator=(const Fichier_Sortie&) = delete;

    // The buffer to append to; call Vide_Si_Plein after appending.
    std::string& Tampon() { return tampon_; }
    // Writes the buffer out once it holds a megabyte or more. Throws Erreur_Sortie_IGES.
    void Vide_Si_Plein();
    // Writes out the whole buffer. Throws Erreur_Sortie_IGES.
    void Vide();
    // Writes `a` then `b` at `position` of the file, wherever the buffer stands (a file written
    // this way leaves its buffer empty). Throws Erreur_Sortie_IGES.
    void Ecrit_A(off_t position, std::string_view a, std::string_view b = {});
    // Appends the whole content of another temporary file. Throws Erreur_Sortie_IGES.
    void Ajoute_Fichier(const Fichier_Sortie& source);
    // The whole content written so far (after Vide). Throws Erreur_Sortie_IGES.
    std::string Relit() const;

    const std::string& Description() const { return description_; }
    int Descripteur() const { return fd_; }

private:
    friend class Cible_Sortie;
    void Cree(const std::string& base, bool brouillon);
    void Oublie_Nom() noexcept;  // the name now belongs to the output, or is gone

    std::string description_;
    int fd_ = -1;
    int dossier_ = -1;
    int dossier_propre_ = -1;  // a folder opened for this file alone
    std::string nom_;          // the temporary's name, when it has one
    int inscription_ = -1;     // its place in the list the signal handler removes
    std::string tampon_;
};

}  // namespace brenvale
