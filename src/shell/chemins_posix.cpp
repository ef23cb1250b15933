/*
 * On POSIX systems, converts paths with Qt's encodeName and decodeName, which map between QString
 * and the file system's local 8-bit encoding.
 */
#include <QFile>

#include "chemins.h"

namespace brenvale::shell {

std::string Chemin_Local(const QString& chemin) { return QFile::encodeName(chemin).toStdString(); }

QString Chemin_Qt(const std::string& chemin) { return QFile::decodeName(chemin.c_str()); }

}  // namespace brenvale::shell
