// The FEATURE file reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/messagerie.h"
#include "base/progression.h"
#include "geometry/geometrie.h"
#include "import/bibliotheque.h"
#include "import/profil_ini.h"

namespace brenvale {

// What Relecture_Feature returns: the file was read, or the path is empty or names nothing that
// can be read as a file (missing, a folder, no permission, a device) and nothing changed.
enum Statut_Relecture : std::int16_t {
    Relecture_Reussie = 0,
    Relecture_Fichier_Absent = 98,
    // The file kept changing while it was read (size or modification time): nothing changed.
    Relecture_Fichier_Instable = 97,
    // The reading was asked to stop through its progress range: nothing changed.
    Relecture_Annulee = 96,
    // The file is no FEATURE file: nothing changed. Empty (no byte, or only a byte order mark)...
    Relecture_Fichier_Vide = 95,
    // ... or holding neither a [FICHIER] section nor any FEAT section.
    Relecture_Pas_Feature = 94,
};

// Why a file was refused as no FEATURE file, in the user's words, for Relecture_Fichier_Vide and
// Relecture_Pas_Feature; the empty text for any other status.
std::string Cause_Refus_Relecture(std::int16_t statut);

// How many times in all a file that changes while it is read is read before it is refused.
inline constexpr int Lectures_Maximales = 3;

// Called between the reading of the file's bytes and the check that the file did not change
// meanwhile, so that a test can change it there. None in the program.
class Crochet_Lecture {
public:
    virtual ~Crochet_Lecture() = default;
    // `lecture` counts the readings of `chemin`, from 1.
    virtual void Apres_Lecture(const std::string& chemin, int lecture) = 0;
};
// Puts `crochet` in place (nullptr: none); returns the previous one.
Crochet_Lecture* Remplace_Crochet_Lecture(Crochet_Lecture* crochet);

// What a reading met, beyond the sound features. Every one of these also has its line in the log;
// the counts let a caller (the converter's exit status) tell a reading with problems from a sound
// one.
struct Bilan_Relecture {
    int Points_Illisibles = 0;   // points read as (0, 0, 0) after their message box
    int Features_Ignorees = 0;   // features neither stored nor counted (values out of range, ...)
    int Types_Non_Traites = 0;   // sections skipped for their TYPE_FEATURE, missing ones included
    int Reperes_Redresses = 0;   // 3D_DIR made perpendicular to 3D_NOR: logged, not a problem
    int Valeurs_Partielles = 0;  // values whose text holds more than the number read ("12,5")
    // Faults of the file as a whole: empty, no [FICHIER], NbFeatures missing or out of range,
    // FEAT sections beyond NbFeatures, characters that Windows-1252 lacks.
    int Defauts_Fichier = 0;
    // The first point read as (0, 0, 0), in the file's order: the message box's text ("Erreur
    // relecture point 10;20 = <1> Tab"), its section and its key. Empty when every point read.
    std::string Boite_Point{};
    std::string Section_Point{};
    std::string Cle_Point{};

    // True when the library read may differ from what the file meant.
    bool Problemes() const
    {
        return Points_Illisibles > 0 || Features_Ignorees > 0 || Types_Non_Traites > 0 ||
               Valeurs_Partielles > 0 || Defauts_Fichier > 0;
    }
};

// Reads the FEATURE file at `chemin` into a new library and family table, and replaces
// `bibliotheque` and the counts of `table` with them only at the end. Returns a Statut_Relecture:
// a file that is empty, or holds neither a [FICHIER] section nor a FEAT section, is refused
// (Relecture_Fichier_Vide, Relecture_Pas_Feature) with nothing changed.
// Each point that cannot be read has its log line; one message box, once the reading is over,
// shows the first of them with its file and feature, and how many more the log holds.
std::int16_t Relecture_Feature(const std::string& chemin, Bibliotheque_Feature& bibliotheque,
                               Table_Familles& table, Messagerie& messages);
// The same, also counting in `bilan` (reset first) what the reading met. Each section read
// advances `plage`; once a cancel is asked for there, the reading stops at the next section and
// returns Relecture_Annulee, `bibliotheque` and `table` unchanged.
std::int16_t Relecture_Feature(const std::string& chemin, Bibliotheque_Feature& bibliotheque,
                               Table_Familles& table, Messagerie& messages, Bilan_Relecture& bilan,
                               const Plage_Progression& plage = {});

// Relecture_Feature once the file's bytes are indexed: fills a new library (with `chemin` as its
// Chemin) and new counts from `profil`, then puts them in place of `bibliotheque` and of the
// counts of `table`, whose family names stay.
void Relecture_Profil(const Profil_Ini& profil, const std::string& chemin,
                      Bibliotheque_Feature& bibliotheque, Table_Familles& table,
                      Messagerie& messages);
// The same, also counting in `bilan` (reset first) what the reading met, and advancing `plage`
// as Relecture_Feature does. False when a cancel stopped it: `bibliotheque` and `table` are then
// unchanged.
bool Relecture_Profil(const Profil_Ini& profil, const std::string& chemin,
                      Bibliotheque_Feature& bibliotheque, Table_Familles& table,
                      Messagerie& messages, Bilan_Relecture& bilan,
                      const Plage_Progression& plage = {});

// Values of this magnitude or more (millimetres) do not fit the records of an IGES file: a
// feature with such a dimension, twice its RAYON or origin coordinate is left out.
inline constexpr double Limite_Valeur = 1e12;

// Reads section `section` (a feature of a handled family) and appends its record to the array of
// its kind. Returns true when stored, after raising `compteur` and copying it into Nb_Lus; a
// feature whose values cannot be read, or are out of range, is left out with a log line naming
// it, and returns false.
bool Relecture_Un_Feature(const Profil_Ini& profil, const std::string& section,
                          std::int16_t& compteur, Bibliotheque_Feature& bibliotheque,
                          Messagerie& messages, Bilan_Relecture& bilan);

// The frame of a section: Origine from "3D_ORI", Axe_Z the opposite of "3D_NOR", Axe_Y "3D_DIR"
// and Axe_X the unit normal of Y x Z. Y and Z keep the lengths the file gives them, but for a
// direction whose squared length a double cannot hold (0;0;1e-200, 1e200;1e200;0): it is divided
// by its largest coordinate first, so that it stays the direction it is. A 3D_DIR that
// is neither perpendicular nor parallel to 3D_NOR loses its part along 3D_NOR first, so that the
// frame is orthogonal; the log says so. An unreadable point also gets a log line naming the
// section and the key, after its message box.
Repere3D Lit_Repere(const Profil_Ini& profil, std::string_view section, Messagerie& messages,
                    Bilan_Relecture& bilan);
// The same, for a section already found (`section` is its name, for the messages).
Repere3D Lit_Repere(const Profil_Ini::Section_Trouvee& trouvee, std::string_view section,
                    Messagerie& messages, Bilan_Relecture& bilan);

// The point "x;y;z" (parts after the third ignored). With fewer than three parts, or a number
// beyond the range of a double among the first three, shows a message box naming the text and
// returns (0, 0, 0). (Within a reading, the reader gathers these boxes into one.)
Point3D Lit_Point(std::string_view texte, Messagerie& messages);

}  // namespace brenvale
