// An IGES file read back by Open CASCADE: whether its reader complained, and what the surfaces
// and curves it builds measure, entity by entity. Open CASCADE stays behind this header, so that
// the tests compile without its headers and their warnings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace brenvale::test {

struct Boite_Englobante {
    bool Vide = true;
    double X_Min = 0, Y_Min = 0, Z_Min = 0;
    double X_Max = 0, Y_Max = 0, Z_Max = 0;
};

// What one entity becomes once transferred.
struct Mesure_Entite {
    bool Transferee = false;  // the reader produced a shape
    int Nb_Faces = 0;
    int Nb_Aretes = 0;
    double Aire = 0.0;      // sum of the faces' areas
    double Longueur = 0.0;  // sum of the edges' lengths
    Boite_Englobante Boite;
};

// The first text of a general note (212) and its start point.
struct Note_Lue {
    std::string Texte;
    double X = 0, Y = 0, Z = 0;
};

class Relecture_OCCT {
public:
    // Reads the file; throws std::runtime_error when the reader cannot load it at all.
    explicit Relecture_OCCT(const std::filesystem::path& fichier);
    ~Relecture_OCCT();
    Relecture_OCCT(const Relecture_OCCT&) = delete;
    Relecture_OCCT& operator=(const Relecture_OCCT&) = delete;

    // Fail-level messages of the loading checks (syntax and semantics of the model), one line
    // each: "DE n: message" or "global: message".
    std::vector<std::string> Echecs_Lecture() const;
    // Fail-level messages gathered by the transfers made so far.
    const std::vector<std::string>& Echecs_Transfert() const;

    int Nb_Entites() const;
    // DE numbers of the entities of that type, in file order.
    std::vector<std::int32_t> DE_Du_Type(int type) const;
    // The entity type at DE number `de`, 0 when there is none.
    int Type(std::int32_t de) const;

    // The note at DE number `de`; throws std::out_of_range when that entity is not a note.
    Note_Lue Note(std::int32_t de) const;

    // Transfers the entity at DE number `de` alone (blanked and subordinate entities included)
    // and measures the result.
    Mesure_Entite Mesure(std::int32_t de);
    // Transfers every root as the reader chooses them and measures their union.
    Mesure_Entite Mesure_Racines();

private:
    struct Etat;
    std::unique_ptr<Etat> etat_;
};

// Fail-level messages of the loading checks of a file, without transferring anything.
std::vector<std::string> Echecs_Lecture_IGES(const std::filesystem::path& fichier);

}  // namespace brenvale::test
