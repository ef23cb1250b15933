#include "cli/convertisseur.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <new>
#include <sstream>
#include <string_view>

#include "base/chemins.h"
#include "base/messagerie.h"
#include "brenvale_version.h"
#include "cli/controle_cli.h"
#include "cli/plateforme.h"
#include "conversion/conversion.h"
#include "import/bibliotheque.h"
#include "import/texte_affichable.h"

namespace brenvale {
namespace {

constexpr std::string_view Usage =
    "Usage : brenvale-convert [--dry-run] [--groupes] [--format step|iges] ENTREE.feat\n"
    "                         [SORTIE.igs|SORTIE.stp]\n"
    "        brenvale-convert --check ENTREE.feat\n"
    "\n"
    "Lit le fichier FEATURE ENTREE.feat et écrit le fichier IGES SORTIE.igs, ou le fichier STEP\n"
    "SORTIE.stp quand la sortie finit par .stp ou .step (par défaut, ENTREE avec l'extension\n"
    ".igs ; « - » ou /dev/stdout : la sortie standard, écrite comme un flux). Les lignes du\n"
    "journal vont sur la sortie standard (sur la sortie d'erreur quand le fichier écrit y va),\n"
    "les messages d'erreur sur la sortie d'erreur. Une feature que les lecteurs construiront\n"
    "mal a sa ligne du contrôle sur la sortie d'erreur et donne le code 4.\n"
    "\n"
    "  --dry-run   lit le fichier et affiche le compte rendu sans rien écrire\n"
    "  --format    step : fichier STEP (AP214), chaque feature un objet nommé « FEAT3 NOM »\n"
    "              et coloré dans les logiciels de CAO ; iges : fichier IGES (par défaut) ;\n"
    "              sans --format, l'extension de la sortie choisit\n"
    "  --groupes   ajoute au fichier IGES un groupe nommé par feature, pour que les logiciels\n"
    "              de CAO (FreeCAD, Open CASCADE) montrent un objet coloré par feature\n"
    "  --check     contrôle le fichier sans rien écrire : une ligne par problème (section,\n"
    "              NOM, problème) sur la sortie standard ; code 4 s'il y en a, 0 sinon ;\n"
    "              un repère redressé à la lecture est listé « corrigé » sans changer le code\n"
    "  --help      affiche cette aide\n"
    "  --version   affiche la version\n"
    "\n"
    "Codes de sortie : 0 réussite, 1 arguments invalides, 2 entrée absente, illisible ou\n"
    "modifiée pendant chacune de trois lectures, 3 échec de l'écriture (le fichier de sortie\n"
    "précédent reste intact, même sous une limite de taille de fichier), 4 fichier écrit mais\n"
    "relecture imparfaite (point illisible lu comme 0;0;0, valeur lue en partie comme « 12,5 »\n"
    "lu 12, feature ignorée, type de feature non traité, NbFeatures absent, illisible ou hors\n"
    "limites, sections FEAT au-delà de NbFeatures : chacun a sa ligne au journal, et un bilan\n"
    "d'une ligne termine la sortie d'erreur) ou géométrie que les lecteurs construiront mal\n"
    "(rayon écrit 0, profondeur nulle...) ; avec --dry-run, le code qu'aurait la conversion\n"
    "(4 au lieu de 3) ; avec --check, 4 dès qu'un problème est trouvé, 3 si le rapport ne peut\n"
    "pas être écrit. Un fichier vide ou sans section [FICHIER] ni FEAT n'est pas un fichier\n"
    "FEATURE : code 2. Un journal qui ne peut pas être écrit (sortie fermée ou pleine) ne change\n"
    "ni le fichier ni le code ; la sortie d'erreur le dit une fois.\n"
    "Environnement : LC_ALL, LC_NUMERIC ou LANG donnent le séparateur décimal des notes ;\n"
    "SOURCE_DATE_EPOCH fixe la date écrite dans le fichier (sorties reproductibles) : un nombre\n"
    "de secondes de 0 à 253402300799 (fin de l'an 9999), sinon code 1.\n";

// Log lines to standard output; message boxes become lines on standard error, so that a file full
// of faulty points never waits for anybody. A failure's line is left to the report: the converter
// prints its cause once, on standard error.
class Messagerie_Console final : public Messagerie {
public:
    Messagerie_Console(std::ostream& sortie, std::ostream& erreurs)
        : sortie_(sortie), erreurs_(erreurs)
    {
    }
    void Ajoute_Log(std::string_view texte) override { sortie_ << Texte_Affichable(texte) << '\n'; }
    void Message_Log(std::string_view texte) override
    {
        sortie_ << Texte_Affichable(texte) << '\n';
    }
    void Boite_Message(std::string_view texte) override
    {
        erreurs_ << Texte_Affichable(texte) << '\n';
    }
    void Ajoute_Erreur(std::string_view) override {}

private:
    std::ostream& sortie_;
    std::ostream& erreurs_;
};

std::string Premiere_Variable(std::initializer_list<const char*> noms)
{
    for (const char* nom : noms) {
        const char* valeur = std::getenv(nom);
        if (valeur != nullptr && *valeur != '\0') {
            return valeur;
        }
    }
    return {};
}

// Languages whose regional settings write a decimal comma; used when the named locale is not
// installed on this machine, so that "fr_FR.UTF-8" still means a comma.
bool Langue_A_Virgule(std::string_view locale)
{
    static constexpr std::array<std::string_view, 24> langues{
        "fr", "de", "es", "it", "pt", "nl", "ru", "pl", "cs", "sk", "sv", "da",
        "fi", "nb", "nn", "no", "tr", "el", "hu", "ro", "bg", "uk", "hr", "sl"};
    const std::string_view langue = locale.substr(0, locale.find_first_of("_.@"));
    for (const auto l : langues) {
        if (langue == l) {
            return true;
        }
    }
    return false;
}

std::optional<std::locale> Locale_Installee(const std::string& nom)
{
    // The neutral locales keep the ISO date rather than their two-digit-year "%x".
    if (nom.empty() || nom == "C" || nom == "POSIX" || nom.rfind("C.", 0) == 0) {
        return std::nullopt;
    }
    try {
        return std::locale(nom);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// The format an output path's extension names (.stp, .step, .igs, .iges, in any case), if any.
std::optional<Format_Sortie> Format_De_Extension(std::string_view chemin)
{
    const auto point = chemin.rfind('.');
    if (point == std::string_view::npos) {
        return std::nullopt;
    }
    std::string extension(chemin.substr(point));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (extension == ".stp" || extension == ".step") {
        return Format_Sortie::STEP;
    }
    if (extension == ".igs" || extension == ".iges") {
        return Format_Sortie::IGES;
    }
    return std::nullopt;
}

// One character as UTF-8, the form every text of the converter takes.
std::string Texte_UTF8(wchar_t caractere)
{
    const auto c = static_cast<std::uint32_t>(caractere);
    std::string texte;
    if (c < 0x80) {
        texte.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        texte.push_back(static_cast<char>(0xC0 | (c >> 6)));
        texte.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        texte.push_back(static_cast<char>(0xE0 | (c >> 12)));
        texte.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        texte.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        texte.push_back(static_cast<char>(0xF0 | (c >> 18)));
        texte.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        texte.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        texte.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return texte;
}

// The status of a run whose reading succeeded. A reading that met problems ends standard error
// with one line counting them, whatever happened next, and turns a success into status 4.
int Statut_Final(int statut, const Bilan_Relecture& bilan, std::ostream& erreurs)
{
    if (!bilan.Problemes()) {
        return statut;
    }
    erreurs << "brenvale-convert : relecture imparfaite : " << bilan.Points_Illisibles
            << " point(s) illisible(s), " << bilan.Features_Ignorees << " feature(s) ignorée(s), "
            << bilan.Types_Non_Traites << " type(s) de feature non traité(s)";
    // Counted only when met, so that the line of a file without them stays as it was.
    if (bilan.Valeurs_Partielles > 0) {
        erreurs << ", " << bilan.Valeurs_Partielles << " valeur(s) lue(s) en partie";
    }
    if (bilan.Defauts_Fichier > 0) {
        erreurs << ", " << bilan.Defauts_Fichier << " défaut(s) du fichier";
    }
    erreurs << '\n';
    return statut == Conversion_Reussie ? Conversion_Relecture_Imparfaite : statut;
}

}  // namespace

Environnement_Conversion Environnement_Du_Processus()
{
    Environnement_Conversion environnement;
    environnement.Locale = Premiere_Variable({"LC_ALL", "LC_NUMERIC", "LANG"});
    environnement.Reglages_Du_Systeme = environnement.Locale.empty();
    const std::string epoque = Premiere_Variable({"SOURCE_DATE_EPOCH"});
    if (!epoque.empty()) {
        long long secondes = 0;
        const auto r = std::from_chars(epoque.data(), epoque.data() + epoque.size(), secondes);
        if (r.ec == std::errc{} && r.ptr == epoque.data() + epoque.size() && secondes >= 0 &&
            secondes <= Date_Source_Maximale) {
            environnement.Date_Source = static_cast<std::time_t>(secondes);
        } else {
            environnement.Date_Source_Refusee = epoque;
        }
    }
    return environnement;
}

Reglages_Regionaux Reglages_Depuis(const Environnement_Conversion& environnement)
{
    const std::tm moment = environnement.Date_Source ? Heure_UTC(*environnement.Date_Source)
                                                     : Heure_Locale(std::time(nullptr));
    if (environnement.Locale.empty() && environnement.Reglages_Du_Systeme) {
        if (auto utilisateur = Reglages_Utilisateur(moment)) {
            utilisateur->Instant = environnement.Date_Source;
            return *utilisateur;
        }
    }

    Reglages_Regionaux reglages;
    reglages.Instant = environnement.Date_Source;
    const auto locale = Locale_Installee(environnement.Locale);
    if (locale) {
        // The wide character, whole: a separator of two bytes in UTF-8 (U+066B in Pashto) would
        // lose its second one through the narrow facet.
        reglages.Separateur_Decimal =
            Texte_UTF8(std::use_facet<std::numpunct<wchar_t>>(*locale).decimal_point());
    } else {
        // One character assigned, not a literal: GCC 12 at -O3 warns wrongly (-Wrestrict) on
        // assigning a literal here, which breaks Release builds with -Werror.
        reglages.Separateur_Decimal.assign(1, Langue_A_Virgule(environnement.Locale) ? ',' : '.');
    }

    std::ostringstream texte;
    if (locale) {
        texte.imbue(*locale);
        texte << std::put_time(&moment, "%x %X");
    } else if (reglages.Separateur_Decimal == ",") {
        texte << std::put_time(&moment, "%d/%m/%Y %H:%M:%S");
    } else {
        texte << std::put_time(&moment, "%Y-%m-%d %H:%M:%S");
    }
    reglages.Date_Heure = texte.str();
    return reglages;
}

namespace {

// The converter once its arguments are read; `etape` tells, should memory run out, where it did.
enum class Etape : std::uint8_t { Lecture, Ecriture, Controle };

int Convertit(const std::vector<std::string>& chemins, bool simulation,
              std::optional<Format_Sortie> format_demande, const Options_Ecriture& options,
              const Environnement_Conversion& environnement, std::ostream& sortie,
              std::ostream& erreurs, Etape& etape)
{
    const std::string& entree = chemins[0];
    // Said outright, or named by the output's extension; IGES otherwise.
    const Format_Sortie format = format_demande.value_or(
        chemins.size() == 2 ? Format_De_Extension(chemins[1]).value_or(Format_Sortie::IGES)
                            : Format_Sortie::IGES);
    // The file written on standard output leaves the log to standard error.
    const bool sur_sortie_standard =
        !simulation && chemins.size() == 2 && Sortie_Standard(chemins[1]);
    std::ostream& journal = sur_sortie_standard ? erreurs : sortie;
    Messagerie_Console messages(journal, erreurs);
    Bibliotheque_Feature bibliotheque;
    Table_Familles table;
    Defaut_Familles(table);

    messages.Ajoute_Log("Relecture : " + entree);
    const Compte_Rendu_Conversion lecture = Lit_Bibliotheque(entree, bibliotheque, table, messages);
    if (!lecture.Reussie()) {
        erreurs << "ATTENTION ERREUR\n"
                << "brenvale-convert : " << Texte_Affichable(lecture.Cause) << '\n';
        return Conversion_Entree_Illisible;
    }
    journal << "Fin de Relecture : " << bibliotheque.Nb_Lus << " Feature(s) trouvé(s)\n";
    for (int rangee = 1; rangee <= 4; ++rangee) {
        const Famille& famille = table.Familles[rangee];
        if (!famille.Nom.empty()) {
            journal << Texte_Affichable(famille.Nom) << " -> " << famille.Nombre << " Feature(s)\n";
        }
    }
    journal << "Enregistrements : " << bibliotheque.Nb_Circulaires << " Circulaire(s), "
            << bibliotheque.Nb_Oblongs << " Oblong(s), " << bibliotheque.Nb_Rectangles
            << " Rectangle(s)\n";
    if (simulation) {
        // The status the conversion would have, but for a failed output: the check names the
        // feature it would fail on.
        etape = Etape::Controle;
        const bool a_verifier = Signale_Geometrie(bibliotheque, erreurs) > 0;
        return Statut_Final(a_verifier ? Conversion_Relecture_Imparfaite : Conversion_Reussie,
                            lecture.Bilan, erreurs);
    }

    // The input was read, so its name converts to the system's form.
    const std::string destination = chemins.size() == 2
                                        ? chemins[1]
                                        : Texte_Chemin(Chemin_Systeme(entree).replace_extension(
                                              std::string(Ecrivain_De(format).Extension)));
    messages.Ajoute_Log("Ecriture : " + destination);
    etape = Etape::Ecriture;
    const Compte_Rendu_Conversion ecriture = Ecrit_Bibliotheque(
        destination, bibliotheque, messages, Reglages_Depuis(environnement), format, options);
    if (!ecriture.Reussie()) {
        // Paths and feature names are bytes as the system and the FEATURE file give them.
        erreurs << "brenvale-convert : échec de l'écriture de " << Texte_Affichable(destination)
                << " : " << Texte_Affichable(ecriture.Cause) << '\n';
        return Statut_Final(Conversion_Sortie_Echouee, lecture.Bilan, erreurs);
    }
    // Written; what readers will build wrong is said, and the status says it too.
    etape = Etape::Controle;
    const bool a_verifier = Signale_Geometrie(bibliotheque, erreurs) > 0;
    return Statut_Final(a_verifier ? Conversion_Relecture_Imparfaite : Conversion_Reussie,
                        lecture.Bilan, erreurs);
}

}  // namespace

int Convertir(const std::vector<std::string>& arguments,
              const Environnement_Conversion& environnement, std::ostream& sortie,
              std::ostream& erreurs)
{
    bool simulation = false;
    Options_Ecriture options;
    bool controle = false;
    bool fin_options = false;
    std::optional<Format_Sortie> format_demande;
    bool attend_format = false;
    std::vector<std::string> chemins;
    for (const auto& argument : arguments) {
        if (attend_format) {
            attend_format = false;
            if (argument == "step") {
                format_demande = Format_Sortie::STEP;
            } else if (argument == "iges") {
                format_demande = Format_Sortie::IGES;
            } else {
                erreurs << "brenvale-convert : format inconnu « " << Texte_Affichable(argument)
                        << " » (step ou iges)\n\n"
                        << Usage;
                return Conversion_Usage;
            }
        } else if (!fin_options && argument == "--format") {
            attend_format = true;
        } else if (!fin_options && argument == "--") {
            fin_options = true;
        } else if (!fin_options && (argument == "--help" || argument == "-h")) {
            sortie << Usage;
            return Conversion_Reussie;
        } else if (!fin_options && (argument == "--version" || argument == "-v")) {
            // The same form as the window's --version: the program's name and its version.
            sortie << "brenvale-convert " BRENVALE_VERSION "\n";
            return Conversion_Reussie;
        } else if (!fin_options && argument == "--dry-run") {
            simulation = true;
        } else if (!fin_options && argument == "--groupes") {
            options.Groupes = true;
        } else if (!fin_options && argument == "--check") {
            controle = true;
        } else if (!fin_options && argument.size() > 1 && argument[0] == '-') {
            erreurs << "brenvale-convert : option inconnue « " << Texte_Affichable(argument)
                    << " »\n\n"
                    << Usage;
            return Conversion_Usage;
        } else {
            chemins.push_back(argument);
        }
    }
    // --dry-run tries the very command it is added to, output included, as the usage shows.
    if (attend_format || chemins.empty() || chemins.size() > 2 ||
        (controle && chemins.size() > 1) || (simulation && controle)) {
        erreurs << Usage;
        return Conversion_Usage;
    }
    if (controle) {
        return Controle_Fichier(chemins[0], sortie, erreurs);
    }
    // A date the Start section cannot hold is refused, as reproducible builds ask, rather than
    // written as another date or replaced by the clock's.
    if (environnement.Date_Source_Refusee) {
        erreurs << "brenvale-convert : SOURCE_DATE_EPOCH « "
                << Texte_Affichable(*environnement.Date_Source_Refusee)
                << " » n'est pas une date que le fichier IGES peut porter : un nombre entier de "
                   "secondes de 0 à "
                << Date_Source_Maximale << " (31/12/9999 23:59:59 UTC) est attendu\n";
        return Conversion_Usage;
    }

    Etape etape = Etape::Lecture;
    try {
        return Convertit(chemins, simulation, format_demande, options, environnement, sortie,
                         erreurs, etape);
    } catch (const std::bad_alloc&) {
        // The reading and the writing report their own; this is memory run out between them, or
        // in the check that follows: never a crash.
        switch (etape) {
            case Etape::Lecture:
                erreurs << "ATTENTION ERREUR\nbrenvale-convert : " << Texte_Affichable(chemins[0])
                        << " : mémoire insuffisante pour lire le fichier\n";
                return Conversion_Entree_Illisible;
            case Etape::Ecriture:
                erreurs << "brenvale-convert : échec de l'écriture : mémoire insuffisante\n";
                return Conversion_Sortie_Echouee;
            case Etape::Controle:
                break;
        }
        erreurs << "brenvale-convert : mémoire insuffisante pour contrôler la géométrie\n";
        return Conversion_Relecture_Imparfaite;
    }
}

}  // namespace brenvale
