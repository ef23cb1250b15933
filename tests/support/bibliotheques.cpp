/*
 * Fills a Bibliotheque_Feature in tests the way the reader does: each typed array keeps a blank
 * element at index 0 and its Nb_ counter counts only the real records. Every Ajoute_Feature
 * overload routes its feature type to the matching array and counter through one template.
 */
#include "support/bibliotheques.h"

#include <vector>

namespace brenvale::test {

namespace {

template <typename Feature>
void Ajoute_A(std::vector<Feature>& tableau, std::int16_t& nombre, const Feature& feature)
{
    // With the blank first, after n additions the array holds n + 1 elements and the count is n,
    // so record k sits at index k.
    if (tableau.empty()) {
        tableau.emplace_back();
    }
    tableau.push_back(feature);
    ++nombre;
}

}  // namespace

void Repere_Standard(Feature_Commune& feature, const Point3D& origine)
{
    feature.Origine = origine;
    feature.Axe_X = {1, 0, 0};
    feature.Axe_Y = {0, -1, 0};
    feature.Axe_Z = {0, 0, 1};
}

void Ajoute_Feature(Bibliotheque_Feature& bibliotheque, const Feature_Circulaire& feature)
{
    Ajoute_A(bibliotheque.Circulaires, bibliotheque.Nb_Circulaires, feature);
}

void Ajoute_Feature(Bibliotheque_Feature& bibliotheque, const Feature_Oblong& feature)
{
    Ajoute_A(bibliotheque.Oblongs, bibliotheque.Nb_Oblongs, feature);
}

void Ajoute_Feature(Bibliotheque_Feature& bibliotheque, const Feature_Rectangle& feature)
{
    Ajoute_A(bibliotheque.Rectangles, bibliotheque.Nb_Rectangles, feature);
}

}  // namespace brenvale::test
