// The seam between the window and the work it runs on a thread of its own.
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <new>
#include <optional>
#include <stdexcept>

#include "travail.h"

using brenvale::Progression;
using brenvale::shell::Issue_Travail;
using brenvale::shell::Travail;

class Travail_Test : public QObject {
    Q_OBJECT

private slots:
    // Whatever a work throws is its outcome, handed to its end on the window's thread; the
    // program goes on.
    void ce_que_lance_un_travail_est_son_issue_data()
    {
        QTest::addColumn<int>("sorte");
        QTest::addColumn<bool>("echouee");
        QTest::addColumn<QString>("cause");
        QTest::newRow("rend la main") << 0 << false << QString();
        QTest::newRow("erreur du noyau")
            << 1 << true << QStringLiteral("matrice de déterminant nul");
        QTest::newRow("memoire epuisee") << 2 << true << QStringLiteral("mémoire insuffisante");
        QTest::newRow("autre chose qu'une exception")
            << 3 << true << QStringLiteral("erreur inattendue");
    }
    void ce_que_lance_un_travail_est_son_issue()
    {
        QFETCH(int, sorte);
        QFETCH(bool, echouee);
        QFETCH(QString, cause);
        Travail travail(nullptr);
        std::optional<Issue_Travail> issue;
        QVERIFY(travail.Lance(
            QStringLiteral("Essai"),
            [sorte](Progression&) {
                switch (sorte) {
                    case 1:
                        throw std::runtime_error("matrice de déterminant nul");
                    case 2:
                        throw std::bad_alloc();
                    case 3:
                        throw 42;
                    default:
                        break;
                }
            },
            [&issue](const Issue_Travail& fin) { issue = fin; }));
        QTRY_VERIFY(issue.has_value());
        QCOMPARE(issue->Echouee, echouee);
        QCOMPARE(issue->Cause, cause);
        QVERIFY(!issue->Annulee);
        QVERIFY(!travail.En_Cours());
    }

    // A cancel is asked for and read by the work, which returns; its end knows it was asked.
    void un_travail_annule_rend_la_main()
    {
        Travail travail(nullptr);
        std::atomic<bool> commence{false};
        std::optional<Issue_Travail> issue;
        travail.Lance(
            QStringLiteral("Essai"),
            [&commence](Progression& progression) {
                commence = true;
                while (!progression.Annulee()) {
                    QThread::msleep(1);
                }
            },
            [&issue](const Issue_Travail& fin) { issue = fin; });
        QTRY_VERIFY(commence.load());
        travail.Annule();
        QTRY_VERIFY(issue.has_value());
        QVERIFY(issue->Annulee);
        QVERIFY(!issue->Echouee);
    }

    // Destroyed while its work runs (a preview window closed while it builds), the seam asks the
    // work to stop and waits for it; the end, whose window is gone, never runs.
    void un_travail_detruit_pendant_qu_il_tourne()
    {
        std::atomic<bool> commence{false};
        std::atomic<bool> rendu{false};
        bool fin_appelee = false;
        {
            Travail travail(nullptr);
            travail.Lance(
                QStringLiteral("Essai"),
                [&](Progression& progression) {
                    commence = true;
                    while (!progression.Annulee()) {
                        QThread::msleep(1);
                    }
                    rendu = true;
                },
                [&fin_appelee](const Issue_Travail&) { fin_appelee = true; });
            QTRY_VERIFY(commence.load());
        }
        QVERIFY(rendu.load());
        QCoreApplication::processEvents();
        QVERIFY(!fin_appelee);
    }
};

QTEST_MAIN(Travail_Test)
#include "travail_test.moc"
