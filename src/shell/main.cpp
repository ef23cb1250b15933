// brenvale: the desktop converter from FEATURE files to IGES.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "brenvale_version.h"
#include "dialogues.h"
#include "fenetre.h"
#include "icones.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvale"));
    QApplication::setApplicationVersion(QStringLiteral(BRENVALE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.brenvale.Brenvale"));
    QApplication::setWindowIcon(brenvale::shell::Icone_Application());

    QCommandLineParser arguments;
    arguments.setApplicationDescription(QStringLiteral("Convertit des fichiers FEATURE en IGES."));
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addPositionalArgument(QStringLiteral("fichier"),
                                    QStringLiteral("Fichier FEATURE à ouvrir au démarrage."),
                                    QStringLiteral("[fichier.feat]"));
    // For screenshots and documentation: render the window into a PNG once the file is read, then
    // leave. Works on the offscreen platform too.
    QCommandLineOption capture(QStringLiteral("capture"),
                               QStringLiteral("Enregistre une image de la fenêtre et quitte."),
                               QStringLiteral("image.png"));
    capture.setFlags(QCommandLineOption::HiddenFromHelp);
    arguments.addOption(capture);
    arguments.process(application);

    brenvale::shell::Dialogues_Qt dialogues;
    brenvale::shell::Feat_Frm fenetre(dialogues);
    fenetre.show();

    const QStringList fichiers = arguments.positionalArguments();
    const QString image = arguments.value(capture);
    // Once the event loop runs, so that the window is on screen while the file is read.
    QTimer::singleShot(0, &fenetre, [&] {
        if (!fichiers.isEmpty()) {
            fenetre.Ouvre_Feature(QFileInfo(fichiers.first()).absoluteFilePath());
        }
        if (!image.isEmpty()) {
            QApplication::processEvents();
            if (!fenetre.grab().save(image, "PNG")) {
                std::fprintf(stderr, "brenvale: impossible d'enregistrer %s\n", qPrintable(image));
                QApplication::exit(1);
                return;
            }
            QApplication::exit(0);
        }
    });
    return QApplication::exec();
}
