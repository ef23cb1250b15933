#include "import/texte_affichable.h"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

TEST(TexteAffichable, MixesUtf8AndWindows1252)
{
    struct Cas {
        std::string entree;
        std::string attendu;
    };
    const Cas cas[] = {
        {"Relecture : plaque.feat", "Relecture : plaque.feat"},
        // The system's own UTF-8 text stays as it is.
        {"Type de feature non trait\xC3\xA9", "Type de feature non trait\xC3\xA9"},
        // A value read from a file: "é" and "€" in Windows-1252.
        {"Type de feature non trait\xC3\xA9TYP\xE9",
         "Type de feature non trait\xC3\xA9TYP\xC3\xA9"},
        {"\x80", "\xE2\x82\xAC"},
        // En dash then em dash, neighbours in the code page.
        {"\x96\x97", "\xE2\x80\x93\xE2\x80\x94"},
        // Bytes the code page leaves undefined, a truncated sequence, overlong forms.
        {"\x81", "\xEF\xBF\xBD"},
        {"a\xC3", "a\xC3\x83"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"\xE0\x80\xAF", "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
        // Control bytes (an escape sequence in a NOM, a carriage return, DEL) never reach a
        // terminal; a line break, a message's own, stays.
        {std::string("nul\0x", 5), "nul?x"},
        {"\x1b[2J\t\r\n\x7f~", "?[2J??\n?~"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.attendu, Texte_Affichable(c.entree)) << c.entree;
    }
}

}  // namespace
}  // namespace brenvale
