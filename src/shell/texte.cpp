#include "texte.h"

#include "import/texte_affichable.h"

namespace brenvale::shell {

QString Texte_Affichable(std::string_view octets)
{
    // The core mixes its own UTF-8 messages with Windows-1252 bytes from FEATURE files in one
    // line; it makes the whole line valid UTF-8 the same way for the window and the converter.
    const std::string utf8 = brenvale::Texte_Affichable(octets);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace brenvale::shell
