#include "iges/fichier_sortie.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <mutex>
#include <random>

#include "base/chemins.h"
#include "base/raison_windows.h"
#include "iges/enregistrements.h"

namespace brenvale {

namespace {

constexpr std::size_t Taille_Tampon = std::size_t{1} << 20;

[[noreturn]] void Echec(const std::string& texte, DWORD erreur)
{
    throw Erreur_Sortie_IGES(erreur != 0 ? texte + " : " + Raison_Windows(erreur) : texte);
}

std::string Texte(const std::wstring& chemin)
{
    return Texte_Chemin(std::filesystem::path(chemin));
}

// ---- Temporary names that the console handler removes -------------------------------------

std::array<std::wstring, 8> registre;
std::mutex registre_verrou;  // the console handler runs in a thread of its own

BOOL WINAPI Fin_Sur_Console(DWORD /*evenement*/)
{
    {
        const std::lock_guard<std::mutex> garde(registre_verrou);
        for (const auto& nom : registre) {
            if (!nom.empty()) {
                DeleteFileW(nom.c_str());  // opened with FILE_SHARE_DELETE: gone when closed
            }
        }
    }
    return FALSE;  // the next handler (the default one) ends the process as usual
}

void Installe_Gestionnaire()
{
    static std::once_flag fait;
    std::call_once(fait, [] { SetConsoleCtrlHandler(&Fin_Sur_Console, TRUE); });
}

int Inscrit_Nom(const std::wstring& nom)
{
    const std::lock_guard<std::mutex> garde(registre_verrou);
    for (std::size_t i = 0; i < registre.size(); ++i) {
        if (registre[i].empty()) {
            registre[i] = nom;
            return static_cast<int>(i);
        }
    }
    return -1;  // more temporary files at once than places: removed on failure, not on Ctrl+C
}

void Raye_Nom(int place) noexcept
{
    if (place >= 0) {
        const std::lock_guard<std::mutex> garde(registre_verrou);
        registre[static_cast<std::size_t>(place)].clear();
    }
}

// `base` (cut so that the whole stays a legal name) followed by a random part no other run picks.
std::wstring Nom_Unique(const std::wstring& base)
{
    static std::random_device alea;  // rand_s: the system's random numbers
    const unsigned long long hasard =
        (static_cast<unsigned long long>(alea()) << 32) ^ static_cast<unsigned long long>(alea());
    std::array<wchar_t, 24> suffixe{};
    std::swprintf(suffixe.data(), suffixe.size(), L"~%012llx.tmp", hasard & 0xffffffffffffULL);
    // A cut between the two halves of a surrogate pair would leave half a character.
    std::size_t taille = std::min<std::size_t>(base.size(), 200);
    if (taille < base.size() && base[taille - 1] >= 0xD800 && base[taille - 1] <= 0xDBFF) {
        --taille;
    }
    return base.substr(0, taille) + suffixe.data();
}

// Whether Windows reads `nom` as a device in every folder: CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9, CONIN$ and CONOUT$, in any letter case, with or without an extension.
bool Nom_De_Peripherique(std::wstring nom)
{
    nom = nom.substr(0, nom.find(L'.'));
    while (!nom.empty() && (nom.back() == L' ' || nom.back() == L':')) {
        nom.pop_back();
    }
    for (auto& c : nom) {
        c = static_cast<wchar_t>(towupper(c));
    }
    if (nom == L"CON" || nom == L"PRN" || nom == L"AUX" || nom == L"NUL" || nom == L"CONIN$" ||
        nom == L"CONOUT$") {
        return true;
    }
    return nom.size() == 4 && (nom.starts_with(L"COM") || nom.starts_with(L"LPT")) &&
           nom[3] >= L'1' && nom[3] <= L'9';
}

// Whether `nom` is the console's (CON or CONOUT$, in any letter case, with or without an
// extension): a stream to write into rather than a device to refuse.
bool Nom_De_Console(std::wstring nom)
{
    nom = nom.substr(0, nom.find(L'.'));
    while (!nom.empty() && (nom.back() == L' ' || nom.back() == L':')) {
        nom.pop_back();
    }
    for (auto& c : nom) {
        c = static_cast<wchar_t>(towupper(c));
    }
    return nom == L"CON" || nom == L"CONOUT$";
}

std::filesystem::path Chemin_Absolu(const std::string& chemin)
{
    try {
        return std::filesystem::absolute(Chemin_Systeme(chemin));
    } catch (const std::filesystem::filesystem_error&) {
        throw Erreur_Sortie_IGES("« " + chemin + " » n'est pas un nom de fichier valide");
    }
}

}  // namespace

// ---- The target -----------------------------------------------------------------------------

int Flux_Nomme(const std::string& chemin) { return chemin == "-" ? 1 : -1; }

Cible_Sortie::Cible_Sortie(std::string chemin) : chemin_(std::move(chemin))
{
    Installe_Gestionnaire();
    if (chemin_.empty()) {
        throw Erreur_Sortie_IGES("aucun nom de fichier de sortie");
    }
    if (chemin_ == "-") {
        Prend_Flux(GetStdHandle(STD_OUTPUT_HANDLE), false);
        return;
    }
    if (Nom_De_Console(Chemin_Absolu(chemin_).filename().wstring())) {
        // The console of the program, whatever standard output is.
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console == INVALID_HANDLE_VALUE) {
            Echec("impossible d'écrire dans « " + chemin_ + " »", GetLastError());
        }
        Prend_Flux(console, true);
        return;
    }
    const std::filesystem::path absolu = Chemin_Absolu(chemin_);
    fichier_ = absolu.wstring();
    if (Nom_De_Peripherique(absolu.filename().wstring())) {
        throw Erreur_Sortie_IGES("« " + chemin_ +
                                 " » est un périphérique, pas un fichier "
                                 "ordinaire : il n'est pas remplacé");
    }

    // Without any access right: this only looks at what the name is, following links.
    const HANDLE examen =
        CreateFileW(fichier_.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (examen == INVALID_HANDLE_VALUE) {
        const DWORD erreur = GetLastError();
        if (erreur != ERROR_FILE_NOT_FOUND && erreur != ERROR_PATH_NOT_FOUND) {
            Echec("impossible d'examiner « " + chemin_ + " »", erreur);
        }
    } else {
        existe_ = true;
        const DWORD genre = GetFileType(examen);
        BY_HANDLE_FILE_INFORMATION infos{};
        const BOOL lu = GetFileInformationByHandle(examen, &infos);
        // On the heap: 64 KiB would not fit a small stack.
        std::wstring final(32768, L'\0');
        const DWORD n =
            GetFinalPathNameByHandleW(examen, final.data(), static_cast<DWORD>(final.size()), 0);
        CloseHandle(examen);
        if (genre == FILE_TYPE_CHAR) {
            throw Erreur_Sortie_IGES("« " + chemin_ +
                                     " » est un périphérique, pas un fichier "
                                     "ordinaire : il n'est pas remplacé");
        }
        if (genre == FILE_TYPE_PIPE) {
            throw Erreur_Sortie_IGES("« " + chemin_ +
                                     " » est un tube nommé, pas un fichier "
                                     "ordinaire : il n'est pas remplacé");
        }
        if (!lu) {
            Echec("impossible d'examiner « " + chemin_ + " »", GetLastError());
        }
        if ((infos.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            throw Erreur_Sortie_IGES("« " + chemin_ + " » est un dossier, pas un fichier");
        }
        liens_ = infos.nNumberOfLinks;
        attributs_ = infos.dwFileAttributes;
        // A symbolic link keeps pointing at its target, which gets the new file.
        if (n > 0 && n < final.size()) {
            fichier_.assign(final.data(), n);
        }
        // The rename below would replace a write-protected file that a plain write could not
        // touch; refuse it the same way. Opening without truncating changes neither bytes nor
        // dates.
        const HANDLE essai = CreateFileW(fichier_.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (essai == INVALID_HANDLE_VALUE) {
            const DWORD erreur = GetLastError();
            if (erreur == ERROR_ACCESS_DENIED || erreur == ERROR_WRITE_PROTECT) {
                Echec("« " + chemin_ + " » est protégé en écriture", erreur);
            }
            Echec("impossible d'ouvrir « " + chemin_ + " »", erreur);
        }
        CloseHandle(essai);
    }

    const std::filesystem::path p(fichier_);
    nom_ = p.filename().wstring();
    if (nom_.empty() || nom_ == L"." || nom_ == L"..") {
        throw Erreur_Sortie_IGES("« " + chemin_ + " » ne nomme pas un fichier");
    }
    dossier_ = p.parent_path().wstring();
    const DWORD dossier = GetFileAttributesW(dossier_.c_str());
    if (dossier == INVALID_FILE_ATTRIBUTES) {
        Echec("impossible d'ouvrir le dossier « " + Texte(dossier_) + " »", GetLastError());
    }
    if ((dossier & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        Echec("impossible d'ouvrir le dossier « " + Texte(dossier_) + " »", ERROR_DIRECTORY);
    }
}

void Cible_Sortie::Prend_Flux(void* flux, bool a_fermer)
{
    if (flux == nullptr || flux == INVALID_HANDLE_VALUE) {
        Echec("impossible d'écrire dans « " + chemin_ + " »", ERROR_INVALID_HANDLE);
    }
    flux_ = flux;
    flux_a_fermer_ = a_fermer;
    // The file is complete before its first byte reaches the stream: built in the user's
    // temporary folder.
    std::wstring dossier(MAX_PATH + 1, L'\0');
    const DWORD n = GetTempPathW(static_cast<DWORD>(dossier.size()), dossier.data());
    if (n == 0 || n > dossier.size()) {
        Echec("impossible de trouver le dossier temporaire", GetLastError());
    }
    dossier.resize(n);
    dossier_ = std::filesystem::path(dossier).wstring();
    nom_ = L"brenvale-sortie";
}

Cible_Sortie::~Cible_Sortie()
{
    if (flux_a_fermer_ && flux_ != nullptr) {
        CloseHandle(flux_);
    }
}

void Cible_Sortie::Ecrit_Dans_Flux(Fichier_Sortie& nouveau)
{
    nouveau.Vide();
    std::string bloc(Taille_Tampon, '\0');
    for (unsigned long long position = 0;;) {
        const std::size_t lus = nouveau.Lit(bloc.data(), bloc.size(), position);
        if (lus == 0) {
            break;
        }
        position += lus;
        for (std::size_t ecrits = 0; ecrits < lus;) {
            DWORD n = 0;
            if (!WriteFile(flux_, bloc.data() + ecrits, static_cast<DWORD>(lus - ecrits), &n,
                           nullptr)) {
                Echec("impossible d'écrire dans « " + chemin_ + " »", GetLastError());
            }
            if (n == 0) {
                Echec("impossible d'écrire dans « " + chemin_ + " »", ERROR_WRITE_FAULT);
            }
            ecrits += n;
        }
    }
    // A file behind the stream (a redirection to a file) is made durable as an output file is.
    if (GetFileType(flux_) == FILE_TYPE_DISK && !FlushFileBuffers(flux_)) {
        Echec("impossible d'enregistrer sur le disque « " + chemin_ + " »", GetLastError());
    }
}

void Cible_Sortie::Remplace_Par(Fichier_Sortie& nouveau)
{
    if (flux_ != nullptr) {
        Ecrit_Dans_Flux(nouveau);
        return;
    }
    nouveau.Vide();
    const HANDLE fichier = nouveau.fichier_;
    if (existe_) {
        // The earlier file's attributes that say how to show and index it stay with the name.
        constexpr DWORD Gardes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_ARCHIVE;
        FILE_BASIC_INFO infos{};  // zero times: left as they are
        infos.FileAttributes =
            (attributs_ & Gardes) != 0 ? (attributs_ & Gardes) : FILE_ATTRIBUTE_NORMAL;
        if (!SetFileInformationByHandle(fichier, FileBasicInfo, &infos, sizeof infos)) {
            Echec("impossible de rendre au nouveau « " + chemin_ + " » ses attributs",
                  GetLastError());
        }
    }
    if (!FlushFileBuffers(fichier)) {
        Echec("impossible d'enregistrer sur le disque le " + nouveau.description_, GetLastError());
    }
    nouveau.Ferme_Fichier();
    if (!MoveFileExW(nouveau.nom_.c_str(), fichier_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Echec("impossible de remplacer « " + chemin_ + " »", GetLastError());  // removed below
    }
    nouveau.Oublie_Nom();  // it is the output's now
}

// ---- Temporary files ------------------------------------------------------------------------

Fichier_Sortie::Fichier_Sortie(const Cible_Sortie& cible, std::string description, bool brouillon)
    : description_(std::move(description))
{
    Cree(cible.dossier_, cible.nom_, brouillon);
}

Fichier_Sortie::Fichier_Sortie(const std::string& chemin, std::string description)
    : description_(std::move(description))
{
    Installe_Gestionnaire();
    const std::filesystem::path p = Chemin_Absolu(chemin);
    Cree(p.parent_path().wstring(), p.filename().wstring(), true);
}

void Fichier_Sortie::Cree(const std::wstring& dossier, const std::wstring& base, bool brouillon)
{
    tampon_.reserve(Taille_Tampon + 4096);
    // A scratch file is deleted by the system when closed, even when the process is killed.
    const DWORD options =
        brouillon ? FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE : FILE_ATTRIBUTE_NORMAL;
    for (int essai = 0;; ++essai) {
        const std::wstring nom = (std::filesystem::path(dossier) / Nom_Unique(base)).wstring();
        // FILE_SHARE_DELETE lets the console handler remove the name while the file is open.
        const HANDLE fichier =
            CreateFileW(nom.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, options, nullptr);
        if (fichier != INVALID_HANDLE_VALUE) {
            fichier_ = fichier;
            if (!brouillon) {
                nom_ = nom;
                inscription_ = Inscrit_Nom(nom);
            }
            return;
        }
        const DWORD erreur = GetLastError();
        if ((erreur != ERROR_FILE_EXISTS && erreur != ERROR_ALREADY_EXISTS) || essai == 20) {
            Echec("impossible de créer le " + description_, erreur);
        }
    }
}

void Fichier_Sortie::Ferme_Fichier() noexcept
{
    if (fichier_ != nullptr) {
        CloseHandle(fichier_);
        fichier_ = nullptr;
    }
}

void Fichier_Sortie::Oublie_Nom() noexcept
{
    Raye_Nom(inscription_);
    inscription_ = -1;
    nom_.clear();
}

Fichier_Sortie::~Fichier_Sortie()
{
    Ferme_Fichier();
    if (!nom_.empty()) {
        DeleteFileW(nom_.c_str());
        Oublie_Nom();
    }
}

void Fichier_Sortie::Vide_Si_Plein()
{
    if (tampon_.size() >= Taille_Tampon) {
        Vide();
    }
}

void Fichier_Sortie::Vide()
{
    std::size_t ecrits = 0;
    while (ecrits < tampon_.size()) {
        const DWORD part =
            static_cast<DWORD>(std::min<std::size_t>(tampon_.size() - ecrits, 1U << 30));
        DWORD n = 0;
        if (fichier_ == nullptr ||
            !WriteFile(fichier_, tampon_.data() + ecrits, part, &n, nullptr)) {
            Echec("impossible d'écrire dans le " + description_,
                  fichier_ == nullptr ? ERROR_INVALID_HANDLE : GetLastError());
        }
        if (n == 0) {
            Echec("impossible d'écrire dans le " + description_, ERROR_WRITE_FAULT);
        }
        ecrits += n;
    }
    tampon_.clear();
}

void Fichier_Sortie::Ecrit_A(std::int64_t position, std::string_view a, std::string_view b)
{
    if (fichier_ == nullptr || position < 0) {
        Echec("impossible d'écrire dans le " + description_, ERROR_INVALID_PARAMETER);
    }
    // A write at a given offset (OVERLAPPED on a handle opened for plain writes) moves the file
    // pointer; it is put back where it was, so that Vide still appends where it left off.
    LARGE_INTEGER zero{};
    LARGE_INTEGER ici{};
    if (!SetFilePointerEx(fichier_, zero, &ici, FILE_CURRENT)) {
        Echec("impossible d'écrire dans le " + description_, GetLastError());
    }
    auto a_ecrire = static_cast<unsigned long long>(position);
    DWORD erreur = 0;
    for (std::string_view texte : {a, b}) {
        while (!texte.empty() && erreur == 0) {
            const DWORD part = static_cast<DWORD>(std::min<std::size_t>(texte.size(), 1U << 30));
            OVERLAPPED ou{};
            ou.Offset = static_cast<DWORD>(a_ecrire & 0xffffffffULL);
            ou.OffsetHigh = static_cast<DWORD>(a_ecrire >> 32);
            DWORD n = 0;
            if (!WriteFile(fichier_, texte.data(), part, &n, &ou)) {
                erreur = GetLastError();
            } else if (n == 0) {
                erreur = ERROR_WRITE_FAULT;
            } else {
                texte.remove_prefix(n);
                a_ecrire += n;
            }
        }
    }
    const BOOL remis = SetFilePointerEx(fichier_, ici, nullptr, FILE_BEGIN);
    if (erreur == 0 && !remis) {
        erreur = GetLastError();
    }
    if (erreur != 0) {
        Echec("impossible d'écrire dans le " + description_, erreur);
    }
}

std::size_t Fichier_Sortie::Lit(char* octets, std::size_t taille, unsigned long long position) const
{
    OVERLAPPED ou{};
    ou.Offset = static_cast<DWORD>(position & 0xffffffffULL);
    ou.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD lus = 0;
    const BOOL ok = ReadFile(fichier_, octets, static_cast<DWORD>(taille), &lus, &ou);
    const DWORD erreur = ok ? 0 : GetLastError();
    // A read at a position moves the file pointer; writes go on at the end.
    LARGE_INTEGER zero{};
    SetFilePointerEx(fichier_, zero, nullptr, FILE_END);
    if (!ok && erreur != ERROR_HANDLE_EOF) {
        Echec("impossible de relire le " + description_, erreur);
    }
    return lus;
}

void Fichier_Sortie::Ajoute_Fichier(const Fichier_Sortie& source)
{
    Vide();
    unsigned long long position = 0;
    for (;;) {
        tampon_.resize(Taille_Tampon);
        std::size_t lus = 0;
        try {
            lus = source.Lit(tampon_.data(), Taille_Tampon, position);
        } catch (...) {
            tampon_.clear();
            throw;
        }
        tampon_.resize(lus);
        if (lus == 0) {
            return;
        }
        position += lus;
        Vide();
    }
}

std::string Fichier_Sortie::Relit() const
{
    std::string contenu;
    // On the heap: a thread's stack may be small.
    std::string bloc(std::size_t{1} << 16, '\0');
    for (unsigned long long position = 0;;) {
        const std::size_t lus = Lit(bloc.data(), bloc.size(), position);
        if (lus == 0) {
            return contenu;
        }
        contenu.append(bloc.data(), lus);
        position += lus;
    }
}

}  // namespace brenvale
