#include "cli/plateforme.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdio>

namespace brenvale {

namespace {

// UTF-16 from the system to the UTF-8 the program keeps. Unpaired surrogates become U+FFFD.
std::string Utf8(const wchar_t* texte, int longueur)
{
    if (longueur == 0) {
        return {};
    }
    const int taille =
        WideCharToMultiByte(CP_UTF8, 0, texte, longueur, nullptr, 0, nullptr, nullptr);
    std::string resultat(static_cast<std::size_t>(taille > 0 ? taille : 0), '\0');
    if (taille > 0) {
        WideCharToMultiByte(CP_UTF8, 0, texte, longueur, resultat.data(), taille, nullptr, nullptr);
    }
    return resultat;
}

// A value of the user's locale (LOCALE_SDECIMAL, ...), or the empty text.
std::wstring Valeur_Locale(LCTYPE valeur)
{
    wchar_t texte[128] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, valeur, texte, 128);
    return n > 1 ? std::wstring(texte, static_cast<std::size_t>(n - 1)) : std::wstring();
}

}  // namespace

// Windows has neither SIGPIPE nor SIGXFSZ, and its files are handles that never take the place
// of the standard streams.
void Prepare_Processus() {}

std::vector<std::string> Arguments_Du_Programme(int /*argc*/, char** /*argv*/)
{
    // The console shows the UTF-8 bytes the converter prints as the characters they are; a
    // redirected output gets the same bytes.
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments;
    int nombre = 0;
    wchar_t** mots = CommandLineToArgvW(GetCommandLineW(), &nombre);
    if (mots == nullptr) {
        return arguments;
    }
    for (int i = 1; i < nombre; ++i) {
        arguments.push_back(Utf8(mots[i], static_cast<int>(wcslen(mots[i]))));
    }
    LocalFree(mots);
    return arguments;
}

std::tm Heure_UTC(std::time_t moment)
{
    std::tm resultat{};
    gmtime_s(&resultat, &moment);
    return resultat;
}

std::tm Heure_Locale(std::time_t moment)
{
    std::tm resultat{};
    localtime_s(&resultat, &moment);
    return resultat;
}

std::optional<Reglages_Regionaux> Reglages_Utilisateur(const std::tm& moment)
{
    const std::wstring decimal = Valeur_Locale(LOCALE_SDECIMAL);
    const std::wstring date = Valeur_Locale(LOCALE_SSHORTDATE);
    const std::wstring heure = Valeur_Locale(LOCALE_STIMEFORMAT);
    if (decimal.empty() || date.empty() || heure.empty()) {
        return std::nullopt;
    }
    SYSTEMTIME instant{};
    instant.wYear = static_cast<WORD>(moment.tm_year + 1900);
    instant.wMonth = static_cast<WORD>(moment.tm_mon + 1);
    instant.wDayOfWeek = static_cast<WORD>(moment.tm_wday);
    instant.wDay = static_cast<WORD>(moment.tm_mday);
    instant.wHour = static_cast<WORD>(moment.tm_hour);
    instant.wMinute = static_cast<WORD>(moment.tm_min);
    instant.wSecond = static_cast<WORD>(moment.tm_sec);
    wchar_t texte_date[128] = {};
    wchar_t texte_heure[128] = {};
    const int n_date = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &instant, date.c_str(),
                                       texte_date, 128, nullptr);
    const int n_heure =
        GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &instant, heure.c_str(), texte_heure, 128);
    if (n_date <= 1 || n_heure <= 1) {
        return std::nullopt;
    }
    Reglages_Regionaux reglages;
    reglages.Separateur_Decimal = Utf8(decimal.data(), static_cast<int>(decimal.size()));
    reglages.Date_Heure = Utf8(texte_date, n_date - 1) + " " + Utf8(texte_heure, n_heure - 1);
    return reglages;
}

}  // namespace brenvale
