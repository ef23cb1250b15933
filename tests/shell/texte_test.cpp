// Decoding the core's bytes for display: UTF-8 where the bytes form it, Windows-1252 elsewhere.
#include <QTest>

#include "texte.h"

using brenvale::shell::Texte_Affichable;

class Texte_Test : public QObject {
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("ascii") << QByteArray("Ecriture IGES 3 Oblong(s)")
                               << QStringLiteral("Ecriture IGES 3 Oblong(s)");
        QTest::newRow("message du systeme en UTF-8")
            << QByteArray("Fin de Relecture : 2 Feature(s) trouv\xc3\xa9(s)")
            << QStringLiteral("Fin de Relecture : 2 Feature(s) trouvé(s)");
        QTest::newRow("nom FEATURE en 1252") << QByteArray(
                                                    "Per\xe7"
                                                    "age \xe9tag\xe9")
                                             << QStringLiteral("Perçage étagé");
        // In Windows-1252 the bytes 0x80 to 0x9F are printable characters such as the euro sign
        // and typographic quotes, not the C1 controls Latin-1 would give.
        QTest::newRow("zone 80-9F de 1252")
            << QByteArray("\x80 \x8c\x9c \x93x\x94 \x96 \x99") << QString::fromUtf8("€ Œœ “x” – ™");
        // One replacement mark per undefined byte, so the length stays five.
        QTest::newRow("octets non definis de 1252")
            << QByteArray("\x81\x8d\x8f\x90\x9d")
            << QString(5, QChar(0xFFFD));  // shown as replacement marks, not as invisible controls
        // The choice is made per run of bytes, not for the whole line: the valid two-byte sequence
        // decodes as UTF-8 and the lone byte after TYPE as 1252, both giving é.
        QTest::newRow("ligne mixte") << QByteArray("Type de feature non trait\xc3\xa9TYPE\xe9")
                                     << QStringLiteral("Type de feature non traitéTYPEé");
        QTest::newRow("UTF-8 sur 3 et 4 octets")
            << QByteArray("\xe2\x82\xac \xf0\x9f\x94\xa9") << QString::fromUtf8("€ 🔩");
        // A lead byte with no continuation at the end is not UTF-8, so that byte alone falls back
        // to its 1252 character.
        QTest::newRow("suite tronquee en fin") << QByteArray("ab\xc3") << QStringLiteral("abÃ");
        // An overlong encoding is refused as UTF-8; each of its two bytes is decoded on its own in
        // 1252.
        QTest::newRow("forme trop longue") << QByteArray("\xc0\xaf") << QStringLiteral("À¯");
        // An encoded surrogate is refused as UTF-8, so its three bytes are read as three 1252
        // characters.
        QTest::newRow("surrogate code en UTF-8")
            << QByteArray("\xed\xa0\x80") << QString::fromUtf8("í\u00a0€");
        QTest::newRow("vide") << QByteArray() << QString();
    }

    void decode()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, attendu);
        // The view is built with the array's explicit size, so the decoder sees every byte,
        // including any nul.
        QCOMPARE(Texte_Affichable(
                     std::string_view(octets.constData(), static_cast<std::size_t>(octets.size()))),
                 attendu);
    }

    void octet_nul_garde()
    {
        const std::string octets("a\0b", 3);
        // A nul inside the bytes is kept as a character: the result has three characters, so the
        // length comes from the view, not from a terminating zero.
        QCOMPARE(Texte_Affichable(octets).size(), 3);
    }
};

QTEST_APPLESS_MAIN(Texte_Test)
#include "texte_test.moc"
