#include "import/relecture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "base/chemins.h"
#include "import/codage_fichier.h"
#include "import/constats_lecture.h"
#include "import/nombre_texte.h"
#include "import/ouvrier_relecture.h"

namespace brenvale {

namespace {

Crochet_Lecture* crochet_lecture = nullptr;

enum class Issue_Lecture : std::uint8_t { Lue, Absente, Instable };

// What tells one version of a file from another.
struct Signature_Fichier {
    std::uintmax_t taille = 0;
    std::filesystem::file_time_type date{};
    bool operator==(const Signature_Fichier&) const = default;
};

std::optional<Signature_Fichier> Signature(const std::filesystem::path& chemin)
{
    std::error_code erreur;
    Signature_Fichier signature;
    signature.taille = std::filesystem::file_size(chemin, erreur);
    if (erreur) {
        return std::nullopt;
    }
    signature.date = std::filesystem::last_write_time(chemin, erreur);
    if (erreur) {
        return std::nullopt;
    }
    return signature;
}

// Reads the whole file once into `octets`; Absente when the path names no regular file that can
// be opened and read.
Issue_Lecture Lit_Une_Fois(const std::filesystem::path& chemin, std::string& octets)
{
    std::error_code erreur;
    const auto etat = std::filesystem::status(chemin, erreur);
    if (erreur || !std::filesystem::is_regular_file(etat)) {
        return Issue_Lecture::Absente;
    }
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree) {
        return Issue_Lecture::Absente;
    }
    octets.clear();
    const auto taille = std::filesystem::file_size(chemin, erreur);
    if (!erreur) {
        octets.reserve(static_cast<std::size_t>(taille));
    }
    std::array<char, 1 << 16> bloc{};
    while (entree) {
        entree.read(bloc.data(), static_cast<std::streamsize>(bloc.size()));
        octets.append(bloc.data(), static_cast<std::size_t>(entree.gcount()));
    }
    if (entree.bad()) {
        return Issue_Lecture::Absente;
    }
    return Issue_Lecture::Lue;
}

// The whole file as one version: read again when its size or modification time changed while it
// was read (an editor saving it in place), and refused (Instable) after Lectures_Maximales
// readings that each saw it change.
Issue_Lecture Lit_Octets(const std::string& texte_chemin, std::string& octets)
{
    std::filesystem::path chemin;
    try {
        chemin = Chemin_Systeme(texte_chemin);
    } catch (const std::filesystem::filesystem_error&) {
        return Issue_Lecture::Absente;  // a name no file can have
    }
    for (int lecture = 1; lecture <= Lectures_Maximales; ++lecture) {
        const auto avant = Signature(chemin);
        const Issue_Lecture issue = Lit_Une_Fois(chemin, octets);
        if (issue != Issue_Lecture::Lue) {
            return issue;
        }
        if (crochet_lecture != nullptr) {
            crochet_lecture->Apres_Lecture(texte_chemin, lecture);
        }
        const auto apres = Signature(chemin);
        if (avant && apres && *avant == *apres && octets.size() == avant->taille) {
            return Issue_Lecture::Lue;
        }
    }
    octets.clear();
    return Issue_Lecture::Instable;
}

bool Est_Fini(const Point3D& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

// Finite and of a magnitude that a record can hold.
bool Dans_Limites(double valeur) { return std::abs(valeur) < Limite_Valeur; }

void Signale_Ignore(Messagerie& messages, const std::string& section, Bilan_Relecture& bilan)
{
    messages.Signale(Gravite::Probleme, "ignorée : valeur numérique hors limites",
                     "Feature " + section + " ignorée : valeur numérique hors limites");
    ++bilan.Features_Ignorees;
}

// Appends `record` after the existing ones, keeping element 0 blank and the count equal to the
// last index. The caller has made sure the count has room.
template <typename Record>
void Ajoute_Record(std::vector<Record>& tableau, std::int16_t& nombre, Record&& record)
{
    if (tableau.empty()) {
        tableau.emplace_back();
    }
    tableau.push_back(std::move(record));
    nombre = static_cast<std::int16_t>(nombre + 1);
}

// Row of `Familles` counting the family, or 0 for a family the reader does not handle. Letter
// case counts.
int Rang_Famille(std::string_view type)
{
    if (type == "TYPE1") {
        return 1;
    }
    if (type == "TYPE2") {
        return 2;
    }
    if (type == "TYPE3") {
        return 3;
    }
    return 0;
}

// The log line of a value whose text holds more than the number read: "Feature FEAT1 : HAUTEUR
// « 12,5 » lu comme 12". The bytes written stay those of the number read.
void Signale_Partiel(Messagerie& messages, std::string_view origine, std::string_view cle,
                     std::string_view texte, std::string_view lu, Bilan_Relecture& bilan)
{
    std::string ligne(origine);
    ligne += " : ";
    ligne.append(cle);
    ligne += " « ";
    ligne.append(texte);
    ligne += " » lu comme ";
    ligne.append(lu);
    std::string genre(cle);
    genre += " lu en partie";
    messages.Signale(Gravite::Probleme, genre, ligne);
    ++bilan.Valeurs_Partielles;
}

// Lit_Point, telling whether the text was read, and whether each number took its whole part. A
// point that cannot be read gives the text of its message box in `boite`.
Point3D Lit_Point(std::string_view texte, std::string& boite, bool& lu, bool& entier)
{
    lu = true;
    entier = true;
    std::array<std::string_view, 3> parts{};
    long long nombre_parts = 0;
    if (!texte.empty()) {
        std::size_t debut = 0;
        while (true) {
            const std::size_t separateur = texte.find(';', debut);
            const std::size_t fin =
                separateur == std::string_view::npos ? texte.size() : separateur;
            if (nombre_parts < 3) {
                parts[static_cast<std::size_t>(nombre_parts)] = texte.substr(debut, fin - debut);
            }
            ++nombre_parts;
            if (separateur == std::string_view::npos) {
                break;
            }
            debut = separateur + 1;
        }
    }
    if (nombre_parts >= 3) {
        try {
            bool entiers[3] = {true, true, true};
            const Point3D point{Lit_Nombre(parts[0], entiers[0]), Lit_Nombre(parts[1], entiers[1]),
                                Lit_Nombre(parts[2], entiers[2])};
            entier = entiers[0] && entiers[1] && entiers[2];
            return point;
        } catch (const Erreur_Nombre_Hors_Limites&) {
            // reported below, like a point with too few parts
        }
    }
    boite = "Erreur relecture point ";
    boite.append(texte);
    boite += " = <" + std::to_string(nombre_parts - 1) + "> Tab";
    lu = false;
    return {};
}

// The point of key `cle` in `section`. An unreadable one has its log line naming both; the first
// of a reading is kept for the reading's one message box.
Point3D Lit_Point_De(const Profil_Ini::Section_Trouvee& trouvee, std::string_view section,
                     std::string_view cle, Messagerie& messages, Bilan_Relecture& bilan)
{
    bool lu = true;
    bool entier = true;
    const std::string_view texte = trouvee.Valeur(cle);
    std::string boite;
    const Point3D point = Lit_Point(texte, boite, lu, entier);
    if (lu && !entier) {
        Signale_Partiel(
            messages, "Feature " + std::string(section), cle, texte,
            Texte_Nombre(point.X) + ";" + Texte_Nombre(point.Y) + ";" + Texte_Nombre(point.Z),
            bilan);
    }
    if (!lu) {
        if (bilan.Points_Illisibles++ == 0) {
            bilan.Boite_Point = std::move(boite);
            bilan.Section_Point = section;
            bilan.Cle_Point = cle;
        }
        std::string genre(cle);
        genre += " illisible, lu comme 0;0;0";
        std::string ligne = "Feature ";
        ligne.append(section);
        ligne += " : ";
        ligne += genre;
        messages.Signale(Gravite::Probleme, genre, ligne);
    }
    return point;
}

// Below this |cos| between 3D_DIR and 3D_NOR the directions are taken as perpendicular (typed
// exactly so, the frame keeps its bytes); above 1 - Cos_Parallele as parallel (no frame at all,
// which the output reports).
constexpr double Cos_Perpendiculaire = 1e-9;
constexpr double Cos_Parallele = 1e-6;

}  // namespace

Point3D Lit_Point(std::string_view texte, Messagerie& messages)
{
    bool lu = true;
    bool entier = true;
    std::string boite;
    const Point3D point = Lit_Point(texte, boite, lu, entier);
    if (!lu) {
        messages.Boite_Message(boite);
    }
    return point;
}

Crochet_Lecture* Remplace_Crochet_Lecture(Crochet_Lecture* crochet)
{
    Crochet_Lecture* avant = crochet_lecture;
    crochet_lecture = crochet;
    return avant;
}

Repere3D Lit_Repere(const Profil_Ini& profil, std::string_view section, Messagerie& messages,
                    Bilan_Relecture& bilan)
{
    return Lit_Repere(profil.Trouve_Section(section), section, messages, bilan);
}

Repere3D Lit_Repere(const Profil_Ini::Section_Trouvee& trouvee, std::string_view section,
                    Messagerie& messages, Bilan_Relecture& bilan)
{
    Repere3D repere;
    repere.Origine = Lit_Point_De(trouvee, section, "3D_ORI", messages, bilan);
    const Point3D normale = Lit_Point_De(trouvee, section, "3D_NOR", messages, bilan);
    repere.Axe_Z = Ajoute_Multiple({}, normale, -1.0);
    Point3D direction = Lit_Point_De(trouvee, section, "3D_DIR", messages, bilan);
    // Hand-typed tilted frames (two-decimal vectors) are perpendicular only roughly; left as
    // they are, the outline's arcs leave its plane and readers build walls far too large.
    const Point3D n = Normalise(normale);
    const double c = std::abs(Produit_Scalaire(Normalise(direction), n));
    if (c > Cos_Perpendiculaire && c <= 1.0 - Cos_Parallele) {
        direction = Ajoute_Multiple(direction, n, -Produit_Scalaire(direction, n));
        ++bilan.Reperes_Redresses;
        constexpr std::string_view Redresse = "3D_DIR rendu perpendiculaire à 3D_NOR";
        std::string ligne = "Feature ";
        ligne.append(section);
        ligne += " : ";
        ligne += Redresse;
        messages.Signale(Gravite::Correction, Redresse, ligne);
    }
    repere.Axe_Y = direction;
    repere.Axe_X = Normale_Plan({}, repere.Axe_Y, repere.Axe_Z);
    return repere;
}

namespace {

// One feature's record, before it takes its place in the library.
using Record_Lu =
    std::variant<std::monostate, Feature_Circulaire, Feature_Rectangle, Feature_Oblong>;

// Reads section `section` into `record`. A feature whose values cannot be read, or are out of
// range, is left out with a log line naming it, and gives false.
bool Lit_Feature(const Profil_Ini& profil, const std::string& section, Record_Lu& record,
                 Messagerie& messages, Bilan_Relecture& bilan)
{
    const Profil_Ini::Section_Trouvee trouvee = profil.Trouve_Section(section);
    // What the reading finds stays with the feature, for the check before CAM.
    Messagerie_Constats constats(messages, section);
    const std::string origine = "Feature " + section;
    const auto nombre = [&](std::string_view cle) {
        const std::string_view texte = trouvee.Valeur(cle);
        bool entier = true;
        const double valeur = Lit_Nombre(texte, entier);
        if (!entier) {
            Signale_Partiel(constats, origine, cle, texte, Texte_Nombre(valeur), bilan);
        }
        return valeur;
    };
    double diametre = 0.0;
    double diametre_2 = 0.0;
    double longueur = 0.0;
    double hauteur = 0.0;
    double rayon = 0.0;
    double largeur = 0.0;
    double angle_lamage = 0.0;
    double rayon_lamage = 0.0;
    double diametre_lamage = 0.0;
    double prof_lamage = 0.0;
    try {
        diametre = nombre("DIAMETRE");
        diametre_2 = nombre("DIAM_2");
        longueur = nombre("LONGUEUR");
        hauteur = nombre("HAUTEUR");
        rayon = nombre("RAYON");
        largeur = nombre("LARGEUR");
        angle_lamage = nombre("ANGLE_LAMAGE");
        rayon_lamage = nombre("RAYON_LAMAGE");
        diametre_lamage = nombre("DIAMETRE_LAMAGE");
        prof_lamage = nombre("PROF_LAMAGE");
    } catch (const Erreur_Nombre_Hors_Limites&) {
        Signale_Ignore(messages, section, bilan);
        return false;
    }
    // The angle is only compared, never written: any value is harmless.
    const double dimensions[] = {diametre,        diametre_2,  longueur, hauteur,
                                 rayon,           2.0 * rayon, largeur,  rayon_lamage,
                                 diametre_lamage, prof_lamage};
    for (const double dimension : dimensions) {
        if (!Dans_Limites(dimension)) {
            Signale_Ignore(messages, section, bilan);
            return false;
        }
    }

    if (largeur == 0.0 && diametre == 0.0) {
        largeur = 2.0 * rayon;
    }

    Repere3D repere = Lit_Repere(trouvee, section, constats, bilan);
    repere.Axe_X = Normalise(repere.Axe_X);
    repere.Axe_Y = Normalise(repere.Axe_Y);
    repere.Axe_Z = Normalise(repere.Axe_Z);
    // Finite points can still give a cross product or a length beyond the range of a double.
    if (!Dans_Limites(repere.Origine.X) || !Dans_Limites(repere.Origine.Y) ||
        !Dans_Limites(repere.Origine.Z) || !Est_Fini(repere.Axe_X) || !Est_Fini(repere.Axe_Y) ||
        !Est_Fini(repere.Axe_Z)) {
        Signale_Ignore(messages, section, bilan);
        return false;
    }

    const auto remplit = [&](Feature_Commune& commune) {
        commune.Nom = trouvee.Valeur("NOM");
        commune.Libelle = section + " (";
        commune.Libelle.append(trouvee.Valeur("TYPE_FEATURE"));
        commune.Libelle += ")";
        commune.Origine = repere.Origine;
        commune.Axe_X = repere.Axe_X;
        commune.Axe_Y = repere.Axe_Y;
        commune.Axe_Z = repere.Axe_Z;
        commune.Constats_Lecture = constats.Prend();
    };

    // Built in place in `record`: a record is moved once more, into the library, and no more.
    if (diametre > 0.0) {
        auto& f = record.emplace<Feature_Circulaire>();
        remplit(f);
        f.Hauteur = hauteur;
        f.Rayon = diametre / 2.0;
        f.Rayon_2 = diametre_2 / 2.0;
        f.Angle_Lamage = angle_lamage;
        f.Rayon_Lamage = rayon_lamage;
        f.Diametre_Lamage = diametre_lamage;
        f.Prof_Lamage = prof_lamage;
    } else if (2.0 * rayon < largeur) {
        auto& f = record.emplace<Feature_Rectangle>();
        remplit(f);
        f.Longueur = longueur;
        f.Largeur = largeur;
        f.Hauteur = hauteur;
        f.Rayon = rayon;
    } else {
        auto& f = record.emplace<Feature_Oblong>();
        remplit(f);
        f.Longueur = longueur;
        f.Largeur = largeur;
        f.Hauteur = hauteur;
    }
    return true;
}

// Appends the record read to the array of its kind.
void Range(Record_Lu&& record, Bibliotheque_Feature& bibliotheque)
{
    if (auto* f = std::get_if<Feature_Circulaire>(&record)) {
        Ajoute_Record(bibliotheque.Circulaires, bibliotheque.Nb_Circulaires, std::move(*f));
    } else if (auto* r = std::get_if<Feature_Rectangle>(&record)) {
        Ajoute_Record(bibliotheque.Rectangles, bibliotheque.Nb_Rectangles, std::move(*r));
    } else if (auto* o = std::get_if<Feature_Oblong>(&record)) {
        Ajoute_Record(bibliotheque.Oblongs, bibliotheque.Nb_Oblongs, std::move(*o));
    }
}

// The second half of a large file, read on a worker thread: its records in an array of its own,
// and for each section what is needed to put it in its place once the first half is read.
struct Moitie_Lue {
    static constexpr std::size_t Aucun = static_cast<std::size_t>(-1);
    struct Section {
        int rang = 0;                // row of Familles; 0 for a family the reader does not handle
        std::size_t record = Aucun;  // its record's place in `records`; none when left out
        std::string type;            // TYPE_FEATURE, for the log line of a family not handled
        Messagerie_Retenue messages;
        Bilan_Relecture bilan;
    };
    std::vector<Section> sections;
    std::vector<Record_Lu> records;
};

// Below this many sections the reading stays on one thread: a thread costs more than it saves.
constexpr int Sections_Par_Fil = 1024;

// Reads sections FEAT(debut + 1) to FEATfin into `moitie`.
// Stops early, its sections left unread, once the work was asked to stop.
void Lit_Moitie(const Profil_Ini& profil, int debut, int fin, Moitie_Lue& moitie,
                Etape_Progression& etape)
{
    const auto nombre = static_cast<std::size_t>(fin - debut);
    moitie.sections.resize(nombre);
    // Reserved, never grown: only the pages that records fill are ever touched.
    moitie.records.reserve(nombre);
    for (std::size_t i = 0; i < nombre; ++i) {
        if (!etape.Avance()) {
            return;
        }
        Moitie_Lue::Section& lue = moitie.sections[i];
        const std::string section = "FEAT" + std::to_string(debut + 1 + static_cast<int>(i));
        const std::string_view type = profil.Valeur(section, "TYPE_FEATURE");
        lue.rang = Rang_Famille(type);
        if (lue.rang == 0) {
            lue.type = type;
            continue;
        }
        Record_Lu& record = moitie.records.emplace_back();
        if (Lit_Feature(profil, section, record, lue.messages, lue.bilan)) {
            lue.record = moitie.records.size() - 1;
        } else {
            moitie.records.pop_back();
        }
    }
}

// A worker thread joined however the scope is left.
class Fil_Joint {
public:
    Fil_Joint() = default;
    Fil_Joint(const Fil_Joint&) = delete;
    Fil_Joint& operator=(const Fil_Joint&) = delete;
    ~Fil_Joint() { Joint(); }

    std::thread fil;
    void Joint()
    {
        if (fil.joinable()) {
            fil.join();
        }
    }
};

// The bilan of one section added to the whole reading's.
void Ajoute_Bilan(Bilan_Relecture& total, const Bilan_Relecture& section)
{
    total.Points_Illisibles += section.Points_Illisibles;
    total.Features_Ignorees += section.Features_Ignorees;
    total.Types_Non_Traites += section.Types_Non_Traites;
    total.Reperes_Redresses += section.Reperes_Redresses;
    total.Valeurs_Partielles += section.Valeurs_Partielles;
    total.Defauts_Fichier += section.Defauts_Fichier;
    if (total.Boite_Point.empty() && !section.Boite_Point.empty()) {
        total.Boite_Point = section.Boite_Point;
        total.Section_Point = section.Section_Point;
        total.Cle_Point = section.Cle_Point;
    }
}

// A fault of the file as a whole, with its log line.
void Signale_Defaut(Messagerie& messages, const std::string& texte, Bilan_Relecture& bilan)
{
    messages.Signale(Gravite::Probleme, texte, "Fichier : " + texte);
    ++bilan.Defauts_Fichier;
}

// N, the number of FEAT sections to read: NbFeatures of [FICHIER] rounded to 16 bits. Every way
// it can fail to say how many sections the file holds has its log line; N is then 0.
std::int16_t Lit_Nombre_Sections(const Profil_Ini& profil, Messagerie& messages,
                                 Bilan_Relecture& bilan)
{
    if (profil.Vide()) {
        Signale_Defaut(messages, "fichier vide, aucune feature lue", bilan);
        return 0;
    }
    const Profil_Ini::Section_Trouvee fichier = profil.Trouve_Section("FICHIER");
    if (!fichier.Existe()) {
        Signale_Defaut(messages, "pas de section [FICHIER], NbFeatures lu comme 0", bilan);
        return 0;
    }
    const std::string_view texte = fichier.Valeur("NbFeatures");
    bool entier = true;
    double valeur = 0.0;
    try {
        valeur = Lit_Nombre(texte, entier);
    } catch (const Erreur_Nombre_Hors_Limites&) {
        Signale_Defaut(messages,
                       "NbFeatures « " + std::string(texte) + " » hors limites, lu comme 0", bilan);
        return 0;
    }
    if (texte.find_first_not_of(" \t\n") == std::string_view::npos) {
        Signale_Defaut(messages, "NbFeatures absent, lu comme 0", bilan);
        return 0;
    }
    if (!entier) {
        Signale_Partiel(messages, "Fichier", "NbFeatures", texte, Texte_Nombre(valeur), bilan);
    }
    const std::int16_t n = Arrondi_Entier16(valeur);
    if (n < 0 || (n == 0 && valeur < -0.5)) {
        Signale_Defaut(
            messages, "NbFeatures « " + std::string(texte) + " » inférieur à 0, lu comme 0", bilan);
        return 0;
    }
    if (n == 0 && valeur > 0.5) {
        Signale_Defaut(messages,
                       "NbFeatures « " + std::string(texte) + " » supérieur à 32767, lu comme 0",
                       bilan);
    }
    return n;
}

// The log line of the FEAT sections that NbFeatures leaves out (named FEAT and a number above
// it, without leading zeros): they are never read.
void Signale_Sections_Au_Dela(const Profil_Ini& profil, int nombre_sections, Messagerie& messages,
                              Bilan_Relecture& bilan)
{
    long au_dela = 0;
    for (const std::string_view nom : profil.Noms_Sections()) {
        if (nom.size() < 5 || !nom.starts_with("feat") || nom[4] == '0') {
            continue;
        }
        long numero = 0;
        bool chiffres = true;
        for (const char c : nom.substr(4)) {
            if (c < '0' || c > '9') {
                chiffres = false;
                break;
            }
            numero = std::min(numero * 10 + (c - '0'), 1'000'000L);
        }
        if (chiffres && numero > nombre_sections) {
            ++au_dela;
        }
    }
    if (au_dela > 0) {
        Signale_Defaut(messages,
                       std::to_string(au_dela) + " section(s) FEAT au-delà de NbFeatures=" +
                           std::to_string(nombre_sections) + " non lue(s)",
                       bilan);
    }
}

// The reading's one message box for its unreadable points: the first, with its file and feature,
// and how many more the log holds. Thousands of boxes in a row would hold the user for as many
// clicks, and none of them could say which file or feature it meant.
void Montre_Points_Illisibles(const std::string& chemin, const Bilan_Relecture& bilan,
                              Messagerie& messages)
{
    if (bilan.Points_Illisibles == 0) {
        return;
    }
    std::string texte = bilan.Boite_Point;
    texte += "\nFichier " + chemin + ", feature " + bilan.Section_Point + " (" + bilan.Cle_Point +
             ") : lu comme 0;0;0";
    if (bilan.Points_Illisibles > 1) {
        texte += "\n" + std::to_string(bilan.Points_Illisibles - 1) +
                 " autre(s) point(s) illisible(s) : voir le journal";
    }
    messages.Boite_Message(texte);
}

// The log line of a feature left out because the library holds as many as it can.
bool Bibliotheque_Pleine(std::int16_t compteur, const std::string& section, Messagerie& messages,
                         Bilan_Relecture& bilan)
{
    // Every array holds at most the running count, so this one check keeps them all in 16 bits.
    if (compteur != std::numeric_limits<std::int16_t>::max()) {
        return false;
    }
    messages.Signale(Gravite::Probleme, "ignorée : bibliothèque pleine",
                     "Feature " + section + " ignorée : bibliothèque pleine");
    ++bilan.Features_Ignorees;
    return true;
}

// True when `profil` holds a [FICHIER] section or a section named FEAT and a number: what every
// FEATURE file holds, however faulty. A file with neither was never one.
bool Est_Fichier_Feature(const Profil_Ini& profil)
{
    if (profil.Trouve_Section("FICHIER").Existe()) {
        return true;
    }
    for (const std::string_view nom : profil.Noms_Sections()) {
        if (nom.size() > 4 && nom.starts_with("feat") &&
            nom.find_first_not_of("0123456789", 4) == std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Cause_Refus_Relecture(std::int16_t statut)
{
    switch (statut) {
        case Relecture_Fichier_Vide:
            return "fichier vide : ce n'est pas un fichier FEATURE";
        case Relecture_Pas_Feature:
            return "ni section [FICHIER] ni section FEAT : ce n'est pas un fichier FEATURE";
        default:
            return {};
    }
}

bool Relecture_Un_Feature(const Profil_Ini& profil, const std::string& section,
                          std::int16_t& compteur, Bibliotheque_Feature& bibliotheque,
                          Messagerie& messages, Bilan_Relecture& bilan)
{
    if (Bibliotheque_Pleine(compteur, section, messages, bilan)) {
        return false;
    }
    Record_Lu record;
    if (!Lit_Feature(profil, section, record, messages, bilan)) {
        return false;
    }
    Range(std::move(record), bibliotheque);
    compteur = static_cast<std::int16_t>(compteur + 1);
    bibliotheque.Nb_Lus = compteur;
    return true;
}

void Relecture_Profil(const Profil_Ini& profil, const std::string& chemin,
                      Bibliotheque_Feature& bibliotheque, Table_Familles& table,
                      Messagerie& messages)
{
    Bilan_Relecture bilan;
    Relecture_Profil(profil, chemin, bibliotheque, table, messages, bilan);
}

bool Relecture_Profil(const Profil_Ini& profil, const std::string& chemin,
                      Bibliotheque_Feature& bibliotheque, Table_Familles& table,
                      Messagerie& messages, Bilan_Relecture& bilan, const Plage_Progression& plage)
{
    bilan = {};
    // Everything is built aside: Message_Log lets window events run, and a command run then
    // must see either the previous library or the new one, never half of it.
    Bibliotheque_Feature nouvelle;
    nouvelle.Chemin = chemin;
    nouvelle.Fichier = Lit_Valeur_Ini(profil, "FICHIER", "Fichier");
    nouvelle.Commentaire = Lit_Valeur_Ini(profil, "FICHIER", "Commentaire");
    nouvelle.Circulaires.resize(1);
    nouvelle.Oblongs.resize(1);
    nouvelle.Rectangles.resize(1);

    Table_Familles familles = table;
    Init_Familles(familles);

    const std::int16_t nombre_sections = Lit_Nombre_Sections(profil, messages, bilan);
    Signale_Sections_Au_Dela(profil, nombre_sections, messages, bilan);

    // Reserved for every section at once, so that the arrays never move while they fill; only
    // the pages that records fill are touched.
    const auto sections = static_cast<std::size_t>(std::max<int>(nombre_sections, 0));
    Etape_Progression etape(plage, "Lecture", static_cast<std::int64_t>(sections));
    nouvelle.Circulaires.reserve(sections + 1);
    nouvelle.Rectangles.reserve(sections + 1);
    nouvelle.Oblongs.reserve(sections + 1);

    // A large file's second half is read on a worker thread while this one reads the first;
    // its messages, counts and records then follow those of the first half, as if the whole
    // file had been read in order.
    int milieu = nombre_sections;
    Moitie_Lue seconde;
    std::exception_ptr echec_ouvrier;
    Fil_Joint ouvrier;
    if (nombre_sections >= Sections_Par_Fil) {
        const int debut = nombre_sections / 2;
        try {
            Ouvrier_Relecture& en_place = Ouvrier_En_Place();
            ouvrier.fil = en_place.Demarre([&, debut]() noexcept {
                try {
                    en_place.Lit(
                        [&] { Lit_Moitie(profil, debut, nombre_sections, seconde, etape); });
                } catch (...) {
                    echec_ouvrier = std::current_exception();
                }
            });
            milieu = debut;
        } catch (const std::system_error&) {
            // no thread to be had: the whole file on this one
        }
    }

    std::int16_t compteur = 0;
    for (int n = 1; n <= milieu; ++n) {
        if (!etape.Avance()) {
            break;
        }
        const std::string section = "FEAT" + std::to_string(n);
        const std::string_view type = profil.Valeur(section, "TYPE_FEATURE");
        const int rang = Rang_Famille(type);
        if (rang == 0) {
            std::string message = "Type de feature non traité";
            message.append(type);
            messages.Message_Log(message);
            ++bilan.Types_Non_Traites;
            continue;
        }
        if (Relecture_Un_Feature(profil, section, compteur, nouvelle, messages, bilan)) {
            ++familles.Familles[static_cast<std::size_t>(rang)].Nombre;
            ++familles.Total;
        }
    }

    ouvrier.Joint();
    if (echec_ouvrier) {
        std::rethrow_exception(echec_ouvrier);  // running out of memory, reported as such
    }
    if (etape.Annulee()) {
        return false;  // some sections were left unread: nothing changes
    }
    for (std::size_t i = 0; i < seconde.sections.size(); ++i) {
        const Moitie_Lue::Section& lue = seconde.sections[i];
        if (lue.rang == 0) {
            messages.Message_Log("Type de feature non traité" + lue.type);
            ++bilan.Types_Non_Traites;
            continue;
        }
        const std::string section = "FEAT" + std::to_string(milieu + 1 + static_cast<int>(i));
        if (Bibliotheque_Pleine(compteur, section, messages, bilan)) {
            continue;  // not read, as far as anyone can tell: its own messages are dropped
        }
        lue.messages.Transmet(messages);
        Ajoute_Bilan(bilan, lue.bilan);
        if (lue.record == Moitie_Lue::Aucun) {
            continue;
        }
        Range(std::move(seconde.records[lue.record]), nouvelle);
        compteur = static_cast<std::int16_t>(compteur + 1);
        nouvelle.Nb_Lus = compteur;
        ++familles.Familles[static_cast<std::size_t>(lue.rang)].Nombre;
        ++familles.Total;
    }

    Montre_Points_Illisibles(chemin, bilan, messages);
    bibliotheque = std::move(nouvelle);
    table.Total = familles.Total;
    for (int i = 1; i <= Table_Familles::Nb_Rangees; ++i) {
        table.Familles[static_cast<std::size_t>(i)].Nombre =
            familles.Familles[static_cast<std::size_t>(i)].Nombre;
    }
    return true;
}

std::int16_t Relecture_Feature(const std::string& chemin, Bibliotheque_Feature& bibliotheque,
                               Table_Familles& table, Messagerie& messages)
{
    Bilan_Relecture bilan;
    return Relecture_Feature(chemin, bibliotheque, table, messages, bilan);
}

std::int16_t Relecture_Feature(const std::string& chemin, Bibliotheque_Feature& bibliotheque,
                               Table_Familles& table, Messagerie& messages, Bilan_Relecture& bilan,
                               const Plage_Progression& plage)
{
    bilan = {};
    if (chemin.empty()) {
        return Relecture_Fichier_Absent;
    }
    std::string octets;
    switch (Lit_Octets(chemin, octets)) {
        case Issue_Lecture::Lue:
            break;
        case Issue_Lecture::Absente:
            return Relecture_Fichier_Absent;
        case Issue_Lecture::Instable:
            return Relecture_Fichier_Instable;
    }
    Codage_Fichier codage;
    octets = Octets_Windows1252(std::move(octets), codage);
    const Profil_Ini profil(std::move(octets));
    // Read as an empty plate, such a file would replace the plate loaded and give a save of
    // nothing: it is refused as an unreadable one.
    if (profil.Vide()) {
        return Relecture_Fichier_Vide;
    }
    if (!Est_Fichier_Feature(profil)) {
        return Relecture_Pas_Feature;
    }
    if (codage.Nom != nullptr) {
        messages.Ajoute_Log(std::string("Fichier : texte ") + codage.Nom +
                            " (marque d'ordre des octets), lu en Windows-1252");
    }
    if (!Relecture_Profil(profil, chemin, bibliotheque, table, messages, bilan, plage)) {
        return Relecture_Annulee;
    }
    if (codage.Remplaces > 0) {
        Signale_Defaut(messages,
                       std::to_string(codage.Remplaces) +
                           " caractère(s) hors de Windows-1252 lu(s) comme « ? »",
                       bilan);
    }
    return Relecture_Reussie;
}

}  // namespace brenvale
