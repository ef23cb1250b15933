// The FEATURE file reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/geometrie.h"
#include "import/bibliotheque.h"
#include "base/messagerie.h"
#include "import/profil_ini.h"

namespace brenvale {

// What Relecture_Feature returns: the file was read, or the path is empty or names nothing that
// can be read as a file (missing, a folder, no permission, a device) and nothing changed.
enum Statut_Relecture : std::int16_t {
    Relecture_Reussie = 0,
    Relecture_Fichier_Absent = 98,
};

// Reads the FEATURE file at `chemin` into a new library and family table, and replaces
// `bibliotheque` and the counts of `table` with them only at the end. Returns a Statut_Relecture.
std::int16_t Relecture_Feature(const std::string& chemin, Bibliotheque_Feature& bibliotheque,
                               Table_Familles& table, Messagerie& messages);

// Relecture_Feature once the file's bytes are indexed: fills a new library (with `chemin` as its
// Chemin) and new counts from `profil`, then puts them in place of `bibliotheque` and of the
// counts of `table`, whose family names stay.
void Relecture_Profil(const Profil_Ini& profil, const std::string& chemin,
                      Bibliotheque_Feature& bibliotheque, Table_Familles& table,
                      Messagerie& messages);

// Reads section `section` (a feature of a handled family) and appends its record to the array of
// its kind. Returns true when stored, after raising `compteur` and copying it into Nb_Lus; a
// feature whose values cannot be read is left out with a log line naming it, and returns false.
bool Relecture_Un_Feature(const Profil_Ini& profil, const std::string& section,
                          std::int16_t& compteur, Bibliotheque_Feature& bibliotheque,
                          Messagerie& messages);

// The frame of a section: Origine from "3D_ORI", Axe_Z the opposite of "3D_NOR", Axe_Y "3D_DIR"
// and Axe_X the unit normal of Y x Z. Y and Z keep the lengths the file gives them.
Repere3D Lit_Repere(const Profil_Ini& profil, std::string_view section, Messagerie& messages);

// The point "x;y;z" (parts after the third ignored). With fewer than three parts, or a number
// beyond the range of a double among the first three, shows a message box naming the text and
// returns (0, 0, 0).
Point3D Lit_Point(std::string_view texte, Messagerie& messages);

}  // namespace brenvale
