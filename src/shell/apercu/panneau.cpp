#include "apercu_panneau.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "apercu.h"
#include "features/couleurs.h"
#include "iges/enregistrements.h"
#include "palette_apercu.h"
#include "texte.h"

namespace brenvale::shell {

namespace {

QString Nombre(double valeur)
{
    // The window speaks French whatever the system's language: a decimal comma.
    return QLocale(QLocale::French, QLocale::France).toString(valeur, 'g', 6);
}

QString Famille_Du_Libelle(const std::string& libelle)
{
    const auto debut = libelle.find(" (");
    if (debut == std::string::npos || libelle.size() < debut + 3 || libelle.back() != ')') {
        return {};
    }
    return Texte_Affichable(libelle.substr(debut + 2, libelle.size() - debut - 3));
}

QString Dimensions_Trou(const Feature_Circulaire& f)
{
    QString texte = QStringLiteral("Ø%1 × %2").arg(Nombre(2 * f.Rayon), Nombre(f.Hauteur));
    if (f.Rayon_Lamage > 0) {
        texte += QStringLiteral(", arrondi R%1").arg(Nombre(f.Rayon_Lamage));
    } else if (f.Diametre_Lamage > 2 * f.Rayon) {
        const bool fraisure = f.Angle_Lamage > 0 && f.Angle_Lamage < 90;
        texte += QStringLiteral(", %1 Ø%2 × %3")
                     .arg(fraisure ? QStringLiteral("fraisure") : QStringLiteral("lamage"),
                          Nombre(f.Diametre_Lamage), Nombre(f.Prof_Lamage));
    }
    if (f.Rayon_2 > 0 && f.Rayon_2 < f.Rayon) {
        texte += QStringLiteral(", fond Ø%1").arg(Nombre(2 * f.Rayon_2));
    }
    return texte;
}

// Centre and radius of a sphere around the feature's outline and wall.
void Sphere(Ligne_Feature& ligne, const Feature_Commune& f, double demi_l, double demi_w, double h)
{
    ligne.centre = Ajoute_Multiple(f.Origine, Normalise(f.Axe_Z), h / 2);
    ligne.rayon = std::sqrt(demi_l * demi_l + demi_w * demi_w + h * h / 4);
}

template <class F>
Bibliotheque_Feature Une_Seule(const F& feature)
{
    Bibliotheque_Feature une;
    if constexpr (std::is_same_v<F, Feature_Circulaire>) {
        une.Circulaires = {Feature_Circulaire{}, feature};
        une.Nb_Circulaires = 1;
    } else if constexpr (std::is_same_v<F, Feature_Oblong>) {
        une.Oblongs = {Feature_Oblong{}, feature};
        une.Nb_Oblongs = 1;
    } else {
        une.Rectangles = {Feature_Rectangle{}, feature};
        une.Nb_Rectangles = 1;
    }
    return une;
}

// The pieces of the library's features that `garde` keeps, as the preview draws them.
// `dessinees`, when given, gets how many of them reached the drawing whole.
template <class Garde>
std::vector<Groupe_Apercu> Pieces(const Bibliotheque_Feature& bibliotheque, Garde garde,
                                  std::int32_t* dessinees = nullptr)
{
    Bibliotheque_Feature choix;
    choix.Circulaires.resize(1);
    choix.Oblongs.resize(1);
    choix.Rectangles.resize(1);
    const auto copie = [&garde](const auto& source, std::int16_t nombre, Sorte_Feature sorte,
                                auto& cible, std::int16_t& nombre_cible) {
        for (std::int32_t i = 1; i <= nombre; ++i) {
            if (garde(sorte, i)) {
                cible.push_back(source[static_cast<std::size_t>(i)]);
                ++nombre_cible;
            }
        }
    };
    copie(bibliotheque.Circulaires, bibliotheque.Nb_Circulaires, Sorte_Feature::Circulaire,
          choix.Circulaires, choix.Nb_Circulaires);
    copie(bibliotheque.Oblongs, bibliotheque.Nb_Oblongs, Sorte_Feature::Oblong, choix.Oblongs,
          choix.Nb_Oblongs);
    copie(bibliotheque.Rectangles, bibliotheque.Nb_Rectangles, Sorte_Feature::Rectangle,
          choix.Rectangles, choix.Nb_Rectangles);
    Scene_Bibliotheque scene = Construit_Scene(choix);
    if (dessinees != nullptr) {
        *dessinees = scene.nb_features;
    }
    return std::move(scene.groupes);
}

}  // namespace

// The output's entities take black, red, green, blue, yellow and cyan (features/couleurs.cpp);
// magenta and white are left for the overlays.
QColor Couleur_A_Verifier() { return QColor(255, 0, 255); }
QColor Couleur_Selection() { return QColor(255, 255, 255); }
QColor Couleur_Ligne_A_Verifier() { return QColor(200, 0, 0); }
QColor Couleur_Ligne_Corrigee() { return QColor(0, 100, 190); }

QString Texte_Legende()
{
    const auto carre = [](const QColor& c) {
        return QStringLiteral("<span style=\"color:%1\">■</span>").arg(c.name());
    };
    // Each piece in the colour the file gives it: the label's colour (features/couleurs.cpp),
    // unless its entity type writes a fixed one (walls and notes are written red).
    const auto couleur = [](Type_Entite type, const char* libelle) {
        Attributs_DE demandes;
        demandes.Couleur = Couleur_Libelle(libelle);
        return static_cast<int>(Attributs_Ecrits(type, demandes).Attributs.Couleur);
    };
    const std::pair<int, const char*> pieces[] = {
        {couleur(Type_Entite::Arc, "Circulaire"), "perçage"},
        {couleur(Type_Entite::Arc, "Oblong"), "oblong"},
        {couleur(Type_Entite::Arc, "Rectangle"), "poche"},
        {couleur(Type_Entite::Cylindre_Tabule, "Side"), "paroi"},
        {couleur(Type_Entite::Revolution, "Lamage"), "embouchure, lamage"},
        {couleur(Type_Entite::Plan, "Fond"), "fond"},
        {couleur(Type_Entite::Surface_Limitee, "Fond_Lamage"), "fond de lamage"},
        {couleur(Type_Entite::Note, "Texte"), "note"},
    };
    // One square per colour, its pieces after it, in the order of their first piece.
    std::vector<std::pair<int, QStringList>> par_couleur;
    for (const auto& [numero, nom] : pieces) {
        auto place = std::find_if(par_couleur.begin(), par_couleur.end(),
                                  [numero = numero](const auto& p) { return p.first == numero; });
        if (place == par_couleur.end()) {
            par_couleur.push_back({numero, {}});
            place = std::prev(par_couleur.end());
        }
        place->second << QString::fromUtf8(nom);
    }
    QString texte = QStringLiteral("%1 à vérifier (trait épais) &nbsp; %2 sélection")
                        .arg(carre(Couleur_A_Verifier()), carre(Couleur_Selection()));
    for (const auto& [numero, noms] : par_couleur) {
        texte += QStringLiteral(" &nbsp; %1 %2")
                     .arg(carre(Couleur_Iges(numero)), noms.join(QStringLiteral(", ")));
    }
    texte += QStringLiteral(
                 "<br>Liste : <span style=\"color:%1\">à vérifier</span>, "
                 "<span style=\"color:%2\">corrigé</span> (repère redressé à la "
                 "lecture, rien à vérifier)")
                 .arg(Couleur_Ligne_A_Verifier().name(), Couleur_Ligne_Corrigee().name());
    return texte;
}

Groupe_Apercu Marqueur_Origine(const Point3D& origine, double taille)
{
    Groupe_Apercu marqueur;
    const auto point = [](double x, double y, double z) {
        return Point_F{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    };
    const double d = taille / 2;
    const double x = origine.X, y = origine.Y, z = origine.Z;
    marqueur.segments.push_back({point(x - d, y, z), point(x + d, y, z)});
    marqueur.segments.push_back({point(x, y - d, z), point(x, y + d, z)});
    marqueur.segments.push_back({point(x, y, z - d), point(x, y, z + d)});
    marqueur.points.push_back(point(x, y, z));
    return marqueur;
}

std::vector<Ligne_Feature> Lignes_Features(const Bibliotheque_Feature& bibliotheque)
{
    const std::vector<Controle_Feature> controles = Controle_Bibliotheque(bibliotheque);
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
            problemes << (p.A_Verifier() ? QString() : QStringLiteral("corrigé : ")) +
                             Texte_Affichable(p.Texte);
        }
        ligne.problemes = problemes.join(QStringLiteral(" ; "));
        ligne.a_verifier = A_Verifier(c.Problemes);
        ligne.corrigee = !c.Problemes.empty() && !ligne.a_verifier;
        const auto i = static_cast<std::size_t>(c.Index);
        switch (c.Sorte) {
            case Sorte_Feature::Circulaire: {
                const Feature_Circulaire& f = bibliotheque.Circulaires[i];
                ligne.origine = f.Origine;
                ligne.sorte = QStringLiteral("perçage");
                ligne.famille = Famille_Du_Libelle(f.Libelle);
                ligne.dimensions = Dimensions_Trou(f);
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
                ligne.dimensions =
                    QStringLiteral("%1 × %2 × %3")
                        .arg(Nombre(f.Longueur), Nombre(f.Largeur), Nombre(f.Hauteur));
                Sphere(ligne, f, f.Longueur / 2, f.Largeur / 2, f.Hauteur);
                break;
            }
            case Sorte_Feature::Rectangle: {
                const Feature_Rectangle& f = bibliotheque.Rectangles[i];
                ligne.origine = f.Origine;
                ligne.sorte = QStringLiteral("poche");
                ligne.famille = Famille_Du_Libelle(f.Libelle);
                ligne.dimensions = QStringLiteral("%1 × %2 × %3, R%4")
                                       .arg(Nombre(f.Longueur), Nombre(f.Largeur),
                                            Nombre(f.Hauteur), Nombre(f.Rayon));
                Sphere(ligne, f, f.Longueur / 2, f.Largeur / 2, f.Hauteur);
                break;
            }
        }
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

void Modele_Features::Remplace(std::vector<Ligne_Feature> lignes)
{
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
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Ligne_Feature& l = lignes_[static_cast<std::size_t>(index.row())];
    if (role == Qt::ForegroundRole) {
        return l.a_verifier ? QVariant(Couleur_Ligne_A_Verifier())
               : l.corrigee ? QVariant(Couleur_Ligne_Corrigee())
                            : QVariant();
    }
    if (role == Qt::ToolTipRole && index.column() == Problemes && !l.problemes.isEmpty()) {
        return l.problemes;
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
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const titres[] = {"Section", "Nom",        "Sorte",
                                         "Famille", "Dimensions", "Problèmes"};
    return section >= 0 && section < Nb_Colonnes ? QString::fromUtf8(titres[section]) : QVariant();
}

Panneau_Features::Panneau_Features(Vue_Apercu* vue, QWidget* parent)
    : QWidget(parent),
      vue_(vue),
      table_(new QTableView(this)),
      modele_(new Modele_Features(this)),
      legende_(new QLabel(this)),
      resume_(new QLabel(this)),
      bibliotheque_(std::make_shared<const Bibliotheque_Feature>())
{
    setObjectName(QStringLiteral("panneauFeatures"));
    table_->setObjectName(QStringLiteral("tableFeatures"));
    table_->setModel(modele_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    // Rows of one height: the view then lays out 32,767 rows without measuring each.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);

    resume_->setObjectName(QStringLiteral("resumeFeatures"));
    legende_->setObjectName(QStringLiteral("legendeApercu"));
    legende_->setWordWrap(true);
    legende_->setText(Texte_Legende());

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(4, 4, 4, 4);
    disposition->addWidget(resume_);
    disposition->addWidget(table_, 1);
    disposition->addWidget(legende_);

    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& courant) {
                Selectionne(courant.isValid() ? courant.row() : -1, cadrer_);
            });
    connect(vue_, &Vue_Apercu::Clic, this, [this](QPointF position) {
        const int ligne = Ligne_Sous(position);
        if (ligne < 0) {
            return;
        }
        // Picked in the view: the row follows, the view stays where the user put it.
        cadrer_ = false;
        table_->selectRow(ligne);
        table_->scrollTo(modele_->index(ligne, 0));
        cadrer_ = true;
    });
}

Donnees_Panneau Prepare_Panneau(const Bibliotheque_Feature& bibliotheque)
{
    Donnees_Panneau donnees;
    donnees.lignes = Lignes_Features(bibliotheque);
    std::vector<bool> fautives_c(static_cast<std::size_t>(bibliotheque.Nb_Circulaires) + 1);
    std::vector<bool> fautives_o(static_cast<std::size_t>(bibliotheque.Nb_Oblongs) + 1);
    std::vector<bool> fautives_r(static_cast<std::size_t>(bibliotheque.Nb_Rectangles) + 1);
    for (const auto& l : donnees.lignes) {
        donnees.nb_corrigees += l.corrigee ? 1 : 0;
        // A correction is not drawn over the view: the feature is built as it should be.
        if (!l.a_verifier) {
            continue;
        }
        ++donnees.nb_a_verifier;
        auto& fautives = l.sorte_feature == Sorte_Feature::Circulaire ? fautives_c
                         : l.sorte_feature == Sorte_Feature::Oblong   ? fautives_o
                                                                      : fautives_r;
        fautives[static_cast<std::size_t>(l.index)] = true;
    }
    if (donnees.nb_a_verifier > 0) {
        donnees.a_verifier = Pieces(bibliotheque, [&](Sorte_Feature sorte, std::int32_t i) {
            const auto& fautives = sorte == Sorte_Feature::Circulaire ? fautives_c
                                   : sorte == Sorte_Feature::Oblong   ? fautives_o
                                                                      : fautives_r;
            return fautives[static_cast<std::size_t>(i)];
        });
    }
    return donnees;
}

void Panneau_Features::Montre(const Bibliotheque_Feature& bibliotheque)
{
    Montre(std::make_shared<const Bibliotheque_Feature>(bibliotheque),
           Prepare_Panneau(bibliotheque));
}

void Panneau_Features::Montre(std::shared_ptr<const Bibliotheque_Feature> bibliotheque,
                              Donnees_Panneau donnees)
{
    bibliotheque_ = std::move(bibliotheque);
    selection_ = -1;
    choisie_.clear();
    marqueur_ = false;
    nb_a_verifier_ = donnees.nb_a_verifier;
    nb_corrigees_ = donnees.nb_corrigees;
    a_verifier_ = std::move(donnees.a_verifier);
    const auto total = donnees.lignes.size();
    modele_->Remplace(std::move(donnees.lignes));
    // Measuring every row is quick for a plate of a few thousand features; beyond, the columns
    // keep their widths and the user drags them.
    if (total <= 2000) {
        table_->resizeColumnsToContents();
    }
    QString resume =
        nb_a_verifier_ > 0
            ? QStringLiteral("%1 feature(s), dont %2 à vérifier").arg(total).arg(nb_a_verifier_)
            : QStringLiteral("%1 feature(s), aucune à vérifier").arg(total);
    if (nb_corrigees_ > 0) {
        resume += QStringLiteral(", %1 corrigée(s)").arg(nb_corrigees_);
    }
    resume_->setText(resume);
    Met_A_Jour_Surcouches();
}

void Panneau_Features::Selectionne(int ligne, bool cadrer)
{
    const auto& lignes = modele_->lignes();
    if (ligne < 0 || ligne >= static_cast<int>(lignes.size())) {
        selection_ = -1;
        choisie_.clear();
        Met_A_Jour_Surcouches();
        return;
    }
    selection_ = ligne;
    const Ligne_Feature& l = lignes[static_cast<std::size_t>(ligne)];
    if (table_->currentIndex().row() != ligne) {
        const bool ancien = cadrer_;
        cadrer_ = cadrer;
        table_->selectRow(ligne);
        cadrer_ = ancien;
    }
    std::int32_t dessinees = 0;
    choisie_ = Pieces(
        *bibliotheque_,
        [&l](Sorte_Feature sorte, std::int32_t i) {
            return sorte == l.sorte_feature && i == l.index;
        },
        &dessinees);
    // A feature whose entities cannot be built (its frame is impossible) is marked at its
    // origin, so that the user still sees where it is.
    marqueur_ = dessinees == 0;
    if (marqueur_) {
        choisie_.push_back(Marqueur_Origine(l.origine, std::max(10.0, 2 * l.rayon)));
    }
    if (cadrer && !choisie_.empty()) {
        vue_->camera().Taille(vue_->width(), vue_->height());
        // The feature fills about a third of the view, its neighbours around it.
        vue_->camera().Cadre(choisie_, 0.33);
    }
    Met_A_Jour_Surcouches();
}

int Panneau_Features::Ligne_Sous(QPointF position) const
{
    const auto& camera = vue_->camera();
    const auto a = camera.Application();
    const double echelle = camera.Echelle();
    int meilleure = -1;
    double meilleur_rayon = 0.0;
    const auto& lignes = modele_->lignes();
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const Point3D& c = lignes[i].centre;
        const double x = a[0] * c.X + a[1] * c.Y + a[2] * c.Z + a[3];
        const double y = a[4] * c.X + a[5] * c.Y + a[6] * c.Z + a[7];
        // A few pixels of slack, so that the smallest features can be hit.
        const double rayon = lignes[i].rayon * echelle + 4;
        const double dx = x - position.x(), dy = y - position.y();
        if (dx * dx + dy * dy <= rayon * rayon && (meilleure < 0 || rayon < meilleur_rayon)) {
            meilleure = static_cast<int>(i);
            meilleur_rayon = rayon;
        }
    }
    return meilleure;
}

void Panneau_Features::Met_A_Jour_Surcouches()
{
    std::vector<Surcouche_Apercu> surcouches;
    if (!a_verifier_.empty()) {
        surcouches.push_back({a_verifier_, Couleur_A_Verifier(), 2.0});
    }
    if (!choisie_.empty()) {
        surcouches.push_back({choisie_, Couleur_Selection(), 3.0});
    }
    vue_->Surcouches(std::move(surcouches));
}

Panneau_Features* Ajoute_Panneau_Features(QMainWindow& fenetre, Vue_Apercu* vue)
{
    auto* dock = new QDockWidget(QStringLiteral("Features"), &fenetre);
    dock->setObjectName(QStringLiteral("dockFeatures"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* panneau = new Panneau_Features(vue, dock);
    dock->setWidget(panneau);
    fenetre.addDockWidget(Qt::RightDockWidgetArea, dock);
    fenetre.resizeDocks({dock}, {560}, Qt::Horizontal);
    return panneau;
}

}  // namespace brenvale::shell
