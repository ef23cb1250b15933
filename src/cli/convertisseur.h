// brenvale-convert: the command-line converter, as a function that tests can call.
#pragma once

#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "conversion/reglages.h"

namespace brenvale {

// Exit statuses of the converter.
enum Statut_Conversion : int {
    Conversion_Reussie = 0,
    Conversion_Usage = 1,  // bad arguments
    Conversion_Entree_Illisible = 2,
    Conversion_Sortie_Echouee = 3,
    // The file was written (or, with --dry-run, read) but the reading met problems: an
    // unreadable point, an ignored feature, an unhandled feature type.
    Conversion_Relecture_Imparfaite = 4,
    // --check found a problem in the file (the same status: the plate needs a look).
    Conversion_Controle_Problemes = 4,
};

// What the converter takes from its environment, gathered by main() so that tests can set it.
struct Environnement_Conversion {
    std::string Locale;                      // first non-empty of LC_ALL, LC_NUMERIC, LANG
    std::optional<std::time_t> Date_Source;  // SOURCE_DATE_EPOCH, when set and valid
    // No locale in the environment: the user's regional settings of the system hold, where the
    // system keeps them apart from the environment (Windows).
    bool Reglages_Du_Systeme = false;
    // SOURCE_DATE_EPOCH as given when it is set but no date the Start section can hold (not a
    // whole number of seconds from 0 to Date_Source_Maximale): a run that writes or tries
    // writing refuses it rather than write another date.
    std::optional<std::string> Date_Source_Refusee = {};
};

// The last second the Start section's four-digit year can hold: 9999-12-31 23:59:59 UTC.
inline constexpr long long Date_Source_Maximale = 253402300799;

// Reads LC_ALL / LC_NUMERIC / LANG and SOURCE_DATE_EPOCH from the process environment; without
// a locale there, the user's settings of the system hold.
Environnement_Conversion Environnement_Du_Processus();

// Regional settings for the output: the decimal separator of the environment's locale, and the
// date and time (SOURCE_DATE_EPOCH in UTC when given, so that two runs give identical bytes;
// otherwise the local clock) as the short date followed by the time. Without a locale, the user's
// settings of the system give both when `Reglages_Du_Systeme` asks for them and the system has
// them (Windows: decimal separator, short date and time format of the user's locale).
Reglages_Regionaux Reglages_Depuis(const Environnement_Conversion& environnement);

// Runs the converter on its arguments (without the program name). Log lines go to `sortie`,
// message-box texts and errors to `erreurs`. Returns a Statut_Conversion.
int Convertir(const std::vector<std::string>& arguments,
              const Environnement_Conversion& environnement, std::ostream& sortie,
              std::ostream& erreurs);

}  // namespace brenvale
