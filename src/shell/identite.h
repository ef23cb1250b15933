// The application's name and version as the windows show them.
#pragma once

#include <QString>

namespace brenvale::shell {

// "Brenvale V0.3.0": caption of every message box and title of the about box.
inline QString Titre_Application() { return QStringLiteral("Brenvale V" BRENVALE_VERSION); }

// "0.3.0": major, minor and revision.
inline QString Version_Application() { return QStringLiteral(BRENVALE_VERSION); }

}  // namespace brenvale::shell
