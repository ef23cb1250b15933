#include "conversion/cause_entree.h"

#include <windows.h>

#include <filesystem>

#include "base/chemins.h"
#include "base/raison_windows.h"

namespace brenvale {

// The path is examined by its attributes; only a file on a disk is read, so that a device or a
// pipe never makes the program wait.
std::string Cause_Entree(const std::string& chemin)
{
    std::wstring large;
    try {
        large = Chemin_Systeme(chemin).wstring();
    } catch (const std::filesystem::filesystem_error&) {
        return "nom de fichier invalide (ce n'est pas de l'UTF-8)";
    }
    const DWORD attributs = GetFileAttributesW(large.c_str());
    if (attributs == INVALID_FILE_ATTRIBUTES) {
        const DWORD erreur = GetLastError();
        if (erreur == ERROR_FILE_NOT_FOUND || erreur == ERROR_PATH_NOT_FOUND) {
            return "fichier introuvable";
        }
        if (erreur == ERROR_ACCESS_DENIED) {
            return "accès refusé (" + Raison_Windows(erreur) + ")";
        }
        return "fichier illisible (" + Raison_Windows(erreur) + ")";
    }
    if ((attributs & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return "c'est un dossier, pas un fichier";
    }
    const HANDLE fichier = CreateFileW(large.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (fichier == INVALID_HANDLE_VALUE) {
        const DWORD erreur = GetLastError();
        if (erreur == ERROR_ACCESS_DENIED) {
            return "lecture refusée (" + Raison_Windows(erreur) + ")";
        }
        if (erreur == ERROR_SHARING_VIOLATION) {
            return "fichier ouvert par un autre programme (" + Raison_Windows(erreur) + ")";
        }
        return "fichier illisible (" + Raison_Windows(erreur) + ")";
    }
    const DWORD genre = GetFileType(fichier);
    std::string cause = "fichier illisible";
    if (genre == FILE_TYPE_CHAR) {
        cause = "ce n'est pas un fichier ordinaire mais un périphérique";
    } else if (genre == FILE_TYPE_PIPE) {
        cause = "ce n'est pas un fichier ordinaire mais un tube nommé";
    } else {
        char octet = 0;
        DWORD lus = 0;
        if (!ReadFile(fichier, &octet, 1, &lus, nullptr)) {
            cause = "fichier illisible (" + Raison_Windows(GetLastError()) + ")";
        }
    }
    CloseHandle(fichier);
    return cause;
}

}  // namespace brenvale
