// brenvale: the desktop converter from FEATURE files to IGES.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "brenvale_version.h"
#include "demarrage.h"
#include "dialogues.h"
#include "fenetre.h"
#include "icones.h"

int main(int argc, char** argv)
{
    // Without a display Qt would abort with a message in English about its platform plugin. The
    // help and the version need no window: they run on the offscreen platform.
    if (!brenvale::shell::Affichage_Disponible()) {
        const std::vector<std::string_view> options(argv + 1, argv + argc);
        const bool sans_fenetre = std::any_of(options.begin(), options.end(), [](auto o) {
            return o == "-h" || o == "--help" || o == "-v" || o == "--version";
        });
        if (!sans_fenetre) {
            std::fputs(brenvale::shell::Message_Sans_Affichage().toLocal8Bit().constData(), stderr);
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    brenvale::shell::Installe_Traductions_Qt(application);
    QApplication::setApplicationName(QStringLiteral("Brenvale"));
    QApplication::setApplicationVersion(QStringLiteral(BRENVALE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.brenvale.Brenvale"));
    QApplication::setWindowIcon(brenvale::shell::Icone_Application());

    // The help and the version with French descriptions: Qt's own (addHelpOption,
    // addVersionOption) describe them in English whatever the translations.
    QCommandLineParser arguments;
    arguments.setApplicationDescription(QStringLiteral("Convertit des fichiers FEATURE en IGES."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Affiche la version du programme."));
    arguments.addOption(aide);
    arguments.addOption(version);
    arguments.addPositionalArgument(QStringLiteral("fichier"),
                                    QStringLiteral("Fichier FEATURE à ouvrir au démarrage."),
                                    QStringLiteral("[fichier.feat]"));
    // For screenshots and documentation: render the window into a PNG once the files named are
    // read one after the other (their message boxes go to standard error), then leave. Works on
    // the offscreen platform too.
    QCommandLineOption capture(QStringLiteral("capture"),
                               QStringLiteral("Enregistre une image de la fenêtre et quitte."),
                               QStringLiteral("image.png"));
    capture.setFlags(QCommandLineOption::HiddenFromHelp);
    arguments.addOption(capture);
    // The window's outer size for such a picture ("620x800").
    QCommandLineOption taille(QStringLiteral("taille"),
                              QStringLiteral("Taille de la fenêtre pour l'image."),
                              QStringLiteral("LxH"));
    taille.setFlags(QCommandLineOption::HiddenFromHelp);
    arguments.addOption(taille);
    if (!arguments.parse(QApplication::arguments())) {
        std::fprintf(stderr, "brenvale : %s\n%s", qPrintable(arguments.errorText()),
                     qPrintable(arguments.helpText()));
        return 1;
    }
    if (arguments.isSet(aide)) {
        std::fputs(qPrintable(arguments.helpText()), stdout);
        return 0;
    }
    if (arguments.isSet(version)) {
        std::printf("brenvale %s\n", BRENVALE_VERSION);
        return 0;
    }

    const QString image = arguments.value(capture);
    brenvale::shell::Dialogues_Qt dialogues_qt;
    brenvale::shell::Dialogues_Sans_Fenetre dialogues_capture;
    brenvale::shell::Dialogues& dialogues =
        image.isEmpty() ? static_cast<brenvale::shell::Dialogues&>(dialogues_qt)
                        : dialogues_capture;
    brenvale::shell::Feat_Frm fenetre(dialogues);
    if (arguments.isSet(taille)) {
        const QStringList cotes = arguments.value(taille).split(QLatin1Char('x'));
        if (cotes.size() == 2) {
            fenetre.resize(cotes[0].toInt(), cotes[1].toInt());
        }
    }
    fenetre.show();

    const QStringList fichiers = arguments.positionalArguments();
    // Once the event loop runs, so that the window is on screen while the file is read.
    QTimer::singleShot(0, &fenetre, [&] {
        if (image.isEmpty()) {
            if (!fichiers.isEmpty()) {
                fenetre.Ouvre_Feature(QFileInfo(fichiers.first()).absoluteFilePath());
            }
            return;
        }
        // The picture of a session: each file read in turn, its boxes on standard error.
        for (const QString& fichier : fichiers) {
            fenetre.Ouvre_Feature(QFileInfo(fichier).absoluteFilePath());
            fenetre.Attends_Travail();
        }
        QApplication::processEvents();
        if (!fenetre.grab().save(image, "PNG")) {
            std::fprintf(stderr, "brenvale: impossible d'enregistrer %s\n", qPrintable(image));
            QApplication::exit(1);
            return;
        }
        QApplication::exit(0);
    });
    return QApplication::exec();
}
