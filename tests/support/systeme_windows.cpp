/*
 * Starts a program on Windows and captures its output. It first builds a quoted wide command line
 * and a full environment block with the given variables merged in. CreateProcessW then starts the
 * program, with its standard output sent to a temporary file deleted on close and its standard
 * error to NUL. Once the program has ended, the capture is read back and CR characters are
 * removed, so callers see the same "\n" lines as on POSIX.
 */
#include <windows.h>

#include <stdexcept>

#include "base/chemins.h"
#include "support/support.h"

namespace brenvale::test {

namespace {

std::wstring Large(const std::string& texte) { return Chemin_Systeme(texte).wstring(); }

// One argument quoted the way CommandLineToArgvW and the C runtime read it back.
std::wstring Argument_Cite(const std::wstring& argument)
{
    // An empty argument is still quoted, as "", so that it is not lost from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring cite = L"\"";
    std::size_t barres = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++barres;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped; elsewhere they stay.
        cite.append(c == L'"' ? 2 * barres + 1 : barres, L'\\');
        barres = 0;
        cite += c;
    }
    cite.append(2 * barres, L'\\');  // before the closing quote
    cite += L'"';
    return cite;
}

}  // namespace

bool Lit_Sans_Permission() { return true; }

Execution Lance_Programme(const std::string& programme, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& variables)
{
    // The program path is the first item of the line because CreateProcessW gets no separate
    // application name.
    std::wstring ligne = Argument_Cite(Large(programme));
    for (const auto& a : arguments) {
        ligne += L' ' + Argument_Cite(Large(a));
    }

    // This process's environment with the variables added, each replacing one of the same name.
    std::wstring environnement;
    {
        wchar_t* bloc = GetEnvironmentStringsW();
        // The block is a run of NUL-terminated strings ended by an empty one, so each step skips a
        // string and its terminator.
        for (const wchar_t* v = bloc; *v != L'\0'; v += wcslen(v) + 1) {
            const std::wstring existante(v);
            bool remplacee = false;
            for (const auto& nouvelle : variables) {
                // The name keeps its '=', so "PATH=" does not match "PATHEXT=..."; the comparison
                // ignores case, as Windows variable names do.
                const std::wstring nom = Large(nouvelle.substr(0, nouvelle.find('=') + 1));
                remplacee = remplacee || _wcsnicmp(existante.c_str(), nom.c_str(), nom.size()) == 0;
            }
            if (!remplacee) {
                environnement += existante + L'\0';
            }
        }
        FreeEnvironmentStringsW(bloc);
        for (const auto& nouvelle : variables) {
            environnement += Large(nouvelle) + L'\0';
        }
        // Each variable already carries its own NUL, and this extra one ends the block.
        environnement += L'\0';
    }

    // Handles made inheritable here are passed on because CreateProcessW is called with
    // bInheritHandles TRUE.
    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    wchar_t dossier[MAX_PATH + 1] = {};
    wchar_t nom[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, dossier);
    // With 0 as the unique number, GetTempFileNameW creates an empty file under a fresh name;
    // CREATE_ALWAYS reopens it, and FILE_FLAG_DELETE_ON_CLOSE removes it once the last handle is
    // closed.
    GetTempFileNameW(dossier, L"bvt", 0, nom);
    HANDLE capture =
        CreateFileW(nom, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &heritable, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &heritable,
                             OPEN_EXISTING, 0, nullptr);
    if (capture == INVALID_HANDLE_VALUE || nul == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot create the capture file");
    }
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof demarrage;
    demarrage.dwFlags = STARTF_USESTDHANDLES;
    demarrage.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    demarrage.hStdOutput = capture;
    demarrage.hStdError = nul;
    PROCESS_INFORMATION processus{};
    Execution resultat;
    // ligne.data() gives a writable buffer, as CreateProcessW requires; CREATE_UNICODE_ENVIRONMENT
    // marks the block as wide text.
    if (CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                       environnement.data(), nullptr, &demarrage, &processus)) {
        WaitForSingleObject(processus.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(processus.hProcess, &code)) {
            // If the process cannot be started, statut keeps its -1.
            resultat.statut = static_cast<int>(code);
        }
        CloseHandle(processus.hThread);
        CloseHandle(processus.hProcess);
    }
    // The inherited handle shares its file position with the child, which left it at the end of
    // the output.
    SetFilePointer(capture, 0, nullptr, FILE_BEGIN);
    char bloc[4096];
    DWORD lus = 0;
    while (ReadFile(capture, bloc, sizeof bloc, &lus, nullptr) && lus > 0) {
        resultat.sortie.append(bloc, lus);
    }
    CloseHandle(nul);
    CloseHandle(capture);
    // The C runtime writes text with CR LF on Windows; the callers compare lines.
    std::erase(resultat.sortie, '\r');
    return resultat;
}

}  // namespace brenvale::test
