// The user's settings of the window, kept between runs (on Linux,
// ~/.config/Brenvale/Brenvale.conf). Tests redirect them with QSettings::setPath.
#pragma once

#include <QSettings>

namespace brenvale::shell {

QSettings Reglages_Utilisateur();

// Key of the "Groupes par feature" choice.
inline constexpr char Cle_Groupes[] = "iges/groupes";
// Key of the folder last used in a file dialog.
inline constexpr char Cle_Dernier_Dossier[] = "fichiers/dernier_dossier";
// Key of the recent FEATURE files, most recent first.
inline constexpr char Cle_Recents[] = "fichiers/recents";
// Key of how the main window shares its height between the tree and the log.
inline constexpr char Cle_Separation[] = "fenetre/separation";
// Key of how the preview shares its width between the view and the list.
inline constexpr char Cle_Separation_Apercu[] = "apercu/separation";

}  // namespace brenvale::shell
