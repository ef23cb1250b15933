/*
 * Turns a library's feature check into display rows and serves them to Qt views. Lignes_Features
 * runs Controle_Bibliotheque, finds each checked feature in the library's array of its kind to
 * fill its texts, sort key and bounding sphere, then orders the rows by section number.
 * Modele_Features holds those rows and answers the display, colour, tooltip and sort-key roles.
 * Filtre_Features sorts by that key and hides rows by their check state, and Texte_CSV writes any
 * model's rows for chosen columns. Texte_Nombre formats every dimension shown.
 */
#include "apercu/liste_features.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "apercu/palette.h"
#include "texte.h"

namespace brenvale::shell {

namespace {

QString Famille_Du_Libelle(const std::string& libelle)
{
    // The family is the text between the first " (" and a final ")": "Foret (M6)" gives "M6". A
    // label without " (", or not ending in ")", gives an empty family, and so does the size test
    // when nothing could follow the "(".
    const auto debut = libelle.find(" (");
    if (debut == std::string::npos || libelle.size() < debut + 3 || libelle.back() != ')') {
        return {};
    }
    return Texte_Affichable(libelle.substr(debut + 2, libelle.size() - debut - 3));
}

QString Dimensions_Trou(const Feature_Circulaire& f)
{
    // Diameter then depth: Rayon 3 and Hauteur 10 give "Ø6 × 10".
    QString texte =
        QStringLiteral("Ø%1 × %2").arg(Texte_Nombre(2 * f.Rayon), Texte_Nombre(f.Hauteur));
    // A fillet radius wins over a counterbore. A counterbore shows only when wider than the hole,
    // named fraisure for an angle strictly between 0 and 90 and lamage otherwise.
    if (f.Rayon_Lamage > 0) {
        texte += QStringLiteral(", arrondi R%1").arg(Texte_Nombre(f.Rayon_Lamage));
    } else if (f.Diametre_Lamage > 2 * f.Rayon) {
        const bool fraisure = f.Angle_Lamage > 0 && f.Angle_Lamage < 90;
        texte += QStringLiteral(", %1 Ø%2 × %3")
                     .arg(fraisure ? QStringLiteral("fraisure") : QStringLiteral("lamage"),
                          Texte_Nombre(f.Diametre_Lamage), Texte_Nombre(f.Prof_Lamage));
    }
    // A bottom only when narrower than the hole.
    if (f.Rayon_2 > 0 && f.Rayon_2 < f.Rayon) {
        texte += QStringLiteral(", fond Ø%1").arg(Texte_Nombre(2 * f.Rayon_2));
    }
    return texte;
}

// Centre and radius of a sphere around the feature's outline and wall.
void Sphere(Ligne_Feature& ligne, const Feature_Commune& f, double demi_l, double demi_w, double h)
{
    // The centre is halfway up the wall along the normalised Z axis, and the radius reaches a
    // corner of the half box: half length 4, half width 3 and height 0 give 5.
    ligne.centre = Ajoute_Multiple(f.Origine, Normalise(f.Axe_Z), h / 2);
    ligne.rayon = std::sqrt(demi_l * demi_l + demi_w * demi_w + h * h / 4);
}

QString Champ_CSV(QString texte)
{
    static const QRegularExpression a_citer(QStringLiteral("[;\"\\r\\n]"));
    // Only fields holding ";", a quote, CR or LF are quoted, with inner quotes doubled: a;"b
    // becomes "a;""b".
    if (!texte.contains(a_citer)) {
        return texte;
    }
    texte.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + texte + QLatin1Char('"');
}

}  // namespace

QString Texte_Nombre(double valeur)
{
    if (!std::isfinite(valeur)) {
        // NaN and the infinities keep Qt's text; they skip the rounding.
        return QString::number(valeur);
    }
    // 400 characters hold the fixed text of any double, up to about 309 integer digits.
    std::array<char, 400> texte{};
    // Ten significant digits, read back: what the file's values and their halves and sums are,
    // without the last bits of binary arithmetic ("0.30000000000000004").
    auto r = std::to_chars(texte.data(), texte.data() + texte.size(), valeur,
                           std::chars_format::scientific, 9);
    double arrondie = 0.0;
    std::from_chars(texte.data(), r.ptr, arrondie);
    // -0.0 compares equal to 0.0 and is caught here too.
    if (arrondie == 0.0) {
        return QStringLiteral("0");  // no "-0"
    }
    // The shortest fixed text that reads back as that value.
    r = std::to_chars(texte.data(), texte.data() + texte.size(), arrondie,
                      std::chars_format::fixed);
    return QString::fromLatin1(texte.data(), static_cast<qsizetype>(r.ptr - texte.data()));
}

int Numero_Section(const QString& section)
{
    // "FEAT12" and "feat12" give 12. "FEAT" alone, "FEATx" or another prefix give 0, so their rows
    // sort first.
    if (!section.startsWith(QStringLiteral("FEAT"), Qt::CaseInsensitive)) {
        return 0;
    }
    bool lu = false;
    const int numero = section.mid(4).toInt(&lu);
    return lu ? numero : 0;
}

std::vector<Ligne_Feature> Lignes_Features(const Bibliotheque_Feature& bibliotheque,
                                           const Plage_Progression& plage)
{
    // Only the check advances the progress; the rows themselves are built without reporting.
    const std::vector<Controle_Feature> controles = Controle_Bibliotheque(bibliotheque, plage);
    std::vector<Ligne_Feature> lignes;
    lignes.reserve(controles.size());
    for (const Controle_Feature& c : controles) {
        Ligne_Feature ligne;
        ligne.section = Texte_Affichable(c.Section);
        ligne.nom = Texte_Affichable(c.Nom);
        ligne.sorte_feature = c.Sorte;
        ligne.index = c.Index;
        QStringList problemes;
        for (const auto& p : c.Problemes) {
            // Corrections are prefixed "corrigé : ", while problems still to check are not.
            problemes << (p.A_Verifier() ? QString() : QStringLiteral("corrigé : ")) +
                             Texte_Affichable(p.Texte);
        }
        ligne.problemes = problemes.join(QStringLiteral(" ; "));
        ligne.a_verifier = A_Verifier(c.Problemes);
        // A row is corrected only when it has problems and none of them is left to check.
        ligne.corrigee = !c.Problemes.empty() && !ligne.a_verifier;
        // Index picks the feature in the library's array of its Sorte.
        const auto i = static_cast<std::size_t>(c.Index);
        switch (c.Sorte) {
            case Sorte_Feature::Circulaire: {
                const Feature_Circulaire& f = bibliotheque.Circulaires[i];
                ligne.origine = f.Origine;
                ligne.sorte = QStringLiteral("perçage");
                ligne.famille = Famille_Du_Libelle(f.Libelle);
                ligne.dimensions = Dimensions_Trou(f);
                ligne.taille = 2 * f.Rayon;
                // The sphere's half extent is the largest of the hole radius, the radius plus the
                // fillet, and half the counterbore: Rayon 3, Rayon_Lamage 1 and Diametre_Lamage 10
                // give 5.
                const double r = std::max(
                    {f.Rayon, f.Rayon + std::max(0.0, f.Rayon_Lamage), f.Diametre_Lamage / 2});
                Sphere(ligne, f, r, r, f.Hauteur);
                break;
            }
            case Sorte_Feature::Oblong: {
                const Feature_Oblong& f = bibliotheque.Oblongs[i];
                ligne.origine = f.Origine;
                ligne.sorte = QStringLiteral("oblong");
                ligne.famille = Famille_Du_Libelle(f.Libelle);
                ligne.dimensions = QStringLiteral("%1 × %2 × %3")
                                       .arg(Texte_Nombre(f.Longueur), Texte_Nombre(f.Largeur),
                                            Texte_Nombre(f.Hauteur));
                ligne.taille = f.Longueur;
                Sphere(ligne, f, f.Longueur / 2, f.Largeur / 2, f.Hauteur);
                break;
            }
            case Sorte_Feature::Rectangle: {
                const Feature_Rectangle& f = bibliotheque.Rectangles[i];
                ligne.origine = f.Origine;
                ligne.sorte = QStringLiteral("poche");
                ligne.famille = Famille_Du_Libelle(f.Libelle);
                ligne.dimensions = QStringLiteral("%1 × %2 × %3, R%4")
                                       .arg(Texte_Nombre(f.Longueur), Texte_Nombre(f.Largeur),
                                            Texte_Nombre(f.Hauteur), Texte_Nombre(f.Rayon));
                ligne.taille = f.Longueur;
                Sphere(ligne, f, f.Longueur / 2, f.Largeur / 2, f.Hauteur);
                break;
            }
        }
        lignes.push_back(std::move(ligne));
    }
    // The check walks the library in the output's order (holes, slots, pockets); the user reads
    // the file's.
    std::stable_sort(lignes.begin(), lignes.end(), [](const auto& a, const auto& b) {
        // Stable, so rows with equal numbers, every 0 included, keep the check's order.
        return Numero_Section(a.section) < Numero_Section(b.section);
    });
    return lignes;
}

void Modele_Features::Remplace(std::vector<Ligne_Feature> lignes)
{
    // A full reset, since the whole set of rows changes; views read every row again.
    beginResetModel();
    lignes_ = std::move(lignes);
    endResetModel();
}

int Modele_Features::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(lignes_.size());
}

int Modele_Features::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Nb_Colonnes;
}

QVariant Modele_Features::data(const QModelIndex& index, int role) const
{
    // Rows past the end, e.g. from a stale index, give nothing.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Ligne_Feature& l = lignes_[static_cast<std::size_t>(index.row())];
    if (role == Qt::ForegroundRole) {
        // To check wins over corrected; any other row keeps the view's default colour.
        return l.a_verifier ? QVariant(Couleur_Ligne_A_Verifier())
               : l.corrigee ? QVariant(Couleur_Ligne_Corrigee())
                            : QVariant();
    }
    if (role == Qt::ToolTipRole) {
        // The texts a narrow column cuts short.
        const int c = index.column();
        // Only these three columns get a tooltip, with their display text; an empty text gives
        // none.
        if (c == Nom || c == Dimensions || c == Problemes) {
            const QString texte = data(index, Qt::DisplayRole).toString();
            return texte.isEmpty() ? QVariant() : QVariant(texte);
        }
        return {};
    }
    if (role == Role_Tri) {
        switch (index.column()) {
            case Section:
                // By number, so FEAT10 sorts after FEAT9 rather than after FEAT1.
                return Numero_Section(l.section);
            case Dimensions:
                return l.taille;
            default:
                return data(index, Qt::DisplayRole);
        }
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case Section:
            return l.section;
        case Nom:
            return l.nom;
        case Sorte:
            return l.sorte;
        case Famille:
            return l.famille;
        case Dimensions:
            return l.dimensions;
        case Problemes:
            return l.problemes;
        default:
            return {};
    }
}

QVariant Modele_Features::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        // Vertical headers and other roles keep Qt's defaults.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const titres[] = {"Section", "Nom",        "Sorte",
                                         "Famille", "Dimensions", "Problèmes"};
    // A column out of range has no title.
    return section >= 0 && section < Nb_Colonnes ? QString::fromUtf8(titres[section]) : QVariant();
}

Filtre_Features::Filtre_Features(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Columns sort by Role_Tri: numbers for Section and Dimensions, and text without case in the
    // locale's order for the rest.
    setSortRole(Modele_Features::Role_Tri);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

void Filtre_Features::Filtre(Filtre_Lignes filtre)
{
    // An unchanged filter avoids filtering every row again.
    if (filtre == filtre_) {
        return;
    }
    filtre_ = filtre;
    invalidateFilter();
}

bool Filtre_Features::Montre(int ligne) const { return filterAcceptsRow(ligne, {}); }

bool Filtre_Features::Accepte(const Ligne_Feature& ligne, Filtre_Lignes filtre)
{
    switch (filtre) {
        case Filtre_Lignes::Toutes:
            return true;
        case Filtre_Lignes::A_Verifier:
            return ligne.a_verifier;
        case Filtre_Lignes::Corrigees:
            return ligne.corrigee;
    }
    // Reached only by a value outside the enumeration, which shows the row.
    return true;
}

bool Filtre_Features::filterAcceptsRow(int ligne, const QModelIndex& parent) const
{
    // Every row is shown here without consulting the source model.
    if (filtre_ == Filtre_Lignes::Toutes) {
        return true;
    }
    const auto* modele = qobject_cast<const Modele_Features*>(sourceModel());
    // A source other than Modele_Features, a child row or a row out of range is hidden.
    if (modele == nullptr || parent.isValid() || ligne < 0 ||
        ligne >= static_cast<int>(modele->lignes().size())) {
        return false;
    }
    return Accepte(modele->lignes()[static_cast<std::size_t>(ligne)], filtre_);
}

QString Texte_CSV(const QAbstractItemModel& modele, const std::vector<int>& colonnes)
{
    QString texte;
    const auto ligne = [&texte](const QStringList& champs) {
        texte += champs.join(QLatin1Char(';'));
        texte += QStringLiteral("\r\n");
    };
    QStringList titres;
    for (const int c : colonnes) {
        titres << Champ_CSV(modele.headerData(c, Qt::Horizontal).toString());
    }
    ligne(titres);
    // Given the proxy rather than the source, the text follows the user's sort and filter. Only
    // top-level rows are read, through their display role.
    for (int r = 0; r < modele.rowCount(); ++r) {
        QStringList champs;
        for (const int c : colonnes) {
            champs << Champ_CSV(modele.data(modele.index(r, c)).toString());
        }
        ligne(champs);
    }
    return texte;
}

}  // namespace brenvale::shell
