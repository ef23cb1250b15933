#include "apercu/panneau.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "apercu/palette.h"
#include "apercu/vue.h"
#include "features/couleurs.h"
#include "iges/enregistrements.h"

namespace brenvale::shell {

namespace {

// Columns fitted to their contents are measured on this many rows at most: a plate of 32,767
// features is not measured row by row.
constexpr int Lignes_Mesurees = 500;
// The widest a column is made by fitting it to its contents, in pixels, the last aside: a long
// NOM or a long dimension never pushes the problems out of view. The user widens it by hand.
constexpr int Largeur_Colonne_Max = 170;
// The least width left to the problems by the columns fitted to their contents: the names and the
// dimensions give up theirs first, down to Largeur_Colonne_Min.
constexpr int Largeur_Problemes_Min = 220;
constexpr int Largeur_Colonne_Min = 70;

// The pieces of the library's features that `garde` keeps, as the preview draws them.
// `dessinees`, when given, gets how many of them reached the drawing whole.
template <class Garde>
std::vector<Groupe_Apercu> Pieces(const Bibliotheque_Feature& bibliotheque, Garde garde,
                                  std::int32_t* dessinees = nullptr,
                                  const Plage_Progression& plage = {})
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
    Scene_Bibliotheque scene = Construit_Scene(choix, plage);
    if (dessinees != nullptr) {
        *dessinees = scene.nb_features;
    }
    return std::move(scene.groupes);
}

}  // namespace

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

Donnees_Panneau Prepare_Panneau(const Bibliotheque_Feature& bibliotheque,
                                const Plage_Progression& plage)
{
    Donnees_Panneau donnees;
    // The check of every feature, then the pieces of the faulty ones.
    Etape_Progression etape(plage, "Contrôle", 2);
    donnees.lignes = Lignes_Features(bibliotheque, etape.Sous_Plage(1));
    if (etape.Annulee()) {
        return donnees;
    }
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
        donnees.a_verifier = Pieces(
            bibliotheque,
            [&](Sorte_Feature sorte, std::int32_t i) {
                const auto& fautives = sorte == Sorte_Feature::Circulaire ? fautives_c
                                       : sorte == Sorte_Feature::Oblong   ? fautives_o
                                                                          : fautives_r;
                return fautives[static_cast<std::size_t>(i)];
            },
            nullptr, etape.Sous_Plage(1));
    }
    return donnees;
}

Panneau_Features::Panneau_Features(Vue_Apercu* vue, QWidget* parent)
    : QWidget(parent),
      vue_(vue),
      table_(new QTableView(this)),
      modele_(new Modele_Features(this)),
      filtre_(new Filtre_Features(this)),
      choix_filtre_(new QComboBox(this)),
      copier_(new QPushButton(QStringLiteral("Copier"), this)),
      enregistrer_(new QPushButton(QStringLiteral("Enregistrer…"), this)),
      legende_(new QLabel(this)),
      resume_(new QLabel(this)),
      bibliotheque_(std::make_shared<const Bibliotheque_Feature>())
{
    setObjectName(QStringLiteral("panneauFeatures"));
    filtre_->setSourceModel(modele_);
    table_->setObjectName(QStringLiteral("tableFeatures"));
    table_->setModel(filtre_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    // Rows of one height: the view then lays out 32,767 rows without measuring each.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // Unsorted until the user clicks a title: the file's order.
    table_->setSortingEnabled(true);
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->horizontalHeader()->setSortIndicatorClearable(true);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setSectionsMovable(true);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setResizeContentsPrecision(Lignes_Mesurees);
    table_->setWordWrap(false);

    choix_filtre_->setObjectName(QStringLiteral("filtreFeatures"));
    choix_filtre_->addItem(QStringLiteral("toutes"), static_cast<int>(Filtre_Lignes::Toutes));
    choix_filtre_->addItem(QStringLiteral("à vérifier"),
                           static_cast<int>(Filtre_Lignes::A_Verifier));
    choix_filtre_->addItem(QStringLiteral("corrigé"), static_cast<int>(Filtre_Lignes::Corrigees));
    copier_->setObjectName(QStringLiteral("boutonCopier"));
    copier_->setToolTip(QStringLiteral("Copie la liste affichée (CSV)"));
    enregistrer_->setObjectName(QStringLiteral("boutonEnregistrerCsv"));
    enregistrer_->setToolTip(
        QStringLiteral("Enregistre la liste affichée dans un fichier CSV (UTF-8)"));

    resume_->setObjectName(QStringLiteral("resumeFeatures"));
    legende_->setObjectName(QStringLiteral("legendeApercu"));
    legende_->setWordWrap(true);
    legende_->setText(Texte_Legende());

    auto* commandes = new QHBoxLayout;
    auto* afficher = new QLabel(QStringLiteral("&Afficher :"), this);
    afficher->setBuddy(choix_filtre_);
    commandes->addWidget(afficher);
    commandes->addWidget(choix_filtre_);
    commandes->addStretch(1);
    commandes->addWidget(copier_);
    commandes->addWidget(enregistrer_);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(4, 4, 4, 4);
    disposition->addWidget(resume_);
    disposition->addLayout(commandes);
    disposition->addWidget(table_, 1);
    disposition->addWidget(legende_);

    connect(choix_filtre_, &QComboBox::currentIndexChanged, this, [this](int) {
        Filtre(static_cast<Filtre_Lignes>(choix_filtre_->currentData().toInt()));
    });
    // The last column stretches to the list's edge by itself: only the others are the user's.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int colonne) {
        colonnes_de_l_utilisateur_ =
            colonnes_de_l_utilisateur_ || (!ajustement_ && colonne != Modele_Features::Problemes);
    });
    table_->viewport()->installEventFilter(this);
    connect(copier_, &QPushButton::clicked, this, &Panneau_Features::Copie);
    connect(enregistrer_, &QPushButton::clicked, this, &Panneau_Features::Enregistrement_Demande);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& courant) {
                const QModelIndex source = filtre_->mapToSource(courant);
                Selectionne(source.isValid() ? source.row() : -1, cadrer_);
            });
    connect(vue_, &Vue_Apercu::Clic, this, [this](QPointF position) {
        const int ligne = Ligne_Sous(position);
        if (ligne < 0) {
            return;
        }
        // Picked in the view: the row follows, the view stays where the user put it.
        Selectionne(ligne, false);
    });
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
    Ajuste_Colonnes();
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

void Panneau_Features::Ajuste_Colonnes()
{
    ajustement_ = true;
    for (int c = 0; c < Modele_Features::Nb_Colonnes - 1; ++c) {
        table_->resizeColumnToContents(c);
        largeurs_[static_cast<std::size_t>(c)] =
            std::min(table_->horizontalHeader()->sectionSize(c), Largeur_Colonne_Max);
    }
    ajustement_ = false;
    colonnes_de_l_utilisateur_ = false;
    Repartit_Colonnes();
}

void Panneau_Features::Repartit_Colonnes()
{
    // Nothing fitted yet: the columns keep the table's own widths.
    if (largeurs_[Modele_Features::Section] == 0) {
        return;
    }
    QHeaderView* entete = table_->horizontalHeader();
    ajustement_ = true;
    int total = 0;
    for (int c = 0; c < Modele_Features::Nb_Colonnes - 1; ++c) {
        entete->resizeSection(c, largeurs_[static_cast<std::size_t>(c)]);
        total += largeurs_[static_cast<std::size_t>(c)];
    }
    // Too wide for the list: the names and dimensions share the shortfall.
    const int trop = total - (table_->viewport()->width() - Largeur_Problemes_Min);
    const int nom = largeurs_[Modele_Features::Nom];
    const int dimensions = largeurs_[Modele_Features::Dimensions];
    if (trop > 0 && nom + dimensions > 0) {
        entete->resizeSection(
            Modele_Features::Nom,
            std::max(std::min(nom, Largeur_Colonne_Min), nom - trop * nom / (nom + dimensions)));
        entete->resizeSection(Modele_Features::Dimensions,
                              std::max(std::min(dimensions, Largeur_Colonne_Min),
                                       dimensions - trop * dimensions / (nom + dimensions)));
    }
    ajustement_ = false;
}

bool Panneau_Features::eventFilter(QObject* objet, QEvent* evenement)
{
    // The columns follow the list's width until the user sets one of them.
    if (objet == table_->viewport() && evenement->type() == QEvent::Resize &&
        !colonnes_de_l_utilisateur_) {
        Repartit_Colonnes();
    }
    return QWidget::eventFilter(objet, evenement);
}

void Panneau_Features::Filtre(Filtre_Lignes filtre)
{
    const int index = choix_filtre_->findData(static_cast<int>(filtre));
    if (choix_filtre_->currentIndex() != index) {
        choix_filtre_->setCurrentIndex(index);  // comes back here through its signal
        return;
    }
    // A selected feature that the filter hides is no longer selected (before its row goes, so
    // that the table does not make a neighbour current); one it shows stays.
    if (selection_ >= 0 && !Filtre_Features::Accepte(
                               modele_->lignes()[static_cast<std::size_t>(selection_)], filtre)) {
        Selectionne(-1);
    }
    filtre_->Filtre(filtre);
    if (selection_ >= 0) {
        table_->scrollTo(filtre_->mapFromSource(modele_->index(selection_, 0)));
    }
}

void Panneau_Features::Selectionne(int ligne, bool cadrer)
{
    const auto& lignes = modele_->lignes();
    if (ligne < 0 || ligne >= static_cast<int>(lignes.size()) || !filtre_->Montre(ligne)) {
        selection_ = -1;
        choisie_.clear();
        marqueur_ = false;
        if (table_->currentIndex().isValid()) {
            const bool ancien = cadrer_;
            cadrer_ = false;
            table_->selectionModel()->clear();
            cadrer_ = ancien;
        }
        Met_A_Jour_Surcouches();
        return;
    }
    selection_ = ligne;
    const Ligne_Feature& l = lignes[static_cast<std::size_t>(ligne)];
    const QModelIndex vue_ligne = filtre_->mapFromSource(modele_->index(ligne, 0));
    if (table_->currentIndex().row() != vue_ligne.row()) {
        const bool ancien = cadrer_;
        cadrer_ = cadrer;
        table_->selectRow(vue_ligne.row());
        cadrer_ = ancien;
    }
    table_->scrollTo(vue_ligne);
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

bool Panneau_Features::Probleme_Suivant(int sens)
{
    const int n = filtre_->rowCount();
    if (n == 0) {
        return false;
    }
    const auto& lignes = modele_->lignes();
    const int depart = selection_ >= 0 ? filtre_->mapFromSource(modele_->index(selection_, 0)).row()
                                       : (sens > 0 ? -1 : n);
    for (int pas = 1; pas <= n; ++pas) {
        // Round the list: after the last row comes the first.
        const int vue_ligne = ((depart + sens * pas) % n + n) % n;
        const int ligne = filtre_->mapToSource(filtre_->index(vue_ligne, 0)).row();
        if (lignes[static_cast<std::size_t>(ligne)].a_verifier) {
            Selectionne(ligne, true);
            return true;
        }
    }
    return false;
}

QString Panneau_Features::Liste_CSV() const
{
    const QHeaderView* entete = table_->horizontalHeader();
    std::vector<int> colonnes;
    for (int v = 0; v < entete->count(); ++v) {
        const int c = entete->logicalIndex(v);
        if (!entete->isSectionHidden(c)) {
            colonnes.push_back(c);
        }
    }
    return Texte_CSV(*filtre_, colonnes);
}

void Panneau_Features::Copie() const
{
    auto* donnees = new QMimeData;
    const QString csv = Liste_CSV();
    donnees->setText(csv);
    donnees->setData(QStringLiteral("text/csv"), csv.toUtf8());
    QApplication::clipboard()->setMimeData(donnees);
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
        if (!filtre_->Montre(static_cast<int>(i))) {
            continue;
        }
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

}  // namespace brenvale::shell
