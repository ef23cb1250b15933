/*
 * Turns a Windows error code into the system's own message as UTF-8, trimmed of its trailing line
 * breaks, spaces and periods, with "erreur Windows N" when the system gives no text.
 */
#include "base/raison_windows.h"

#include <windows.h>

#include <filesystem>

#include "base/chemins.h"

namespace brenvale {

std::string Raison_Windows(unsigned long erreur)
{
    wchar_t* texte = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through `&texte`,
    // which must later go to LocalFree; language 0 lets the system choose; `n` counts the wide
    // characters.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, erreur, 0, reinterpret_cast<wchar_t*>(&texte), 0, nullptr);
    std::string raison;
    if (n > 0 && texte != nullptr) {
        raison = Texte_Chemin(std::filesystem::path(std::wstring(texte, n)));
        LocalFree(texte);
    }
    // System messages end with a period and "\r\n", so a message ending ".\r\n" loses all three.
    while (!raison.empty() && (raison.back() == '\n' || raison.back() == '\r' ||
                               raison.back() == ' ' || raison.back() == '.')) {
        raison.pop_back();
    }
    return raison.empty() ? "erreur Windows " + std::to_string(erreur) : raison;
}

}  // namespace brenvale
