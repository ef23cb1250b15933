# Run inside FreeCAD's window by scripts/freecad-arbre (which see): File > Open of FICHIER, then
# the tree as FreeCAD shows it, one object a line with its faces and their colours, into SORTIE;
# IMAGE, when given, receives a picture of the window with the tree unfolded beside an isometric
# view. FUSION=0 unchecks "Enable STEP compound merge" (Edit > Preferences > Import-Export > STEP)
# for this run only; FUSION=1 keeps FreeCAD's default. FreeCAD crashing leaves SORTIE absent.
import os
import traceback

import FreeCAD
import FreeCADGui

COULEURS = {
    (0.0, 0.0, 0.0): "noir",
    (1.0, 0.0, 0.0): "rouge",
    (0.0, 1.0, 0.0): "vert",
    (0.0, 0.0, 1.0): "bleu",
    (1.0, 1.0, 0.0): "jaune",
    (1.0, 0.0, 1.0): "magenta",
    (0.0, 1.0, 1.0): "cyan",
    (1.0, 1.0, 1.0): "blanc",
    (0.8, 0.8, 0.8): "gris (couleur par défaut de FreeCAD)",
}


def couleurs(objet):
    vue = getattr(objet, "ViewObject", None)
    diffuses = getattr(vue, "DiffuseColor", None) or []
    if not diffuses and vue is not None and hasattr(vue, "ShapeColor"):
        diffuses = [vue.ShapeColor]
    noms = []
    for c in sorted(set(tuple(round(v, 2) for v in d[:3]) for d in diffuses)):
        noms.append(COULEURS.get(c, "(%.2f, %.2f, %.2f)" % c))
    return noms


def enfants(objet):
    if objet.TypeId == "App::LinkGroup":
        return list(objet.ElementList)
    if hasattr(objet, "Group"):
        return list(objet.Group)
    return []


def ecrit(sortie, objet, profondeur):
    forme = getattr(objet, "Shape", None)
    faces = len(forme.Faces) if forme is not None else 0
    ligne = "%s%s (%s)" % ("  " * profondeur, objet.Label, objet.TypeId)
    if faces:
        ligne += " : %d face(s)" % faces
        noms = couleurs(objet)
        if noms:
            ligne += ", " + ", ".join(noms)
    sortie.write(ligne + "\n")
    for enfant in enfants(objet):
        ecrit(sortie, enfant, profondeur + 1)


with open(os.environ["SORTIE"], "w", encoding="utf-8") as sortie:
    try:
        fichier = os.environ["FICHIER"]
        fusion = os.environ.get("FUSION", "0") == "1"
        FreeCAD.ParamGet("User parameter:BaseApp/Preferences/Mod/Import/hSTEP").SetBool(
            "ReadShapeCompoundMode", fusion)
        # A plain white background for the picture, instead of the default gradient.
        vues = FreeCAD.ParamGet("User parameter:BaseApp/Preferences/View")
        vues.SetBool("Simple", True)
        vues.SetBool("Gradient", False)
        vues.SetUnsigned("BackgroundColor", 0xFFFFFF00)
        # What File > Open calls for a STEP or IGES file ("with colors").
        import ImportGui

        ImportGui.open(fichier)
        document = FreeCAD.ActiveDocument
        document.recompute()
        sortie.write("FreeCAD %s, Fichier > Ouvrir de %s (fusion des composés STEP %s) : "
                     "%d objet(s)\n" % (".".join(FreeCAD.Version()[:3]), os.path.basename(fichier),
                                        "activée" if fusion else "désactivée",
                                        len(document.Objects)))
        racines = [o for o in document.Objects if not o.InList]
        for racine in racines:
            ecrit(sortie, racine, 0)
        if os.environ.get("IMAGE"):
            import subprocess

            from PySide import QtCore, QtGui

            fenetre = FreeCADGui.getMainWindow()
            fenetre.showMaximized()
            # The tree wide and tall enough for the features' names.
            for dock in fenetre.findChildren(QtGui.QDockWidget):
                if dock.objectName() == "Combo View":
                    fenetre.resizeDocks([dock], [460], QtCore.Qt.Horizontal)
                    for partage in dock.findChildren(QtGui.QSplitter):
                        partage.setSizes([800, 100])
            vue = FreeCADGui.activeDocument().activeView()
            vue.viewIsometric()
            vue.fitAll()
            for _ in range(10):
                FreeCADGui.updateGui()
                for arbre in fenetre.findChildren(QtGui.QTreeWidget):
                    arbre.expandAll()
                QtCore.QThread.msleep(300)
            # The 3D view is drawn by OpenGL, which a grab of the window leaves blank: the screen
            # is taken instead.
            subprocess.run(["import", "-window", "root", os.environ["IMAGE"]], check=True)
    except Exception:
        sortie.write(traceback.format_exc())
# FreeCAD would save its settings on the way out: leave them as they were.
os._exit(0)
