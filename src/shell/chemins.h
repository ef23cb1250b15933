// Paths between Qt, the core and the user. The core takes a path as the bytes its file layer
// expects: the file system's own bytes on Linux, UTF-8 on Windows (which the core hands to the
// wide calls). The user reads paths in the system's own form: "C:\Pièces\bride.feat" on Windows.
#pragma once

#include <QDir>
#include <QString>
#include <string>

namespace brenvale::shell {

// A path as the core takes it (on Windows with backslashes, so that the core's own messages
// show it as the user knows it).
std::string Chemin_Local(const QString& chemin);

// A path the core gave back, for Qt.
QString Chemin_Qt(const std::string& chemin);

// A path as the log, the captions and the dialogs show it.
inline QString Chemin_Affiche(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

}  // namespace brenvale::shell
