/*
 * Opens the user's settings in the platform's native format, under the Brenvale organisation and
 * application.
 */
#include "reglages_utilisateur.h"

namespace brenvale::shell {

QSettings Reglages_Utilisateur()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvale"),
                     QStringLiteral("Brenvale"));
}

}  // namespace brenvale::shell
