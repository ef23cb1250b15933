# What FreeCAD makes of an IGES file: run inside FreeCAD's window (FreeCAD 0.20, Debian's
# `freecad`), headless under Xvfb:
#
#   FICHIER=plaque.igs MODE=open SORTIE=mesure.txt [IMAGE=vue.png] \
#     QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox xvfb-run -a -s "-screen 0 1600x1000x24" \
#     freecad scripts/freecad-mesure.py
#
# MODE=open is File > Open (ImportGui.open), MODE=insert the scripted import (Import.insert).
# SORTIE receives the import time and one line per object (type, label, faces, colours); IMAGE,
# when given, an isometric view of the whole model. FreeCAD crashing leaves SORTIE absent.
import os
import time
import traceback

import FreeCAD
import FreeCADGui

with open(os.environ["SORTIE"], "w") as sortie:
    try:
        fichier = os.environ["FICHIER"]
        mode = os.environ.get("MODE", "open")
        debut = time.time()
        if mode == "open":
            import ImportGui
            ImportGui.open(fichier)
            document = FreeCAD.ActiveDocument
        else:
            import Import
            document = FreeCAD.newDocument("mesure")
            Import.insert(fichier, document.Name)
        document.recompute()
        sortie.write("%s %s : %.1f s, %d objets\n" % (mode, os.path.basename(fichier),
                                                      time.time() - debut,
                                                      len(document.Objects)))
        for objet in document.Objects:
            vue = objet.ViewObject
            diffuses = getattr(vue, "DiffuseColor", None) or []
            couleurs = sorted(set(tuple(round(c, 2) for c in d[:3]) for d in diffuses))
            forme = getattr(objet, "Shape", None)
            sortie.write("  %s %r faces=%s couleurs=%s\n" % (
                objet.TypeId, objet.Label, len(forme.Faces) if forme else "-", couleurs))
        if os.environ.get("IMAGE"):
            vue = FreeCADGui.activeDocument().activeView()
            vue.viewIsometric()
            vue.fitAll()
            FreeCADGui.updateGui()
            vue.saveImage(os.environ["IMAGE"], 1200, 800, "White")
    except Exception:
        sortie.write(traceback.format_exc())
os._exit(0)
