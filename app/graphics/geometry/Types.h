// Small enumerations shared across the graphics engine.
#ifndef GRAPHICS_GEOMETRY_TYPES_H
#define GRAPHICS_GEOMETRY_TYPES_H

namespace graphics {

// The nine places of a box, always meant on the unrotated box.
enum BoxPoint : int {
    BoxPointTopLeft = 0,
    BoxPointTopRight = 1,
    BoxPointBottomRight = 2,
    BoxPointBottomLeft = 3,
    BoxPointCenter = 4,
    BoxPointLeft = 5,
    BoxPointTop = 6,
    BoxPointRight = 7,
    BoxPointBottom = 8
};

enum SideType : int { SideTypeLeft = 0, SideTypeTop = 1, SideTypeRight = 2, SideTypeBottom = 3 };

// Unit mode of a view and of a paint context.
enum GraphicUnits : int { GraphicUnitsMillimetres = 0, GraphicUnitsPixels = 1 };

// What a painting view shows; element painters choose their editing aids by it.
enum ViewTarget : int {
    ViewTargetView = 0,
    ViewTargetEditor = 1,
    ViewTargetEditorDesign = 2,
    ViewTargetPrintPreview = 3,
    ViewTargetTableEditor = 5
};

// Kind of a two-colour gradient: a vertical linear fill or a checkerboard.
enum GradientType : int { GradientTypeLinear = 0, GradientTypeCheckerboard = 1 };

// The editor that opens an element dialog: the page editor or the theme editor.
enum EditorMode : int { EditorModePage = 0, EditorModeTheme = 1 };

// How the editor arranges the selection in a rectangle.
enum ArrangeType : int {
    ArrangeTypeCenter = 0,
    ArrangeTypeCenterVertical = 1,
    ArrangeTypeCenterHorizontal = 2,
    ArrangeTypeFitTo = 3,
    ArrangeTypeFitToVertical = 4,
    ArrangeTypeFitToHorizontal = 5
};

// The folders that the editor remembers for its file dialogs.
enum PathType : int { PathTypeLoadImages = 0, PathTypeLoadBackground = 1 };

} // namespace graphics

#endif
