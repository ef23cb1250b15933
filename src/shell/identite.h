// The application's name and version as the windows show them.
#pragma once

#include <QString>

#include "brenvale_version.h"

namespace brenvale::shell {

// "Brenvale V0.3.0": caption of every message box and title of the about box.
inline QString Titre_Application() { return QStringLiteral("Brenvale V" BRENVALE_VERSION); }

// "0.3.0": major, minor and revision, each in decimal.
inline QString Version_Application()
{
    return QStringLiteral("%1.%2.%3")
        .arg(BRENVALE_VERSION_MAJOR)
        .arg(BRENVALE_VERSION_MINOR)
        .arg(BRENVALE_VERSION_PATCH);
}

}  // namespace brenvale::shell
