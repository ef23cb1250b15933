// The library tree: the five nodes of start-up and the texts each refresh writes.
#include <QTest>

#include "arbre_feature.h"

using brenvale::Table_Familles;
using brenvale::shell::TreeViewTOOL;

namespace {

// The tree as indented text, one node per line: key, text and image number.
QString Vue(const TreeViewTOOL& arbre)
{
    QString texte;
    // The walk is held in a std::function because the lambda calls itself for each child, and a
    // lambda declared with auto cannot name itself inside its own body.
    const std::function<void(QTreeWidgetItem*, int)> parcours = [&](QTreeWidgetItem* noeud,
                                                                    int niveau) {
        // Each level adds two spaces: the family node at level 1 gives "  Feature3D | Famille
        // Feature3D | 2".
        texte += QString(2 * niveau, QLatin1Char(' ')) +
                 noeud->data(0, TreeViewTOOL::Role_Cle).toString() + " | " + noeud->text(0) +
                 " | " + noeud->data(0, TreeViewTOOL::Role_Image).toString() + "\n";
        for (int i = 0; i < noeud->childCount(); ++i) parcours(noeud->child(i), niveau + 1);
    };
    // Each top-level item starts its own walk at level 0, so the library node is written without
    // indentation.
    for (int i = 0; i < arbre.topLevelItemCount(); ++i) parcours(arbre.topLevelItem(i), 0);
    return texte;
}

// Lists the first column's text of every node, in node-number order.
QStringList Textes(const TreeViewTOOL& arbre)
{
    QStringList textes;
    // Nodes are numbered from 1; number 0 gives no node, as arbre_initial checks.
    for (int i = 1; i <= arbre.nombre_noeuds(); ++i) textes << arbre.noeud(i)->text(0);
    return textes;
}

}  // namespace

class Arbre_Test : public QObject {
    Q_OBJECT

private slots:
    void arbre_initial()
    {
        TreeViewTOOL arbre;
        Table_Familles table;
        // The counts are set before the build so the checks below can show that the initial build
        // resets them to 0.
        table.Total = 7;
        table.Familles[2].Nombre = 7;
        table.Familles[9].Nom = "RESTE";  // any named row gets a node, in row order
        arbre.Arbre_Initial(table);
        QCOMPARE(Vue(arbre), QStringLiteral("LIB | Librairie Feature | 1\n"
                                            "  Feature3D | Famille Feature3D | 2\n"
                                            "    TYPE1 | TYPE1 | 3\n"
                                            "    TYPE2 | TYPE2 | 3\n"
                                            "    TYPE3 | TYPE3 | 3\n"
                                            "    RESTE | RESTE | 3\n"));
        QCOMPARE(table.Total, 0);
        QCOMPARE(table.Familles[2].Nombre, 0);
        // Six nodes: library, family, the three types and RESTE.
        QCOMPARE(arbre.nombre_noeuds(), 6);
        // Looking a node up by key or by number gives the same item: TYPE2 comes after library,
        // family and TYPE1, so it is node 4.
        QCOMPARE(arbre.noeud(QStringLiteral("TYPE2")), arbre.noeud(4));
        // The image numbers run 1 to 3 (library, family, type), so three images are loaded and
        // every node gets an icon.
        QCOMPARE(arbre.ImageListTOOL().size(), 3);
        for (int i = 1; i <= 6; ++i) QVERIFY(!arbre.noeud(i)->icon(0).isNull());
        QVERIFY(arbre.noeud(0) == nullptr);
        QVERIFY(arbre.noeud(7) == nullptr);
    }

    void compteurs_data()
    {
        QTest::addColumn<int>("type1");
        QTest::addColumn<int>("type2");
        QTest::addColumn<int>("type3");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("avant toute relecture")
            << 0 << 0 << 0
            << QStringList{"Relecture 0 Feature(s)", "Famille Feature3D", "TYPE1 -> 0 Feature(s)",
                           "TYPE2 -> 0 Feature(s)", "TYPE3 -> 0 Feature(s)"};
        QTest::newRow("deux TYPE3 et un TYPE1")
            << 1 << 0 << 2
            << QStringList{"Relecture 3 Feature(s)", "Famille Feature3D", "TYPE1 -> 1 Feature(s)",
                           "TYPE2 -> 0 Feature(s)", "TYPE3 -> 2 Feature(s)"};
        // 32767 + 40000 = 72767 is above 32767. The expected texts show the counts and the total
        // written as given, not wrapped.
        QTest::newRow("grands nombres")
            << 32767 << 40000 << 0
            << QStringList{"Relecture 72767 Feature(s)", "Famille Feature3D",
                           "TYPE1 -> 32767 Feature(s)", "TYPE2 -> 40000 Feature(s)",
                           "TYPE3 -> 0 Feature(s)"};
    }

    void compteurs()
    {
        QFETCH(int, type1);
        QFETCH(int, type2);
        QFETCH(int, type3);
        QFETCH(QStringList, attendu);
        TreeViewTOOL arbre;
        Table_Familles table;
        // The build comes first because it sets the counts back to 0; the counts set afterwards
        // are the ones shown.
        arbre.Arbre_Initial(table);
        table.Familles[1].Nombre = type1;
        table.Familles[2].Nombre = type2;
        table.Familles[3].Nombre = type3;
        // The total is not summed by the tree: "Relecture N" shows Total as given, for example 1 +
        // 0 + 2 = 3.
        table.Total = type1 + type2 + type3;
        arbre.Arbre_Compteurs(table);
        QCOMPARE(Textes(arbre), attendu);
        // A refresh rewrites texts only.
        QCOMPARE(arbre.nombre_noeuds(), 5);
        // A second refresh with the same table gives the same texts, so texts are rewritten and
        // never appended to.
        arbre.Arbre_Compteurs(table);
        QCOMPARE(Textes(arbre), attendu);
    }

    // The walk moves one node per named row of 1..4 and leaves the other nodes alone.
    void rangee_sans_nom_sautee()
    {
        TreeViewTOOL arbre;
        Table_Familles table;
        arbre.Arbre_Initial(table);
        table.Familles[2].Nom.clear();
        table.Familles[4].Nom = "TYPE4";  // no node of its own: the walk must not run past the end
        table.Familles[1].Nombre = 4;
        table.Familles[3].Nombre = 6;
        // With rows 1, 3 and 4 named, the walk writes nodes 3, 4 and 5 and leaves indice at 5.
        std::int16_t indice = 1;
        arbre.Arbre_Familles(indice, table.Familles);
        QCOMPARE(indice, std::int16_t{5});
        QCOMPARE(Textes(arbre),
                 (QStringList{"Librairie Feature", "Famille Feature3D", "TYPE1 -> 4 Feature(s)",
                              "TYPE3 -> 6 Feature(s)", "TYPE4 -> 0 Feature(s)"}));
        // Four named rows for three family nodes: the fourth has no node to write to.
        table.Familles[2].Nom = "TYPE2";
        indice = 1;
        arbre.Arbre_Familles(indice, table.Familles);
        // With four named rows, indice reaches 6, past the five nodes, so nothing is written for
        // TYPE4.
        QCOMPARE(indice, std::int16_t{6});
        // mid(2) skips the library and family nodes, whose texts this walk does not change.
        QCOMPARE(Textes(arbre).mid(2),
                 (QStringList{"TYPE1 -> 4 Feature(s)", "TYPE2 -> 0 Feature(s)",
                              "TYPE3 -> 6 Feature(s)"}));
    }

    // Family names are FEATURE-side bytes; "%2" in a name is no placeholder.
    void nom_de_famille_decode()
    {
        TreeViewTOOL arbre;
        Table_Familles table;
        arbre.Arbre_Initial(table);
        // The literal is split so the hex escape ends at \xe7 and does not take the following 'a'
        // as another hex digit.
        table.Familles[1].Nom =
            "Per\xe7"
            "age %2";
        table.Familles[1].Nombre = 5;
        arbre.Arbre_Compteurs(table);
        QCOMPARE(arbre.noeud(3)->text(0), QStringLiteral("Perçage %2 -> 5 Feature(s)"));
    }
};

QTEST_MAIN(Arbre_Test)
#include "arbre_test.moc"
