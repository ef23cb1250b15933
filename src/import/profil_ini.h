// The profile (INI) layout of FEATURE files: the whole file indexed once, then every value found
// by hashing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/table_plate.h"

namespace brenvale {

// An index of the sections and keys of a profile text, built in one pass over its bytes.
//
// Rules, those of the Windows profile routines that FEATURE files were written for:
// - a line ends at LF, CR LF or a lone CR; every other byte (NUL and 8-bit bytes included) is an
//   ordinary byte, kept as it is;
// - a section header is a line whose first non-blank byte is "["; its name runs to the first "]"
//   and the rest of the line is ignored. A "[" never closed on its line is no header: it and the
//   key lines after it, up to the next valid header, belong to no section;
// - a key line holds "="; the key is what stands before the first "=", the value what follows;
// - other lines, and key lines above the first header, are skipped;
// - section and key names match without regard to ASCII letter case; blanks (spaces and tabs)
//   around names and values are ignored; one pair of double quotes enclosing a whole value is
//   removed; a value keeps at most its first 254 bytes;
// - the first occurrence wins: a key repeated in a section keeps its first value, and a section
//   exists only where it first occurs. The keys under a later header of the same name belong to
//   no section, so two files pasted together never lend each other keys.
class Profil_Ini {
public:
    // Longest value returned; longer ones are cut.
    static constexpr std::size_t Longueur_Maximale = 254;

    Profil_Ini() = default;
    // Takes the file's bytes and indexes them.
    explicit Profil_Ini(std::string octets);

    // The value of `cle` in `section`, or the empty text when either is missing. The view points
    // into this object and lives as long as it.
    std::string_view Valeur(std::string_view section, std::string_view cle) const;

    // A section found once and then asked for several keys: the same answers as Valeur, without
    // looking the section up for each key. Lives no longer than the index it came from.
    class Section_Trouvee {
    public:
        std::string_view Valeur(std::string_view cle) const;
        // True when the section is in the file.
        bool Existe() const { return profil_ != nullptr; }

    private:
        friend class Profil_Ini;
        const Profil_Ini* profil_ = nullptr;  // none when the section is missing
        std::uint32_t numero_ = 0;
    };
    Section_Trouvee Trouve_Section(std::string_view section) const;

    // How many distinct sections the text holds.
    std::size_t Nombre_Sections() const { return sections_.size(); }
    // The name of every distinct section, in lower case, in the order of the file.
    std::vector<std::string_view> Noms_Sections() const;
    // True when the text holds no byte at all.
    bool Vide() const { return octets_.empty(); }

private:
    struct Etendue {
        std::size_t debut = 0;
        std::size_t longueur = 0;
    };

    void Indexe();
    void Ajoute(std::uint32_t section, const std::string& cle, Etendue valeur);

    std::string octets_;
    // Lower-cased names to numbers, and (section number, key number) to the value's place.
    Table_Plate<std::string, std::uint32_t, Hachage_Texte> sections_;
    Table_Plate<std::string, std::uint32_t, Hachage_Texte> cles_;
    Table_Plate<std::uint64_t, Etendue, Hachage_Paire> valeurs_;
};

// The value of `cle` in `section` of the indexed file, or the empty text; bytes as in the file.
std::string Lit_Valeur_Ini(const Profil_Ini& profil, std::string_view section,
                           std::string_view cle);

}  // namespace brenvale
