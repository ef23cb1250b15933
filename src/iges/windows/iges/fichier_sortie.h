// The output's files on Windows: the same classes and rules as the POSIX ones (iges/
// fichier_sortie.h beside this folder's parent), through the Windows calls. The build puts this
// folder first in the include path on Windows.
//
// Temporary files belong to this run alone: created with CREATE_NEW under unique names in the
// output's folder. The P and D scratch files are deleted by the system when closed
// (FILE_FLAG_DELETE_ON_CLOSE), however the process ends; the assembled file is removed by this run
// on failure, also when Ctrl+C, Ctrl+Break or the closing of the console ends it. A file that
// merely has a temporary-looking name is never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brenvale {

class Fichier_Sortie;

// The stream of this process that `chemin` names: 1 for "-" (standard output); -1 for any other
// path (CON, the console, is written as a stream too, but it is not standard output).
int Flux_Nomme(const std::string& chemin);

// The file that the output replaces: the path as given, followed through symbolic links and
// junctions to the file that will receive the new content, and the folder holding it. Or a
// stream: "-" (standard output) or the console (CON, CONOUT$), which receives the new content as
// it is, never replaced.
class Cible_Sortie {
public:
    // Refuses at once, without writing to it, a folder, a device (NUL, COM1, ...) or a pipe;
    // refuses a file this user may not write (read-only, or denied by its permissions: a rename
    // could replace it where a write could not). A stream is taken as it is; its temporary files
    // go to the user's temporary folder. Throws Erreur_Sortie_IGES.
    explicit Cible_Sortie(std::string chemin);
    ~Cible_Sortie();
    Cible_Sortie(const Cible_Sortie&) = delete;
    Cible_Sortie& operator=(const Cible_Sortie&) = delete;

    // Gives `nouveau` (complete) the earlier file's attributes, flushes it to the disk
    // (FlushFileBuffers), and puts it in place of the earlier file in one MoveFileExW with
    // MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, so that a power cut at any moment leaves
    // the earlier file or the new one, whole. A stream gets the whole content of `nouveau` written
    // into it instead. Throws Erreur_Sortie_IGES.
    void Remplace_Par(Fichier_Sortie& nouveau);

    const std::string& Chemin() const { return chemin_; }
    // Other names of the earlier file (hard links), which keep its content: the rename gives the
    // new file to this name only.
    unsigned long Autres_Liens() const { return liens_ > 1 ? liens_ - 1 : 0; }
    // True when the target is a stream.
    bool Flux() const { return flux_ != nullptr; }

private:
    friend class Fichier_Sortie;
    // Takes `flux` (a HANDLE) as the target, with the temporary folder for the files.
    void Prend_Flux(void* flux, bool a_fermer);
    void Ecrit_Dans_Flux(Fichier_Sortie& nouveau);

    void* flux_ = nullptr;  // HANDLE of the stream that is the target
    bool flux_a_fermer_ = false;
    std::string chemin_;    // as given, for messages
    std::wstring fichier_;  // the file that is replaced, links followed
    std::wstring dossier_;  // its folder
    std::wstring nom_;      // its name in that folder
    bool existe_ = false;
    unsigned long liens_ = 0;
    unsigned long attributs_ = 0;  // FILE_ATTRIBUTE_* of the earlier file
};

class Fichier_Sortie {
public:
    // A new temporary file in the target's folder, readable back. `description` names it in
    // messages. A scratch file (`brouillon`) is deleted by the system when closed. Throws
    // Erreur_Sortie_IGES.
    Fichier_Sortie(const Cible_Sortie& cible, std::string description, bool brouillon);
    // A scratch file beside the file `chemin` (which need not exist).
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
    // this way leaves its buffer empty). The file's own position, where Vide goes on writing, does
    // not move. Throws Erreur_Sortie_IGES.
    void Ecrit_A(std::int64_t position, std::string_view a, std::string_view b = {});
    // Appends the whole content of another temporary file. Throws Erreur_Sortie_IGES.
    void Ajoute_Fichier(const Fichier_Sortie& source);
    // The whole content written so far (after Vide). Throws Erreur_Sortie_IGES.
    std::string Relit() const;

    const std::string& Description() const { return description_; }

private:
    friend class Cible_Sortie;
    void Cree(const std::wstring& dossier, const std::wstring& base, bool brouillon);
    // Reads `taille` bytes at `position` into `octets`; returns how many (0 at the end).
    std::size_t Lit(char* octets, std::size_t taille, unsigned long long position) const;
    void Ferme_Fichier() noexcept;
    void Oublie_Nom() noexcept;  // the name now belongs to the output, or is gone

    std::string description_;
    void* fichier_ = nullptr;  // HANDLE
    std::wstring nom_;         // the temporary's full name, when it has one
    int inscription_ = -1;     // its place in the list that the console handler removes
    std::string tampon_;
};

}  // namespace brenvale
