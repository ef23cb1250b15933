#include "chemins.h"

namespace brenvale::shell {

// UTF-8, never the ANSI code page of QFile::encodeName: every name Windows accepts gets through.
std::string Chemin_Local(const QString& chemin)
{
    return QDir::toNativeSeparators(chemin).toUtf8().toStdString();
}

QString Chemin_Qt(const std::string& chemin)
{
    return QString::fromUtf8(chemin.data(), static_cast<qsizetype>(chemin.size()));
}

}  // namespace brenvale::shell
