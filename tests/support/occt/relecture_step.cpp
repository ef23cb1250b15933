/*
 * Reads a STEP file into an XDE document with names and colours on, and turns the first free
 * shape's components into a Lecture_STEP: for each part, its faces placed in the assembly with
 * their area, validity, box, mid-parameter normal and colour. Before the transfer it walks the raw
 * STEP model and checks that every plane face's loops wind the way their role needs, using a
 * signed area about the face's normal taken over the loop's vertices and the points sampled along
 * its arcs. Loading fails, transfer fails and transfer warnings are gathered as "#n: message"
 * lines. Every return path closes the document, and Texte_Lecture prints the result for failure
 * messages.
 */
#include "support/occt/relecture_step.h"

#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_Axis2Placement.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_Circle.hxx>
#include <StepGeom_Direction.hxx>
#include <StepGeom_Plane.hxx>
#include <StepShape_AdvancedFace.hxx>
#include <StepShape_EdgeCurve.hxx>
#include <StepShape_EdgeLoop.hxx>
#include <StepShape_FaceBound.hxx>
#include <StepShape_FaceOuterBound.hxx>
#include <StepShape_HArray1OfFaceBound.hxx>
#include <StepShape_HArray1OfOrientedEdge.hxx>
#include <StepShape_OrientedEdge.hxx>
#include <StepShape_VertexPoint.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "support/occt/outils_xde.h"

namespace brenvale::test {

namespace {

// A null pointer skips that level of message; the "#n" prefix is the iterator's own number, as
// given.
void Ajoute_Messages(const Interface_CheckIterator& liste, std::vector<std::string>* echecs,
                     std::vector<std::string>* avertissements)
{
    for (liste.Start(); liste.More(); liste.Next()) {
        const Handle(Interface_Check)& controle = liste.Value();
        const std::string origine = "#" + std::to_string(liste.Number()) + ": ";
        if (echecs != nullptr) {
            for (Standard_Integer i = 1; i <= controle->NbFails(); ++i) {
                echecs->push_back(origine + controle->CFail(i));
            }
        }
        if (avertissements != nullptr) {
            for (Standard_Integer i = 1; i <= controle->NbWarnings(); ++i) {
                avertissements->push_back(origine + controle->CWarning(i));
            }
        }
    }
}

// Same box as the IGES measures: exact geometry, no tolerance widening; a void box keeps Vide
// true.
Boite_Englobante Boite_De(const TopoDS_Shape& forme)
{
    Boite_Englobante b;
    Bnd_Box boite;
    BRepBndLib::AddOptimal(forme, boite, Standard_False, Standard_False);
    if (!boite.IsVoid()) {
        b.Vide = false;
        boite.Get(b.X_Min, b.Y_Min, b.Z_Min, b.X_Max, b.Y_Max, b.Z_Max);
    }
    return b;
}

// The normal is taken at the middle of the face's UV bounding rectangle, which for a face with
// holes or a curved boundary need not lie on the face itself.
Face_Lue Mesure_Face(const TopoDS_Face& face)
{
    Face_Lue f;
    f.Valide = BRepCheck_Analyzer(face).IsValid();
    GProp_GProps surface;
    BRepGProp::SurfaceProperties(face, surface);
    f.Aire = surface.Mass();
    f.Boite = Boite_De(face);
    Standard_Real u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const BRepAdaptor_Surface adaptateur(face);
    // Derivative order 1 is enough for the normal; 1e-9 is the resolution below which the normal
    // counts as undefined.
    BRepLProp_SLProps proprietes(adaptateur, (u0 + u1) / 2, (v0 + v1) / 2, 1, 1e-9);
    // Where the normal is undefined, at a degenerate point, Normale and Point_Normale stay at
    // zero.
    if (proprietes.IsNormalDefined()) {
        gp_Dir n = proprietes.Normal();
        // The surface normal follows the parameters; a reversed face looks the other way, so it is
        // turned round.
        if (face.Orientation() == TopAbs_REVERSED) {
            n.Reverse();
        }
        f.Normale = {n.X(), n.Y(), n.Z()};
        const gp_Pnt& p = proprietes.Value();
        f.Point_Normale = {p.X(), p.Y(), p.Z()};
    }
    return f;
}

// Reads exactly three coordinates, so the point is taken as 3D.
gp_Pnt Point_De(const Handle(StepGeom_CartesianPoint) & p)
{
    return {p->CoordinatesValue(1), p->CoordinatesValue(2), p->CoordinatesValue(3)};
}

gp_Vec Vecteur_De(const Handle(StepGeom_Direction) & d)
{
    return {d->DirectionRatiosValue(1), d->DirectionRatiosValue(2), d->DirectionRatiosValue(3)};
}

// The vertex is read as a vertex point whose geometry is a cartesian point.
gp_Pnt Sommet_De(const Handle(StepShape_Vertex) & v)
{
    return Point_De(Handle(StepGeom_CartesianPoint)::DownCast(
        Handle(StepShape_VertexPoint)::DownCast(v)->VertexGeometry()));
}

// The points along an edge from its start to its end (the end left out): its start, and for an
// arc of circle seven points between, taken the way the edge runs along its circle.
std::vector<gp_Pnt> Points_Arete(const Handle(StepShape_EdgeCurve) & arete)
{
    const gp_Pnt debut = Sommet_De(arete->EdgeStart());
    const gp_Pnt fin = Sommet_De(arete->EdgeEnd());
    std::vector<gp_Pnt> points{debut};
    const auto cercle = Handle(StepGeom_Circle)::DownCast(arete->EdgeGeometry());
    if (cercle.IsNull()) {
        return points;
    }
    // The circle's placement is read as a 3D axis placement.
    const auto repere = cercle->Position().Axis2Placement3d();
    const gp_Pnt c = Point_De(repere->Location());
    const gp_Vec z = Vecteur_De(repere->Axis()).Normalized();
    gp_Vec x = Vecteur_De(repere->RefDirection());
    // The reference direction loses its component along the axis, so that x is perpendicular to z;
    // y = z × x then completes a right-handed frame.
    x = (x - z * x.Dot(z)).Normalized();
    const gp_Vec y = z.Crossed(x);
    const double r = cercle->Radius();
    // Angle of a point about the centre, measured from x toward y, in (-π, π].
    const auto angle = [&](const gp_Pnt& p) {
        const gp_Vec v(c, p);
        return std::atan2(v.Dot(y), v.Dot(x));
    };
    constexpr double tour = 2 * M_PI;
    const double a = angle(debut);
    // The counterclockwise sweep from start to end in [0, 2π). Adding two turns keeps the argument
    // positive, since the difference is at least -2π. Example: start 3π/4, end -3π/4 gives -3π/2 +
    // 4π = 5π/2, and fmod gives π/2.
    double balayage = std::fmod(angle(fin) - a + 2 * tour, tour);
    // A start and end that coincide make a full circle, not an empty sweep.
    if (debut.Distance(fin) < 1e-7) {
        balayage = tour;
    }
    if (!arete->SameSense()) {
        // An edge running against its circle's sense goes clockwise: a sweep of π/2 becomes -3π/2,
        // and a full turn becomes -2π.
        balayage = balayage == tour ? -tour : balayage - tour;
    }
    // Seven points at k/8 of the sweep; the end is left out for the next edge to supply as its
    // start.
    for (int k = 1; k < 8; ++k) {
        const double t = a + balayage * k / 8;
        points.push_back(c.Translated(x * (r * std::cos(t)) + y * (r * std::sin(t))));
    }
    return points;
}

// For each advanced face on a plane, builds every loop's polygon and records the loops whose
// signed area has the wrong sign for their role.
void Verifie_Boucles_Planes(const Handle(StepData_StepModel) & modele,
                            std::vector<std::string>& mal_orientees)
{
    for (Standard_Integer i = 1; i <= modele->NbEntities(); ++i) {
        const auto face = Handle(StepShape_AdvancedFace)::DownCast(modele->Value(i));
        if (face.IsNull()) {
            continue;
        }
        const auto plan = Handle(StepGeom_Plane)::DownCast(face->FaceGeometry());
        if (plan.IsNull()) {
            continue;
        }
        // The face's side is the plane's axis, reversed when the face does not share its surface's
        // sense.
        gp_Vec normale = Vecteur_De(plan->Position()->Axis()).Normalized();
        if (!face->SameSense()) {
            normale.Reverse();
        }
        const auto limites = face->Bounds();
        for (Standard_Integer j = 1; j <= limites->Length(); ++j) {
            const auto& limite = limites->Value(j);
            // Each bound is read as an edge loop whose edges are edge curves.
            const auto boucle = Handle(StepShape_EdgeLoop)::DownCast(limite->Bound());
            std::vector<gp_Pnt> polygone;
            const auto aretes = boucle->EdgeList();
            for (Standard_Integer k = 1; k <= aretes->Length(); ++k) {
                const auto& orientee = aretes->Value(k);
                auto points =
                    Points_Arete(Handle(StepShape_EdgeCurve)::DownCast(orientee->EdgeElement()));
                if (!orientee->Orientation()) {
                    // Run from the end: the edge's end first, its start left out.
                    points.push_back(Sommet_De(
                        Handle(StepShape_EdgeCurve)::DownCast(orientee->EdgeElement())->EdgeEnd()));
                    // [S, p1..p7] becomes [S, p1..p7, E], reversed [E, p7..p1, S], and after the
                    // pop [E, p7..p1]: run from end to start, with the start left out like the
                    // forward case.
                    std::reverse(points.begin(), points.end());
                    points.pop_back();
                }
                polygone.insert(polygone.end(), points.begin(), points.end());
            }
            // A bound used against its loop's sense reverses the whole polygon.
            if (!limite->Orientation()) {
                std::reverse(polygone.begin(), polygone.end());
            }
            // Half the sum of (a × b)·n over the closed polygon is its area projected on the
            // plane, positive when it runs counterclockwise about n. Example: the unit square
            // (0,0,0), (1,0,0), (1,1,0), (0,1,0) with n = +z gives (0 + 1 + 1 + 0)/2 = 1.
            double aire = 0;
            for (std::size_t k = 0; k < polygone.size(); ++k) {
                const gp_Vec a(polygone[k].XYZ());
                const gp_Vec b(polygone[(k + 1) % polygone.size()].XYZ());
                aire += a.Crossed(b).Dot(normale) / 2;
            }
            const bool exterieure = limite->IsKind(STANDARD_TYPE(StepShape_FaceOuterBound));
            // An outer loop needs a positive area and an inner one a negative area; a zero area is
            // reported in both cases.
            if (exterieure ? aire <= 0 : aire >= 0) {
                // Reported by the face's entity number in the file.
                mal_orientees.push_back(
                    "#" + std::to_string(modele->IdentLabel(face)) +
                    (exterieure ? " : boucle extérieure d'aire " : " : boucle intérieure d'aire ") +
                    std::to_string(aire));
            }
        }
    }
}

}  // namespace

// A new XCAF document per call. When loading fails, the result keeps Lu false and is otherwise
// empty; when the transfer fails, the loading fails and loop reports gathered so far stay.
Lecture_STEP Lit_STEP(const std::filesystem::path& fichier)
{
    Lecture_STEP lecture;
    Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) document;
    application->NewDocument("MDTV-XCAF", document);
    STEPCAFControl_Reader lecteur;
    lecteur.SetColorMode(true);
    lecteur.SetNameMode(true);
    if (lecteur.ReadFile(fichier.string().c_str()) != IFSelect_RetDone) {
        application->Close(document);
        return lecture;
    }
    const Handle(XSControl_WorkSession)& session = lecteur.Reader().WS();
    Ajoute_Messages(session->ModelCheckList(), &lecture.Echecs, nullptr);
    // Checked on the raw model before the transfer, so the loops are judged as the file states
    // them.
    Verifie_Boucles_Planes(lecteur.Reader().StepModel(), lecture.Boucles_Mal_Orientees);
    if (!lecteur.Transfer(document)) {
        application->Close(document);
        return lecture;
    }
    // With false, the transfer's check list holds warnings as well as fails, split here between
    // Echecs and Avertissements.
    Ajoute_Messages(session->TransferReader()->TransientProcess()->CheckList(false),
                    &lecture.Echecs, &lecture.Avertissements);
    lecture.Lu = true;

    const Handle(XCAFDoc_ShapeTool) formes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    const Handle(XCAFDoc_ColorTool) couleurs = XCAFDoc_DocumentTool::ColorTool(document->Main());
    TDF_LabelSequence libres;
    formes->GetFreeShapes(libres);
    lecture.Nb_Formes_Libres = libres.Length();
    if (libres.IsEmpty()) {
        application->Close(document);
        return lecture;
    }
    // Only the first free shape is read; Nb_Formes_Libres tells whether there were others.
    const TDF_Label racine = libres.Value(1);
    lecture.Nom = Nom_Label(racine);
    lecture.Assemblage = XCAFDoc_ShapeTool::IsAssembly(racine);
    TDF_LabelSequence composants;
    // A root that is not an assembly has no components, so Pieces stays empty.
    XCAFDoc_ShapeTool::GetComponents(racine, composants);
    for (Standard_Integer i = 1; i <= composants.Length(); ++i) {
        const TDF_Label& composant = composants.Value(i);
        Piece_Lue piece;
        piece.Nom_Composant = Nom_Label(composant);
        TDF_Label partie;
        XCAFDoc_ShapeTool::GetReferredShape(composant, partie);
        piece.Nom = Nom_Label(partie);
        const TopoDS_Shape forme = XCAFDoc_ShapeTool::GetShape(partie);
        // Each face is moved by the component's placement, so that areas, boxes and normals are
        // those of the assembly's coordinates.
        const TopLoc_Location placement = XCAFDoc_ShapeTool::GetLocation(composant);
        for (TopExp_Explorer e(forme, TopAbs_FACE); e.More(); e.Next()) {
            const TopoDS_Face face = TopoDS::Face(e.Current());
            Face_Lue f = Mesure_Face(TopoDS::Face(face.Moved(placement)));
            Quantity_Color c;
            // The colour is looked up on the part's own, unplaced face: a surface colour first,
            // then a generic one.
            if (couleurs->GetColor(face, XCAFDoc_ColorSurf, c) ||
                couleurs->GetColor(face, XCAFDoc_ColorGen, c)) {
                f.Coloree = true;
                f.Couleur = Vers_RVB(c);
            }
            piece.Aire += f.Aire;
            piece.Faces.push_back(f);
        }
        // The part's box is taken over the whole placed shape, not assembled from the face boxes.
        piece.Boite = Boite_De(forme.Moved(placement));
        lecture.Pieces.push_back(std::move(piece));
    }
    // Closing the document releases it from the application, which is shared across calls.
    application->Close(document);
    return lecture;
}

std::string Texte_Lecture(const Lecture_STEP& lecture)
{
    // "(illisible)" marks a file that was not loaded and transferred; the remaining lines still
    // print whatever was gathered. std::to_string prints areas with six decimals.
    std::string t = lecture.Lu ? "" : "(illisible)\n";
    t += "« " + lecture.Nom + " »" + (lecture.Assemblage ? " assemblage" : "") + ", " +
         std::to_string(lecture.Nb_Formes_Libres) + " forme(s) libre(s)\n";
    for (const auto& p : lecture.Pieces) {
        t += "  « " + p.Nom_Composant + " » -> « " + p.Nom + " » aire " + std::to_string(p.Aire) +
             "\n";
        for (const auto& f : p.Faces) {
            t += "    face aire " + std::to_string(f.Aire) + (f.Valide ? "" : " INVALIDE") +
                 (f.Coloree ? " RVB " + std::to_string(f.Couleur.R) + "," +
                                  std::to_string(f.Couleur.V) + "," + std::to_string(f.Couleur.B)
                            : " sans couleur") +
                 "\n";
        }
    }
    // Messages come after the pieces: fails, then warnings, then badly oriented loops.
    for (const auto& e : lecture.Echecs) {
        t += "échec " + e + "\n";
    }
    for (const auto& a : lecture.Avertissements) {
        t += "avertissement " + a + "\n";
    }
    for (const auto& b : lecture.Boucles_Mal_Orientees) {
        t += "boucle mal orientée " + b + "\n";
    }
    return t;
}

}  // namespace brenvale::test
