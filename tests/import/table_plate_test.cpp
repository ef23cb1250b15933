// The reader's flat hash table against std::unordered_map: the same entries found, the same
// misses, the first value of a key kept, through growth and with keys that share their low bits.
#include "import/table_plate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>

namespace brenvale {
namespace {

TEST(Table_Plate, trouve_ce_que_trouve_unordered_map)
{
    std::mt19937_64 alea(16);
    Table_Plate<std::uint64_t, int, Hachage_Entier> entiers;
    Table_Plate<std::string, std::uint32_t, Hachage_Texte> textes;
    std::unordered_map<std::uint64_t, int> entiers_attendus;
    std::unordered_map<std::string, std::uint32_t> textes_attendus;
    entiers.reserve(1000);  // far too small: the table grows many times
    for (int i = 0; i < 200'000; ++i) {
        // Keys as the index builds them (section << 32 | key), many sharing their low bits.
        const std::uint64_t cle = (alea() % 5000) << 32 | (alea() % 40);
        const bool ajoute = entiers.try_emplace(cle, i).second;
        EXPECT_EQ(ajoute, entiers_attendus.try_emplace(cle, i).second);
        const std::string texte = "cle" + std::to_string(alea() % 3000);
        const auto n = static_cast<std::uint32_t>(i);
        EXPECT_EQ(textes.emplace(texte, n).second, textes_attendus.emplace(texte, n).second);
    }
    ASSERT_EQ(entiers.size(), entiers_attendus.size());
    ASSERT_EQ(textes.size(), textes_attendus.size());
    for (const auto& [cle, valeur] : entiers_attendus) {
        const auto place = entiers.find(cle);
        ASSERT_NE(place, entiers.end());
        EXPECT_EQ(place->second, valeur);
    }
    for (const auto& [texte, valeur] : textes_attendus) {
        const auto place = textes.find(texte);
        ASSERT_NE(place, textes.end());
        EXPECT_EQ(place->second, valeur);
    }
    EXPECT_EQ(entiers.find(std::uint64_t{5001} << 32), entiers.end());
    EXPECT_EQ(textes.find(std::string("cle3000")), textes.end());
    EXPECT_EQ(textes.find(std::string()), textes.end());

    const auto deplacee = std::move(textes);
    EXPECT_EQ(deplacee.size(), textes_attendus.size());
    EXPECT_EQ(textes.size(), 0u);  // NOLINT(bugprone-use-after-move): a moved table is empty
    EXPECT_EQ(textes.find(std::string("cle1")), textes.end());
    EXPECT_TRUE(textes.try_emplace("cle1", 7).second);
    EXPECT_EQ(textes.find(std::string("cle1"))->second, 7u);
}

// The keys of the index as a FEATURE file with one huge section gives them: 200,000 keys of one
// section, then 32,767 sections of 12 keys. No run of occupied slots is long enough to make
// lookups walk a section: keys x features once came from a run as long as the huge section.
TEST(Table_Plate, une_section_geante_ne_fait_pas_de_longue_suite)
{
    Table_Plate<std::uint64_t, int, Hachage_Paire> valeurs;
    valeurs.reserve(200'000 + 32'767 * 12);
    for (std::uint64_t cle = 0; cle < 200'000; ++cle) {
        valeurs.try_emplace(std::uint64_t{1} << 32 | cle, 0);
    }
    for (std::uint64_t section = 2; section < 32'769; ++section) {
        for (std::uint64_t cle = 200'000; cle < 200'012; ++cle) {
            valeurs.try_emplace(section << 32 | cle, 0);
        }
    }
    EXPECT_EQ(valeurs.size(), 200'000u + 32'767u * 12u);
    // Linear probing at three quarters full makes runs of a few hundred slots at most.
    EXPECT_LT(valeurs.Plus_Longue_Suite(), 2000u);
}

TEST(Table_Plate, vide)
{
    const Table_Plate<std::uint64_t, int, Hachage_Entier> vide;
    EXPECT_EQ(vide.size(), 0u);
    EXPECT_EQ(vide.find(std::uint64_t{0}), vide.end());
}

}  // namespace
}  // namespace brenvale
