/*
 * Reads an IGES file through Open CASCADE's XDE reader into a tree of Noeud_XDE and renders that
 * tree as indented text. Lecture_XDE transfers the file into a fresh XCAF document and builds one
 * node per free shape with Lecteur::Noeud. Noeud recurses through assembly components and, for a
 * part, counts its faces and the RGB colour each face ends up with. Ecrit_Noeud then prints the
 * tree, two spaces per level.
 */
#include "support/occt/lecture_xde.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <Quantity_Color.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "support/occt/outils_xde.h"

namespace brenvale::test {

std::string Nom_Label(const TDF_Label& label)
{
    Handle(TDataStd_Name) nom;
    // A label without a name attribute gives an empty string.
    if (!label.FindAttribute(TDataStd_Name::GetID(), nom)) {
        return {};
    }
    // XDE decoded the file's bytes as UTF-8; give them back as UTF-8.
    const TCollection_ExtendedString& texte = nom->Get();
    // The buffer holds the UTF-8 length plus one for the terminating NUL; the string is then cut
    // to the length ToUTF8CString returns.
    std::string r(static_cast<std::size_t>(texte.LengthOfCString()) + 1, '\0');
    Standard_PCharacter tampon = r.data();
    r.resize(static_cast<std::size_t>(texte.ToUTF8CString(tampon)));
    return r;
}

Couleur_RVB Vers_RVB(const Quantity_Color& c)
{
    Standard_Real r = 0, v = 0, b = 0;
    // sRGB components in 0..1 are scaled and rounded to 0..255: 0.5 gives lround(127.5), which is
    // 128.
    c.Values(r, v, b, Quantity_TOC_sRGB);
    return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(v * 255)),
            static_cast<int>(std::lround(b * 255))};
}

namespace {

class Lecteur {
public:
    Lecteur(Handle(XCAFDoc_ShapeTool) formes, Handle(XCAFDoc_ColorTool) couleurs)
        : formes_(std::move(formes)), couleurs_(std::move(couleurs))
    {
    }

    Noeud_XDE Noeud(const TDF_Label& label) const
    {
        Noeud_XDE n;
        n.Nom = Nom_Label(label);
        TDF_Label forme = label;
        // A component label is followed to the shape it places, which supplies assembly status,
        // geometry and Nom_Reference, while Nom stays the component's own name.
        if (XCAFDoc_ShapeTool::IsReference(label)) {
            XCAFDoc_ShapeTool::GetReferredShape(label, forme);
            n.Nom_Reference = Nom_Label(forme);
        }
        n.Assemblage = XCAFDoc_ShapeTool::IsAssembly(forme);
        const TopoDS_Shape s = XCAFDoc_ShapeTool::GetShape(forme);
        n.Compose = !s.IsNull() && s.ShapeType() == TopAbs_COMPOUND;
        // An assembly's node holds only its components, in document order; its faces are not
        // measured.
        if (n.Assemblage) {
            TDF_LabelSequence composants;
            XCAFDoc_ShapeTool::GetComponents(forme, composants);
            for (Standard_Integer i = 1; i <= composants.Length(); ++i) {
                n.Enfants.push_back(Noeud(composants.Value(i)));
            }
            return n;
        }
        TDF_LabelSequence sous_formes;
        XCAFDoc_ShapeTool::GetSubShapes(forme, sous_formes);
        // colorees_ is refilled for each part before Mesure_Faces uses it, and no other Noeud call
        // runs between the fill and the last use, so a nested call cannot overwrite it. Surface
        // colour is tried before the generic one.
        colorees_.clear();
        for (Standard_Integer i = 1; i <= sous_formes.Length(); ++i) {
            const TDF_Label& l = sous_formes.Value(i);
            Quantity_Color c;
            if (couleurs_->GetColor(l, XCAFDoc_ColorSurf, c) ||
                couleurs_->GetColor(l, XCAFDoc_ColorGen, c)) {
                const TopoDS_Shape ss = XCAFDoc_ShapeTool::GetShape(l);
                int nb = 0;
                for (TopExp_Explorer e(ss, TopAbs_FACE); e.More(); e.Next()) {
                    ++nb;
                }
                colorees_.push_back({ss, nb, c});
            }
        }
        Mesure_Faces(s, n);
        // Each compound sub-shape also gets its own node, with its faces measured against the same
        // coloured sub-shapes.
        for (Standard_Integer i = 1; i <= sous_formes.Length(); ++i) {
            const TDF_Label& l = sous_formes.Value(i);
            const TopoDS_Shape ss = XCAFDoc_ShapeTool::GetShape(l);
            if (ss.IsNull() || ss.ShapeType() != TopAbs_COMPOUND) {
                continue;
            }
            Noeud_XDE sn;
            sn.Nom = Nom_Label(l);
            sn.Compose = true;
            Mesure_Faces(ss, sn);
            n.Sous_Formes.push_back(std::move(sn));
        }
        return n;
    }

private:
    // A face's colour is its own, or else that of the nearest coloured sub-shape holding it
    // (a wall of several faces is coloured as a whole).
    void Mesure_Faces(const TopoDS_Shape& s, Noeud_XDE& n) const
    {
        for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) {
            ++n.Nb_Faces;
            Quantity_Color c;
            // Faces with no colour found still count in Nb_Faces but add nothing to
            // Couleurs_Faces, so the two sizes differ by the uncoloured faces.
            if (Couleur_Face(e.Current(), c)) {
                n.Couleurs_Faces.push_back(Vers_RVB(c));
            }
        }
        // Sorting makes the colour list independent of face order.
        std::sort(n.Couleurs_Faces.begin(), n.Couleurs_Faces.end());
    }

    bool Couleur_Face(const TopoDS_Shape& face, Quantity_Color& c) const
    {
        if (couleurs_->GetColor(face, XCAFDoc_ColorSurf, c) ||
            couleurs_->GetColor(face, XCAFDoc_ColorGen, c)) {
            return true;
        }
        const Sous_Forme_Coloree* plus_proche = nullptr;
        for (const auto& sf : colorees_) {
            // Sub-shapes with no fewer faces than the best so far are skipped, so the one with the
            // fewest faces wins and the first wins a tie: a face in sub-shapes of 6 and 2 faces
            // takes the colour of the 2-face one.
            if (plus_proche != nullptr && sf.Nb_Faces >= plus_proche->Nb_Faces) {
                continue;
            }
            for (TopExp_Explorer e(sf.Forme, TopAbs_FACE); e.More(); e.Next()) {
                // IsSame matches the same face whatever its orientation.
                if (e.Current().IsSame(face)) {
                    plus_proche = &sf;
                    break;
                }
            }
        }
        if (plus_proche == nullptr) {
            return false;
        }
        c = plus_proche->Couleur;
        return true;
    }

    struct Sous_Forme_Coloree {
        TopoDS_Shape Forme;
        int Nb_Faces = 0;
        Quantity_Color Couleur;
    };
    // The coloured sub-shapes of the shape being measured.
    mutable std::vector<Sous_Forme_Coloree> colorees_;

    Handle(XCAFDoc_ShapeTool) formes_;
    Handle(XCAFDoc_ColorTool) couleurs_;
};

void Ecrit_Noeud(std::string& t, const Noeud_XDE& n, int profondeur)
{
    // Two spaces per level of depth.
    t.append(static_cast<std::size_t>(profondeur) * 2, ' ');
    t += "« " + n.Nom + " »";
    if (!n.Nom_Reference.empty()) {
        t += " -> « " + n.Nom_Reference + " »";
    }
    if (n.Assemblage) {
        t += " assemblage de " + std::to_string(n.Enfants.size());
    } else {
        t += n.Compose ? " composé, " : " ";
        t += std::to_string(n.Nb_Faces) + " face(s), " + std::to_string(n.Couleurs_Faces.size()) +
             " colorée(s)";
    }
    t += '\n';
    for (const auto& e : n.Enfants) {
        Ecrit_Noeud(t, e, profondeur + 1);
    }
    // Sub-shape lines are indented one level deeper and then written at depth 0 after the
    // "sous-forme " prefix, so the prefix carries the indentation.
    for (const auto& e : n.Sous_Formes) {
        t.append(static_cast<std::size_t>(profondeur + 1) * 2, ' ');
        t += "sous-forme ";
        Ecrit_Noeud(t, e, 0);
    }
}

}  // namespace

Document_XDE Lecture_XDE(const std::filesystem::path& fichier, bool visibles_seulement)
{
    Document_XDE resultat;
    Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) document;
    application->NewDocument("MDTV-XCAF", document);
    IGESCAFControl_Reader lecteur;
    // Colour, name and layer modes are on so the document carries what the tree prints;
    // SetReadVisible limits the transfer to visible entities when asked.
    lecteur.SetColorMode(true);
    lecteur.SetNameMode(true);
    lecteur.SetLayerMode(true);
    lecteur.SetReadVisible(visibles_seulement);
    // On a read or transfer failure the document is closed and the result comes back with Lu false
    // and no shapes.
    if (lecteur.ReadFile(fichier.string().c_str()) != IFSelect_RetDone ||
        !lecteur.Transfer(document)) {
        application->Close(document);
        return resultat;
    }
    resultat.Lu = true;
    const Lecteur l(XCAFDoc_DocumentTool::ShapeTool(document->Main()),
                    XCAFDoc_DocumentTool::ColorTool(document->Main()));
    TDF_LabelSequence libres;
    // Free shapes are the top-level ones, those not used as a component of another.
    XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(libres);
    for (Standard_Integer i = 1; i <= libres.Length(); ++i) {
        resultat.Formes_Libres.push_back(l.Noeud(libres.Value(i)));
    }
    application->Close(document);
    return resultat;
}

// Converts an IGES colour number to RGB through the library's own decoding.
Couleur_RVB Couleur_IGES(int numero) { return Vers_RVB(IGESCAFControl::DecodeColor(numero)); }

std::string Texte_Arbre(const Document_XDE& document)
{
    // An unread document prints "(illisible)" followed by its free shapes, of which a failed read
    // leaves none.
    std::string t = document.Lu ? "" : "(illisible)\n";
    for (const auto& n : document.Formes_Libres) {
        Ecrit_Noeud(t, n, 0);
    }
    return t;
}

}  // namespace brenvale::test
