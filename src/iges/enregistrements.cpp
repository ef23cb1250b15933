/*
 * Builds the fixed 80-column records of the IGES output: Start and Parameter Data records cut from
 * a data string, the two Directory Entry records of each entity, the Global text and the Terminate
 * record. Two helpers carry all numeric columns: Ajoute_Cadre_Droite_8 writes an integer
 * right-aligned in eight columns, and Ajoute_Fin_Enregistrement writes the section letter, a
 * seven-digit sequence number and CR LF. Ajoute_Ligne_Section asks Lecteur_Parametres for cut
 * points, so a comma inside a Hollerith text never ends a P record. Ecrit_Repertoire first passes
 * the caller's attributes through Attributs_Ecrits, which forces the fixed values of each type.
 * Both functions restore the buffer if they throw, and each Ligne_* wrapper builds into a fresh
 * string and strips the final CR LF.
 */
#include "iges/enregistrements.h"

#include <array>
#include <charconv>

#include "iges/numerotation_de.h"

namespace brenvale {

namespace {

constexpr std::size_t Colonnes_Donnees_P = 64;  // columns 1-64 of a P record
constexpr std::size_t Colonnes_Donnees_S = 72;  // columns 1-72 of an S record
// The Ligne_* wrappers remove exactly this many characters, so every appended record must end with
// this text.
constexpr std::string_view Fin_Ligne = "\r\n";

// Appends the decimal text of v right-aligned in eight columns.
void Ajoute_Cadre_Droite_8(std::string& sortie, std::int32_t valeur)
{
    // Any value from 0 to 99,999,999 has at most eight digits, so it can never overflow the field.
    // The do-while writes one digit even for zero, giving "       0", and 42 gives "      42".
    if (valeur >= 0 && valeur <= 99'999'999) {
        // The common case, digits from the right into eight blanks, appended at once.
        std::array<char, 8> champ{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        auto reste = static_cast<std::uint32_t>(valeur);
        std::size_t i = champ.size();
        do {
            champ[--i] = static_cast<char>('0' + reste % 10);
            reste /= 10;
        } while (reste != 0);
        sortie.append(champ.data(), champ.size());
        return;
    }
    // Sixteen bytes hold any int32_t text, the longest being "-2147483648" at eleven characters.
    // Only negative values and values of nine or more digits reach this path.
    std::array<char, 16> tampon{};
    const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), valeur);
    const auto longueur = static_cast<std::size_t>(r.ptr - tampon.data());
    // The sign counts as a column, so -1234567 (eight characters) fits and -12345678 (nine)
    // throws.
    if (longueur > 8) {
        throw Erreur_Sortie_IGES("la valeur " + std::string(tampon.data(), longueur) +
                                 " ne tient pas dans un champ de huit colonnes du fichier IGES");
    }
    sortie.append(8 - longueur, ' ');
    sortie.append(tampon.data(), longueur);
}

// Columns 73-80 and the line end: the section letter and the sequence number in seven digits.
void Ajoute_Fin_Enregistrement(std::string& sortie, char section, std::int32_t sequence)
{
    // Seven digits hold at most 9,999,999, which is Limite_Enregistrements. Negative numbers are
    // refused because the digit loop cannot write them.
    if (sequence < 0 || sequence > Limite_Enregistrements) {
        throw Erreur_Sortie_IGES("numéro de séquence " + std::to_string(sequence) +
                                 " hors des sept chiffres du format IGES");
    }
    std::array<char, 7> chiffres{'0', '0', '0', '0', '0', '0', '0'};
    // Digits are written from the right, and the loop stops once the value reaches zero, so the
    // leading '0's remain: 42 becomes "0000042", and 0 becomes "0000000".
    for (auto i = chiffres.size(); i-- > 0 && sequence > 0; sequence /= 10) {
        chiffres[i] = static_cast<char>('0' + sequence % 10);
    }
    sortie.push_back(section);
    sortie.append(chiffres.data(), chiffres.size());
    sortie.append(Fin_Ligne);
}

[[noreturn]] void Trop_D_Enregistrements(char section, std::int32_t limite)
{
    throw Erreur_Sortie_IGES(std::string("trop d'enregistrements dans la section ") + section +
                             " du fichier IGES : la limite est de " + std::to_string(limite));
}

// One P record: data padded to column 64, back-pointer in columns 65-72, then columns 73-80.
void Ajoute_Enregistrement_P(std::string& sortie, std::string_view segment, std::int32_t de,
                             std::int32_t sequence)
{
    sortie.append(segment);
    // The segment must hold at most 64 bytes, or this unsigned subtraction wraps.
    // Ajoute_Ligne_Section never passes a longer one.
    sortie.append(Colonnes_Donnees_P - segment.size(), ' ');
    Ajoute_Cadre_Droite_8(sortie, de);
    Ajoute_Fin_Enregistrement(sortie, 'P', sequence);
}

bool Chiffre(char c) { return c >= '0' && c <= '9'; }

// Walks a parameter string and tells where its separating commas are: a comma inside a Hollerith
// text ("nH" followed by n bytes, at the start of a parameter) separates nothing.
class Lecteur_Parametres {
public:
    // Keeps only a view, so the text must outlive the reader. The position only moves forward, and
    // each call resumes where the previous one stopped.
    explicit Lecteur_Parametres(std::string_view texte) : texte_(texte) {}

    // Reads on up to (not including) `fin`; returns the position of the last separating comma read
    // so far, or npos when there was none.
    std::size_t Avance_Jusqu_A(std::size_t fin)
    {
        while (position_ < fin && position_ < texte_.size()) {
            const char c = texte_[position_];
            // A run of digits at the start of a parameter is either a plain number or the count of
            // a Hollerith text. The next byte decides which.
            if (debut_parametre_ && Chiffre(c)) {
                std::size_t j = position_;
                std::size_t n = 0;
                while (j < texte_.size() && Chiffre(texte_[j])) {
                    // The count is capped at the text length so that a long run of digits cannot
                    // overflow. A count that large skips to the end anyway.
                    n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(texte_[j] - '0'),
                                              texte_.size());
                    ++j;
                }
                debut_parametre_ = false;
                // Skips the 'H' and the n bytes after it unread, so none of their commas is
                // recorded. For "406,1,4HT1 A;" the count sits at index 6 and the 'H' at 7, so
                // reading resumes at 7+1+4 = 12, the ';'. A Hollerith text can carry the position
                // past `fin`.
                if (j < texte_.size() && texte_[j] == 'H') {
                    position_ = std::min(j + 1 + n, texte_.size());
                } else {
                    // A plain number such as the type "100" or the "0" of "0.0000". Clearing
                    // debut_parametre_ keeps its remaining bytes out of this branch.
                    position_ = j;
                }
                // The position has already moved forward, so the increment below must not run.
                continue;
            }
            if (c == ',') {
                derniere_virgule_ = position_;
            }
            debut_parametre_ = (c == ',' || c == ';');
            ++position_;
        }
        // This may still be a comma from an earlier call when the window held none. The caller
        // tells the two apart by comparing it with the start of its window.
        return derniere_virgule_;
    }

private:
    std::string_view texte_;
    // The next byte to read. It persists between calls, so each call reads a window only once.
    std::size_t position_ = 0;
    // Starts true because the first byte of a parameter string begins a parameter, namely the type
    // number.
    bool debut_parametre_ = true;
    std::size_t derniere_virgule_ = std::string_view::npos;
};

}  // namespace

Repertoire_Ecrit Attributs_Ecrits(Type_Entite type, const Attributs_DE& demandes)
{
    // Niveau defaults to 1. Only the colour entity changes it.
    Repertoire_Ecrit r;
    // Eight blanks remain the label for a type value that no case names, for example an integer
    // cast from outside the enum.
    r.Etiquette = "        ";
    r.Attributs = demandes;
    auto& a = r.Attributs;
    const auto fixe_couleur_2 = [&a] { a.Couleur = 2; };
    // Plan keeps the caller's form. Groupe and Propriete_Nom set their own form below, and every
    // other type gets form 0.
    if (type != Type_Entite::Plan) {
        a.Forme = 0;
    }
    switch (type) {
        case Type_Entite::Arc:
            r.Etiquette = "CIRCLE  ";
            break;
        case Type_Entite::Composite:
            r.Etiquette = "COMPOSIT";
            a.Subordonne = 0;
            break;
        case Type_Entite::Plan:
            r.Etiquette = "PLANE   ";
            a.Subordonne = 0;
            break;
        case Type_Entite::Ligne:
            r.Etiquette = "LINE    ";
            break;
        case Type_Entite::Point:
            r.Etiquette = "POINT   ";
            break;
        case Type_Entite::Revolution:
            r.Etiquette = "REVSURF ";
            a.Matrice = 0;
            break;
        case Type_Entite::Cylindre_Tabule:
            r.Etiquette = "TABULATE";
            a.Matrice = 0;
            a.Subordonne = 0;
            fixe_couleur_2();
            break;
        case Type_Entite::Matrice:
            r.Etiquette = "AXIS    ";
            a.Matrice = 0;
            a.Subordonne = 0;
            fixe_couleur_2();
            break;
        case Type_Entite::Courbe_Sur_Surface:
            r.Etiquette = "CONS    ";
            a.Matrice = 0;
            break;
        case Type_Entite::Surface_Limitee:
            r.Etiquette = "FACE    ";
            a.Matrice = 0;
            break;
        case Type_Entite::Note:
            r.Etiquette = "SPACETXT";
            a.Matrice = 0;
            a.Subordonne = 0;
            fixe_couleur_2();
            break;
        case Type_Entite::Couleur:
            r.Etiquette = "COLOR   ";
            // The only type whose level is forced. Every other type keeps the default of 1.
            r.Niveau = 0;
            a.Matrice = 0;
            a.Masque = 0;
            a.Subordonne = 0;
            fixe_couleur_2();
            break;
        case Type_Entite::Groupe:
            // The caller's colour stays: readers name a coloured group (see iges/groupes.h).
            r.Etiquette = "GROUP   ";
            a.Matrice = 0;
            a.Masque = 0;
            a.Subordonne = 0;
            a.Forme = 7;
            break;
        case Type_Entite::Propriete_Nom:
            r.Etiquette = "NAME    ";
            a.Matrice = 0;
            a.Masque = 0;
            a.Subordonne = 0;
            a.Couleur = 0;
            // Zeroes the colour, unlike Groupe, and sets the name form.
            a.Forme = 15;
            break;
    }
    return r;
}

std::string Cadre_Gauche_64(std::string_view texte)
{
    // A text of 64 characters or more is returned whole, not truncated.
    std::string r(texte);
    if (r.size() < Colonnes_Donnees_P) {
        r.append(Colonnes_Donnees_P - r.size(), ' ');
    }
    return r;
}

std::string Cadre_Droite_8(std::int32_t valeur)
{
    std::string r;
    Ajoute_Cadre_Droite_8(r, valeur);
    return r;
}

std::string Texte_Avant_Dernier(std::string_view texte, char separateur)
{
    // Uses the last occurrence: "a/b/c" with '/' gives "a/b". A separator at index 0 gives an
    // empty string.
    const auto p = texte.rfind(separateur);
    if (p == std::string_view::npos) {
        return {};
    }
    return std::string(texte.substr(0, p));
}

std::size_t Longueur_Sans_Coupure(std::string_view texte, std::size_t taille)
{
    if (texte.size() <= taille) {
        return texte.size();
    }
    // Reads bytes as unsigned so the masks and comparisons below see values from 0x80 to 0xFF.
    const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(texte[i]); };
    // The first byte of the character that holds byte `taille`, within the three before it.
    std::size_t debut = taille;
    // Steps back over continuation bytes (10xxxxxx), at most three, to find the lead byte of the
    // character holding byte `taille`, the first byte that would be cut off.
    while (debut > 0 && taille - debut < 3 && (octet(debut) & 0xC0) == 0x80) {
        --debut;
    }
    const unsigned char tete = octet(debut);
    // The lead byte's high bits give the length of the sequence. An ASCII byte or a stray
    // continuation byte counts as 1.
    const std::size_t longueur = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
    // Keeps the full size when no multi-byte character crosses the cut, or when the sequence would
    // run past the end of the text. Example: a 73-byte text whose "é" (C3 A9) fills bytes 71 and
    // 72, cut at 72, gives debut 71 and length 2. 73 lies beyond 72 but not beyond 73, so the loop
    // below runs.
    if (longueur == 1 || debut + longueur <= taille || debut + longueur > texte.size()) {
        return taille;
    }
    for (std::size_t i = debut + 1; i < debut + longueur; ++i) {
        if ((octet(i) & 0xC0) != 0x80) {
            return taille;  // no UTF-8 sequence: single bytes
        }
    }
    // For the example, 71 bytes are kept, and the caller fills the record with one more blank.
    return debut;
}

void Ajoute_Ligne_Section(std::string& sortie, std::string_view donnees, Section section,
                          std::int32_t de, std::int32_t& compteur, std::int32_t limite)
{
    // Records already appended by this call are cut back to this size if a later record is
    // refused.
    const auto taille_avant = sortie.size();
    // Counting uses a local copy, and `compteur` is written only on success, so a throw leaves it
    // unchanged.
    std::int32_t sequence = compteur;
    const auto annule_si_limite = [&] {
        if (sequence > limite) {
            sortie.resize(taille_avant);
            Trop_D_Enregistrements(static_cast<char>(section), limite);
        }
    };

    // S data yields exactly one record. Bytes beyond column 72 are dropped, not carried to a
    // second record.
    if (section == Section::S) {
        annule_si_limite();
        const auto texte = donnees.substr(0, Longueur_Sans_Coupure(donnees, Colonnes_Donnees_S));
        sortie.append(texte);
        sortie.append(Colonnes_Donnees_S - texte.size(), ' ');
        Ajoute_Fin_Enregistrement(sortie, 'S', sequence);
        compteur = sequence + 1;
        return;
    }

    // Section P. Data of 64 characters or more is cut, 64 itself included.
    std::size_t debut = 0;
    // A string of exactly 64 bytes that holds a separating comma is still split after that comma.
    // Without such a comma it fills one record.
    if (donnees.size() >= Colonnes_Donnees_P) {
        Lecteur_Parametres lecteur(donnees);
        do {
            const std::size_t fin_fenetre = debut + Colonnes_Donnees_P;
            // The reader resumes after the previous window. If a Hollerith text carried it past
            // fin_fenetre, it returns the previous comma.
            const std::size_t virgule = lecteur.Avance_Jusqu_A(fin_fenetre);
            // A window without separating comma (a long text) is filled to column 64 and the
            // text goes on at column 1 of the next record.
            const std::size_t fin_segment =
                (virgule != std::string_view::npos && virgule >= debut) ? virgule + 1 : fin_fenetre;
            annule_si_limite();
            Ajoute_Enregistrement_P(sortie, donnees.substr(debut, fin_segment - debut), de,
                                    sequence);
            ++sequence;
            debut = fin_segment;
        } while (donnees.size() - debut > Colonnes_Donnees_P);
        // Reached only when the data is exactly 64 bytes and the first record took all of it. This
        // avoids an empty trailing record.
        if (debut == donnees.size()) {
            compteur = sequence;
            return;
        }
    }
    annule_si_limite();
    Ajoute_Enregistrement_P(sortie, donnees.substr(debut), de, sequence);
    compteur = sequence + 1;
}

std::string Ligne_Section(std::string_view donnees, Section section, std::int32_t de,
                          std::int32_t& compteur, std::int32_t limite)
{
    std::string r;
    Ajoute_Ligne_Section(r, donnees, section, de, compteur, limite);
    // Only the final CR LF is removed. The line ends between several P records remain.
    r.resize(r.size() - Fin_Ligne.size());
    return r;
}

namespace {

void Ajoute_Chiffre_Etat(std::string& sortie, std::int32_t valeur, const char* nom)
{
    // A status digit is one column wide, so only 0 and 1 are accepted. The message names the
    // refused field.
    if (valeur != 0 && valeur != 1) {
        throw Erreur_Sortie_IGES(std::string(nom) + " " + std::to_string(valeur) +
                                 " invalide (0 ou 1 attendu)");
    }
    sortie.push_back(static_cast<char>('0' + valeur));
}

}  // namespace

namespace {

//   Directory Entry, first record (IGES fields 1-10):
//   12345678 9-----16 17----24 25----32 33----40 41----48 49----56 57----64 65----72 73 74--80
//   type     P ptr    struct.  font     level    view     matrix   label    status   D  seq.
void Ajoute_Repertoire_1(std::string& r, std::int32_t type, std::int32_t pointeur_p,
                         std::int32_t matrice, std::int32_t masque, std::int32_t subordonne,
                         std::int32_t sequence, std::int32_t niveau)
{
    Ajoute_Cadre_Droite_8(r, type);
    Ajoute_Cadre_Droite_8(r, pointeur_p);
    // Structure and line font pattern, both written as 0.
    r.append("       0       0");
    Ajoute_Cadre_Droite_8(r, niveau);
    // View, written as 0.
    r.append("       0");
    Ajoute_Cadre_Droite_8(r, matrice);
    // Label display, written as 0.
    r.append("       0");
    // Status: blank status, subordinate switch, entity use 00, hierarchy 01.
    r.push_back('0');
    Ajoute_Chiffre_Etat(r, masque, "état de masquage");
    r.push_back('0');
    Ajoute_Chiffre_Etat(r, subordonne, "indicateur de subordination");
    r.append("0001");
    Ajoute_Fin_Enregistrement(r, 'D', sequence);
}

//   Directory Entry, second record (IGES fields 11-20):
//   12345678 9-----16 17----24 25----32 33----40 41----48 49----56 57----64 65----72 73 74--80
//   type     weight   colour   P lines  form     reserved reserved label    subscr.  D  seq.
void Ajoute_Repertoire_2(std::string& r, std::int32_t type, std::int32_t nb_lignes,
                         std::int32_t couleur, std::int32_t sequence, std::int32_t forme)
{
    Ajoute_Cadre_Droite_8(r, type);
    // Line weight, written as 0.
    r.append("       0");
    Ajoute_Cadre_Droite_8(r, couleur);
    Ajoute_Cadre_Droite_8(r, nb_lignes);
    // The plane's form goes in one column after seven blanks, so Ajoute_Chiffre_Etat limits it to
    // 0 or 1.
    if (type == static_cast<std::int32_t>(Type_Entite::Plan)) {
        r.append("       ");
        Ajoute_Chiffre_Etat(r, forme, "forme de plan");
    } else if (type == static_cast<std::int32_t>(Type_Entite::Groupe) ||
               type == static_cast<std::int32_t>(Type_Entite::Propriete_Nom)) {
        // These two types need forms 7 and 15, so they get a full eight-column field.
        Ajoute_Cadre_Droite_8(r, forme);
    } else {
        r.append("       0");
    }
    r.append("       0       0");
    // Takes the label from the same table that Attributs_Ecrits gives a preview. A type number
    // outside the enum gets eight blanks.
    r.append(Attributs_Ecrits(static_cast<Type_Entite>(type), {}).Etiquette);
    r.append("00000001");
    Ajoute_Fin_Enregistrement(r, 'D', sequence);
}

}  // namespace

std::string Ligne_Repertoire_1(std::int32_t type, std::int32_t pointeur_p, std::int32_t matrice,
                               std::int32_t masque, std::int32_t subordonne, std::int32_t sequence,
                               std::int32_t niveau)
{
    std::string r;
    Ajoute_Repertoire_1(r, type, pointeur_p, matrice, masque, subordonne, sequence, niveau);
    r.resize(r.size() - Fin_Ligne.size());
    return r;
}

std::string Ligne_Repertoire_2(std::int32_t type, std::int32_t nb_lignes, std::int32_t couleur,
                               std::int32_t sequence, std::int32_t forme)
{
    std::string r;
    Ajoute_Repertoire_2(r, type, nb_lignes, couleur, sequence, forme);
    r.resize(r.size() - Fin_Ligne.size());
    return r;
}

void Ecrit_Repertoire(std::string& sortie, Type_Entite type, std::int32_t compteur_p,
                      std::int32_t nb_lignes, const Attributs_DE& demandes,
                      std::int32_t& compteur_d, std::int32_t limite)
{
    // Both records need numbers: compteur_d and compteur_d + 1 must not exceed the limit. With the
    // default limit, compteur_d = 9,999,999 throws before anything is appended.
    if (compteur_d > limite - 1) {
        Trop_D_Enregistrements('D', limite);
    }
    const auto ecrit = Attributs_Ecrits(type, demandes);
    const auto& a = ecrit.Attributs;
    const auto t = static_cast<std::int32_t>(type);
    const auto taille_avant = sortie.size();
    try {
        // compteur_p is the next P sequence number after this entity's records, so subtracting
        // their count points at the first one. P records 5-7 give compteur_p 8, nb_lignes 3 and
        // pointer 5.
        Ajoute_Repertoire_1(sortie, t, compteur_p - nb_lignes, a.Matrice, a.Masque, a.Subordonne,
                            compteur_d, ecrit.Niveau);
        Ajoute_Repertoire_2(sortie, t, nb_lignes, a.Couleur, compteur_d + 1, a.Forme);
    } catch (...) {
        sortie.resize(taille_avant);  // a refused value leaves no half entity behind
        throw;
    }
    compteur_d += Enregistrements_DE_Par_Entite;
}

//            1         2         3         4         5         6         7       8
//   12345678901234567890123456789012345678901234567890123456789012345678901234567890
std::string_view Enregistrements_Globaux()
{
    // Each line is 80 columns followed by CR LF. A string literal has static storage, so the
    // returned view never dangles.
    return ",,,,,8HIGES 5.1,32,45,7,324,15,,1.,2,2HMM,1,0.35,13H030218.122354,      G0000001\r\n"
           "1.D-02,0.,,,4,0,13H030218.122354;                                       G0000002\r\n";
}

//   Terminate record: S count, G count, D count, P count, 40 blanks, "T0000001".
//   1-------8 9------16 17-----24 25-----32 33--------------------------------72 73-80
std::string Ligne_Terminaison(std::int32_t nb_s, std::int32_t nb_g, std::int32_t nb_d,
                              std::int32_t nb_p)
{
    std::string r;
    // Eighty columns, plus the two bytes of CR LF that the last call appends before it is
    // stripped.
    r.reserve(82);
    // Reuses the record end for each count, which applies the same 0 to 9,999,999 check and yields
    // a letter followed by seven digits, then drops its CR LF.
    Ajoute_Fin_Enregistrement(r, 'S', nb_s);
    r.resize(r.size() - Fin_Ligne.size());
    Ajoute_Fin_Enregistrement(r, 'G', nb_g);
    r.resize(r.size() - Fin_Ligne.size());
    Ajoute_Fin_Enregistrement(r, 'D', nb_d);
    r.resize(r.size() - Fin_Ligne.size());
    Ajoute_Fin_Enregistrement(r, 'P', nb_p);
    r.resize(r.size() - Fin_Ligne.size());
    // Columns 33-72 hold blanks, so the record's own "T0000001" falls in columns 73-80.
    r.append(40, ' ');
    Ajoute_Fin_Enregistrement(r, 'T', 1);
    r.resize(r.size() - Fin_Ligne.size());
    return r;
}

}  // namespace brenvale
