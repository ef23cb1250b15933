// What the converter takes from the system it runs on; one implementation per system
// (plateforme_posix.cpp, plateforme_windows.cpp), chosen by the build.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "conversion/reglages.h"

namespace brenvale {

// The program's arguments without its name, each as the program keeps paths (UTF-8 on Windows,
// read from the wide command line; the bytes as they are elsewhere). Also sets the console up for
// the UTF-8 messages the converter prints.
std::vector<std::string> Arguments_Du_Programme(int argc, char** argv);

// Called first, before any file is opened: descriptors 0, 1 and 2 are made open (on the null
// device where they were closed), so that no file the program opens can take their place and
// receive its log; a write to a closed pipe or beyond the file-size limit fails with an error
// (SIGPIPE and SIGXFSZ ignored) instead of ending the program. Nothing to do on Windows.
void Prepare_Processus();

// `moment` broken down in UTC, and in the local time zone. Thread-safe.
std::tm Heure_UTC(std::time_t moment);
std::tm Heure_Locale(std::time_t moment);

// The regional settings of the user's own settings of the system, where the system keeps them
// apart from the environment (Windows: the decimal separator, the short date and the time format
// of the user's locale), with `moment` written in them. Nothing where the environment's locale is
// the user's setting (Linux).
std::optional<Reglages_Regionaux> Reglages_Utilisateur(const std::tm& moment);

}  // namespace brenvale
