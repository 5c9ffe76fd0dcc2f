// The page editor: a canvas view that edits the document it shows. It keeps
// a selection with handles, drags elements with the drag controllers, runs
// every change as an undoable operation through its own history and tells
// its owner of changes through a listener and seven notification hubs.
#ifndef GRAPHICS_EDITOR_EDITOR_H
#define GRAPHICS_EDITOR_EDITOR_H

#include <functional>
#include <vector>

#include <wx/filename.h>
#include <wx/xrc/xmlreshandler.h>

#include "graphics/components/EventHub.h"
#include "graphics/elements/GraphicShape.h"
#include "graphics/geometry/Types.h"
#include "graphics/pictures/Picture.h"
#include "graphics/view/DragController.h"
#include "graphics/view/GraphicHandle.h"
#include "graphics/view/View.h"

class wxBitmap;
class wxTimer;
class wxTimerEvent;
class wxMouseCaptureLostEvent;
class wxKeyEvent;
class wxMenuEvent;
class wxUpdateUIEvent;

namespace graphics {

class CGraphicText;
class CGraphicTable;
class CGraphicImage;
class CGraphicTextCircle;
class CFreeForm;

namespace components {

class COperation;
class COperationElement;
class COperationHistory;
class COperationStackElement;
class CDragController;
class CDragInfos;
class CGraphicHandle;
class CGraphicHandleRotate;

// Command ids of the editor. The three ranges hold 101 ids each.
enum : int {
    ID_EDITOR_CONTROL_CLICKED = 5199,
    ID_EDITOR_SELECT_ALL = 5200,
    ID_EDITOR_UNDO = 5201,
    ID_EDITOR_REDO = 5202,
    ID_EDITOR_EDIT = 5203,
    ID_EDITOR_CLEAR = 5204,
    ID_EDITOR_DRAG_TIMER = 5205,
    ID_EDITOR_USE_AS_BACKGROUND = 5206,
    ID_EDITOR_EDIT_BACKGROUND = 5207,
    ID_EDITOR_CLEAR_BACKGROUND = 5208,
    ID_EDITOR_DELETE = 5209,
    ID_EDITOR_CUT = 5210,
    ID_EDITOR_COPY = 5211,
    ID_EDITOR_PASTE = 5212,
    ID_EDITOR_PASTE_AND_RESIZE = 5213,
    ID_EDITOR_DUPLICATE = 5214,
    ID_EDITOR_TO_FRONT = 5215,
    ID_EDITOR_TO_BACK = 5216,
    ID_EDITOR_ADD_TEXT = 5217,
    ID_EDITOR_ADD_TEXT_CIRCLE = 5218,
    ID_EDITOR_TRANSPARENT_HIT = 5219,
    ID_EDITOR_ADD_TABLE = 5220,
    ID_EDITOR_ROTATE_LEFT = 5221,
    ID_EDITOR_MIRROR_X = 5222,
    ID_EDITOR_MIRROR_Y = 5223,
    ID_EDITOR_IMAGE_FIT_TO_BITMAP = 5224,
    ID_EDITOR_EDIT_CONTENT_ID = 5225,
    ID_EDITOR_ROTATE_RIGHT = 5226,
    ID_EDITOR_ADD_IMAGE = 5227,
    ID_EDITOR_ADD_SHAPE = 5228,
    ID_EDITOR_ZOOM_SELECTION = 5229,
    ID_EDITOR_GROUP = 5230,
    ID_EDITOR_UNGROUP = 5231,
    ID_EDITOR_MOVE_RESIZE = 5232,
    ID_EDITOR_TEXT_FIELD_FIRST = 5233,
    ID_EDITOR_TEXT_FIELD_LAST = 5333,
    ID_EDITOR_ASSIGN_TO_FIRST = 5334,
    ID_EDITOR_ASSIGN_TO_LAST = 5434,
    ID_EDITOR_POPUP_INFO_FIRST = 5435,
    ID_EDITOR_POPUP_INFO_LAST = 5535
};

// Entries a menu range can carry; more are left out.
inline constexpr int EDITOR_RANGE_SIZE = 101;

// Feature switches of the editor in the view's capability word.
enum : int {
    CAP_INSERT = 0x1,
    CAP_EDIT = 0x4,
    CAP_FIT_TO_BITMAP = 0x8,
    CAP_CLEAR = 0x10,
    CAP_TO_FRONT = 0x20,
    CAP_TO_BACK = 0x40,
    CAP_ROTATE_LEFT = 0x80,
    CAP_ROTATE_RIGHT = 0x100,
    CAP_MIRROR_X = 0x200,
    CAP_MIRROR_Y = 0x400,
    CAP_CUT = 0x800,
    CAP_COPY = 0x1000,
    CAP_PASTE = 0x2000,
    CAP_DELETE = 0x4000,
    CAP_TOOLTIPS = 0x8000,
    CAP_BACKGROUND = 0x10000,
    CAP_ARRANGE = 0x20000,
    CAP_DUPLICATE = 0x40000,
    CAP_ROTATE_HANDLE = 0x80000,
    CAP_AUTO_SCROLL = 0x100000,
    CAP_INSERT_SHAPE = 0x200000,
    CAP_CONTEXT_MENU = 0x400000,
    CAP_MOUSE_SELECT = 0x800000,
    CAP_GROUP = 0x1000000,
    CAP_MOVE_RESIZE = 0x4000000,
    CAP_EDITOR_DEFAULT = 0x1ffffff
};

// What the editor's owner hears and may veto.
class IEditorListener : public virtual zuvo::IBase {
public:
    virtual void OnPopulateInsertMenu(wxMenu* menu) = 0;
    virtual void OnPopulateEditMenu(wxMenu* menu) = 0;
    virtual void OnNewElementAdded(CGraphicElement* element) = 0;
    // False stops the step before the history is touched.
    virtual bool OnPerformOperation(COperation* op, bool undo, bool redo) = 0;
    virtual void OnPerformedOperation(COperation* op, bool undo, bool redo) = 0;
    // Setting handled makes the answer the edit's operation.
    virtual zuvo::P<COperation> OnEditElement(CGraphicElement* element, bool& handled) = 0;
    virtual void OnSelectionChanged() = 0;
    virtual void OnChangeDefaultPath(PathType type, wxFileName const& path) = 0;
};

typedef CCustomEventHub<CNotifyEventFunction, CNotifyEvent> CEditorHub;

// One arrange choice of the context menu: how and where to.
struct SPopupInfo {
    ArrangeType type;
    SRect rect;
};

// Compares two bitmaps pixel by pixel (red, green and blue) over the first
// one's area. Empty when they agree there, else the first differing pixel as
// "x,y 1:r,g,b 2:r,g,b"; a pixel outside the second bitmap counts as differing
// ("2:-"). An invalid or null bitmap gives "invalid".
wxString CompareImages(wxBitmap* first, wxBitmap* second);

class CEditor : public CView {
public:
    // Fields only; nothing but Create may be called before Create succeeds.
    CEditor();
    CEditor(wxWindow* parent, int id, wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize,
            long style = 0);
    ~CEditor() override;

    // The window (no style), then Construct; false leaves the editor unconstructed.
    bool Create(wxWindow* parent, int id, wxPoint const& pos = wxDefaultPosition,
                wxSize const& size = wxDefaultSize);
    void Construct();
    bool IsConstructed() const { return m_pHistory != nullptr; }

    // ---------------------------------------------------------- added operations
    virtual bool IsThemeEditor() { return false; }
    virtual EditorMode GetEditorMode() { return EditorModePage; }
    virtual void PaintScrollingHints(SViewContext& context);
    virtual void PaintGraphicAreas(SViewContext& context);
    virtual void PaintDesignerInfos(SViewContext const& context, CGraphicElement* element);
    // For subclasses; paints nothing here.
    virtual void PaintEditorInfos(SViewContext const& context, CGraphicElement* element);
    // The unperformed operation of an edit of the element, null when there
    // is nothing to do (no dialog for the kind, or cancelled). A listener
    // that sets handled answers instead.
    virtual zuvo::P<COperationElement> EditElement(CGraphicElement* element);
    virtual zuvo::P<COperationElement> EditGraphicText(CGraphicText* text);
    virtual zuvo::P<COperationElement> EditGraphicTable(CGraphicTable* table);
    virtual zuvo::P<COperationElement> EditGraphicImage(CGraphicImage* image);
    virtual zuvo::P<COperationElement> EditGraphicShape(CGraphicShape* shape);

    // The file and message prompts of the editor's own routines; tests and
    // embedders may replace them. openFile answers false when cancelled.
    struct SPrompts {
        bool (*openFile)(wxWindow* parent, wxString const& title, wxString const& filter, wxString const& folder,
                         wxString& path);
        void (*message)(wxString const& text, wxString const& caption);
    };
    static SPrompts& Prompts();
    static SPrompts DefaultPrompts();
    // The file-dialog filter of images: the visible text names five kinds,
    // the pattern lets through png, jpg, jpeg, bmp, gif, tif and tiff in any
    // letter case. The key is that of the first entry's text.
    static wxString ImageFileFilter(char const* key);
    // The picture of the file; invalid when it cannot be read as an image
    // (wxutil::LoadPictureFile). One whose header declares more than
    // MaxPicturePixels is not decoded: tooLarge, when given, gets its size.
    static wxBitmap LoadImageFile(wxString const& path, wxSize* tooLarge = nullptr);
    // The same as a picture kept as the file's bytes (graphics::CPicture):
    // not decoded whole but to a level a view of it needs, which the cache
    // keeps; null when it cannot be read or does not decode. One wider or
    // higher than maxSide pixels (0: no limit) is scaled to fit, from its
    // level that covers that size, and kept as the bytes it is encoded to
    // (PNG where it came from a lossless file).
    static PictureRef LoadPictureFile(wxString const& path, int maxSide, wxSize* tooLarge = nullptr);

    // ---------------------------------------------------------- state
    void SetReadOnly(bool readOnly);
    bool GetReadOnly() const { return m_bReadOnly; }
    void SetModified(bool modified) { m_bModified = modified; }
    bool GetModified() const { return m_bModified; }
    void SetShowEditorInfos(bool show);
    bool GetShowEditorInfos() const { return m_bShowEditorInfos; }
    void SetViewTarget(ViewTarget target);
    ViewTarget GetViewTarget() const { return m_viewTarget; }
    void SetGraphicAreas(CGraphicControls* areas) { m_pGraphicAreas = areas; }
    zuvo::P<CGraphicControls> GetGraphicAreas() const { return m_pGraphicAreas; }
    // Types other than 0 and 1 are ignored (read as an empty name).
    void SetDefaultPath(PathType type, wxFileName const& path);
    wxFileName GetDefaultPath(PathType type) const;
    void SetEditorListener(IEditorListener* listener) { m_pEditorListener = listener; }
    zuvo::P<IEditorListener> GetEditorListener() const { return m_pEditorListener; }
    wxTimer* GetDragTimer() const { return m_pDragTimer; }

    zuvo::P<CEditorHub> GetElementsEditedHub() const { return m_pElementsEditedHub; }
    zuvo::P<CEditorHub> GetHistoryChangedHub() const { return m_pHistoryChangedHub; }
    zuvo::P<CEditorHub> GetSelectionChangedHub() const { return m_pSelectionChangedHub; }
    zuvo::P<CEditorHub> GetDocumentChangedHub() const { return m_pDocumentChangedHub; }
    zuvo::P<CEditorHub> GetModifiedHub() const { return m_pModifiedHub; }
    zuvo::P<CEditorHub> GetNewElementAddedHub() const { return m_pNewElementAddedHub; }
    zuvo::P<CEditorHub> GetControlClickedHub() const { return m_pControlClickedHub; }

    // ---------------------------------------------------------- view overrides
    // Null empties history and selection and hands null to the view.
    void SetGraphicDocument(CGraphicDocument* document) override;
    void ClearLayers() override;
    void ClearAll() override;
    void UpdateViewContext(SViewContext* context) override;
    void UpdateContentRect(SRect const& rect) override;

    // ---------------------------------------------------------- operations and undo
    bool PerformOperation(COperation* op);
    // Through the history only: no listener, no notification.
    bool DoOperation(COperation* op);
    bool BeforePerformOperation(COperation* op, bool undo, bool redo);
    void AfterPerformOperation(COperation* op, bool undo, bool redo);
    void Undo();
    void Redo();
    void OnUndoButtonClick(wxCommandEvent& event);
    void OnRedoButtonClick(wxCommandEvent& event);
    void ClearUndo();
    zuvo::P<COperation> GetUndoOperation() const;
    zuvo::P<COperation> GetRedoOperation() const;
    bool UndoAvailable() const;
    bool RedoAvailable() const;

    void NewElementAdded(CGraphicElement* element);
    void Modified();
    void DocumentChanged();
    void SelectionChanged();
    void HistoryChanged();
    void ElementsEdited();
    void ControlClicked(CGraphicControl* control, int id);

    // ---------------------------------------------------------- content ids and tags
    void OnEditContentId(wxCommandEvent& event);
    void OnTextFieldClick(wxCommandEvent& event);
    void OnAssignToClick(wxCommandEvent& event);
    void OnTransparentHitTest(wxCommandEvent& event);

    // ---------------------------------------------------------- background
    bool HasBackgroundElements();
    // The layers beneath the page and the page itself, as the same elements.
    zuvo::P<CGraphicDocument> GetBackgroundGraphic();
    // Null bitmap: asks for a file. The caller keeps a bitmap it passes.
    zuvo::P<CGraphicImage> EditBackgroundElement(wxBitmap* bitmap);
    // The same of a picture as it is kept (null, or one without pixels,
    // gives none).
    zuvo::P<CGraphicImage> EditBackgroundPicture(PictureRef const& picture);
    void UseElementAsBackground(CGraphicImage* image);
    void ClearBackgroundElements();
    void OnEditBackground(wxCommandEvent& event);
    void OnClearBackground(wxCommandEvent& event);
    void OnUseAsBackground(wxCommandEvent& event);

    // ---------------------------------------------------------- element editing
    void OnSelectionEdit(wxCommandEvent& event);
    void OnImageFitToBitmap(wxCommandEvent& event);

    // ---------------------------------------------------------- insertion
    // start + k * (step, step) for the smallest k >= 0 that no element's
    // centre occupies.
    SPoint GetFreeCenterForInsert(SPoint start, double step);
    // A position with both coordinates >= 0 is the top-left corner; any
    // other asks for a free place.
    zuvo::P<CGraphicText> AddNewText(double x, double y, bool select, wxString contentId);
    zuvo::P<CGraphicTextCircle> AddNewTextCircle(double x, double y, bool select, wxString contentId);
    zuvo::P<CGraphicImage> AddNewImage(double x, double y, bool select, wxBitmap* bitmap);
    // The same showing the picture as it is kept (shared, not copied).
    zuvo::P<CGraphicImage> AddNewPicture(double x, double y, bool select, PictureRef const& picture);
    zuvo::P<CGraphicShape> AddNewShape(double x, double y, bool select, CGraphicShape::ShapeType shape,
                                       CFreeForm* freeForm);
    zuvo::P<CGraphicTable> AddNewTable(double x, double y, CGraphicTable* table, bool select);
    // Always the default table, always selected.
    zuvo::P<CGraphicTable> AddNewTable(double x, double y, wxString text, bool select);
    void OnAddText(wxCommandEvent& event);
    void OnAddTextCircle(wxCommandEvent& event);
    void OnAddImage(wxCommandEvent& event);
    void OnAddShape(wxCommandEvent& event);
    void OnAddTable(wxCommandEvent& event);
    // The point of the last context menu, which the Insert commands use as
    // the top-left corner; before the first one they centre the new element
    // about GetDefaultInsertCenter (the next free place from there).
    SPoint GetInsertPosition() const { return m_insertPosition; }
    void SetInsertPosition(SPoint position) {
        m_insertPosition = position;
        m_hasInsertPosition = true;
    }
    bool HasInsertPosition() const { return m_hasInsertPosition; }
    // The middle of the page in view; where the page's mask hides it (a
    // disc's hole), the middle of the first stretch straight above that the
    // mask shows (the disc's ring).
    SPoint GetDefaultInsertCenter();

    // ---------------------------------------------------------- clipboard
    void CopySelectionToClipboard();
    void CutSelectionToClipboard();
    void DuplicateSelection();
    void PasteFromClipboard();
    void PasteGraphicDocumentFromClipboardAndResize();
    bool IsClipboardDataAvailable();
    void OnSelectionCopy(wxCommandEvent& event);
    void OnSelectionCut(wxCommandEvent& event);
    void OnSelectionDuplicate(wxCommandEvent& event);
    void OnSelectionPaste(wxCommandEvent& event);
    void OnSelectionPasteAndResize(wxCommandEvent& event);

    // ---------------------------------------------------------- arrangement
    void ChangeZOrderSelection(bool front);
    void MirrorSelection(AxisType axis);
    void RotateSelection(double angle);
    void RotateSelectionLeftRight(bool left);
    void OnSelectionToFront(wxCommandEvent& event);
    void OnSelectionToBack(wxCommandEvent& event);
    void OnMirrorX(wxCommandEvent& event);
    void OnMirrorY(wxCommandEvent& event);
    void OnRotateRight(wxCommandEvent& event);
    void OnRotateLeft(wxCommandEvent& event);
    void ClearPopupInfos();
    int AddPopupInfo(ArrangeType type, SRect rect);
    int GetPopupInfoCount() const { return static_cast<int>(m_popupInfos.size()); }
    void ArrangeSelectionToRect(ArrangeType type, SRect rect);
    void MoveOrResizeDialog();
    void DeleteSelection();
    void ClearSelectedElements();
    void OnMoveResizeDialog(wxCommandEvent& event);
    void OnSelectionDelete(wxCommandEvent& event);
    void OnSelectionClear(wxCommandEvent& event);

    // ---------------------------------------------------------- selection
    // Each repaints only when the selection changed and never announces it.
    void AddSelection(CGraphicElement* element, bool createHandles);
    // The element and every unselected member of its groups.
    void AddSelectionAndGroup(CGraphicElement* element, bool createHandles);
    void ClearSelections(bool createHandles);
    void SelectAll();
    int GetSelectedCount() const { return static_cast<int>(m_selection.size()); }
    // No index check.
    zuvo::P<CGraphicElement> GetSelected(int index) const { return m_selection[static_cast<size_t>(index)]; }
    bool IsSelected(CGraphicElement* element) const;
    // The union (commonOnly false) or the intersection of the selection's groups, ascending.
    std::vector<int> GetSelectionGroups(bool commonOnly) const;
    SRect GetSelectionBoundingBox() const;
    void ZoomSelection();
    void OnZoomSelectionClick(wxCommandEvent& event);
    void OnSelectAllClick(wxCommandEvent& event);
    void GroupSelection();
    void UngroupSelection();
    void OnGroupSelection(wxCommandEvent& event);
    void OnUngroupSelection(wxCommandEvent& event);
    void AddSelectionToOperation(COperationElement* op) const;
    void CreateHandles();
    void UpdateHandles();
    zuvo::P<CDragInfos> CreateDragInfos();
    zuvo::P<CGraphicControls> GetHandles() const { return m_pHandles; }
    zuvo::P<CGraphicHandle> GetHandle(BoxPoint point) const { return m_pHandle[point]; }
    zuvo::P<CGraphicHandleRotate> GetRotateHandle() const { return m_pRotateHandle; }

    // ---------------------------------------------------------- mouse and drag
    void OnObjectMouseDown(wxMouseEvent& event, CGraphicBase* object) override;
    void OnObjectMouseMove(wxMouseEvent& event, CGraphicBase* object) override;
    void OnObjectDblClick(wxMouseEvent& event, CGraphicBase* object) override;
    void OnObjectUpdateCusor(CGraphicBase* object) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnMouseUp(wxMouseEvent& event) override;
    void OnMouseLeave(wxMouseEvent& event) override;
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    // The focus frame comes and goes with the keyboard.
    void OnFocusChanged(wxFocusEvent& event);
    void OnGraphicControlClicked(wxCommandEvent& event);
    void OnDragTimer(wxTimerEvent& event);
    void BeginDrag(CDragController* controller, int x, int y);
    void UpdateDrag();
    void EndDrag(bool abort);
    bool IsDragging() const { return m_pDragController != nullptr; }
    zuvo::P<CDragController> GetDragController() const { return m_pDragController; }
    void SetDragRange(SRect const& range);
    SRect GetDragRange() const { return m_dragRange; }
    // Appends what the editor offers for the selection at the client point
    // to the caller's menu; insertItems adds the Insert submenu and, with
    // nothing selected, the background entries. Always moves the insert
    // position to the point and empties the arrange choices.
    virtual void GetContextMenuForSelection(wxMenu* menu, int x, int y, bool insertItems);
    virtual void OnPopupInfo(wxCommandEvent& event);
    std::vector<SPopupInfo> const& GetPopupInfos() const { return m_popupInfos; }
    // Edits the one selected element and performs the edit.
    virtual void EditSelectedElement();

    // ---------------------------------------------------------- commands, menus, tool bar, keys
    // The command's text, then a tab and the accelerator when one is given;
    // ids without a text of the editor's own get the view's answer.
    wxString GetTextForID(int id, wxString accelerator) override;
    virtual void SetMenuEdit(wxMenu* menu);
    virtual void SetMenuInsert(wxMenu* menu);
    virtual void SetMenuElement(wxMenu* menu);
    void SetMenuView(wxMenu* menu) override;
    // The caller realizes the tool bar.
    void SetToolBar(wxWindow* parent, wxToolBar* toolBar) override;
    void AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) override;

    void OnUpdateIsNotReadonly(wxUpdateUIEvent& event);
    void OnUpdateHasSelection(wxUpdateUIEvent& event);
    void OnUpdateHasOneSelection(wxUpdateUIEvent& event);
    void OnUpdateHasItems(wxUpdateUIEvent& event);
    void OnUpdateToFrontBack(wxUpdateUIEvent& event);
    void OnUpdateClearBackground(wxUpdateUIEvent& event);
    // Reads the clipboard state kept by CClipboardWatch, never the clipboard.
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnUpdateUndoRedo(wxUpdateUIEvent& event);
    // A menu of the editor opens: the clipboard state is asked afresh.
    void OnMenuOpen(wxMenuEvent& event);

    // ---------------------------------------------------------- painting
    void PaintTo(SViewContext& context) override;
    void PaintAfter(SViewContext& context) override;
    void PaintLayer(SViewContext& context, SViewLayer const& layer) override;
    void PaintInfos(SViewContext& context) override;
    void PaintEditorInfosForDocument(SViewContext& context, CGraphicDocument* document);
    // How a page-area label of the text size fits the area (pixels): 0 not
    // at all, 1 horizontally, 2 upright.
    static int GetAreaLabelPlacement(SRect const& area, wxSize const& text);

    // ---------------------------------------------------------- auto-scroll and drag pictures
    bool IsScrollingHintVisible(SideType side) const;
    // Client pixels.
    SRect GetScrollingHintRect(SideType side);
    // One timer step with the mouse at the client position.
    void AutoScrollStep(wxPoint mouse);
    double GetScrollSpeed(SideType side) const { return m_scrollSpeed[side]; }
    void CreateDragBuffer(SViewContext& context);
    wxBitmap* GetDragBuffer() const { return m_pDragBuffer; }
    wxBitmap* GetDragBitmap() const { return m_pDragBitmap; }
    zuvo::P<CGraphicDocument> GetDragDocument() const { return m_pDragDocument; }

protected:
    // A hub event: type wxEVT_NULL, the id and the subject.
    static void Fire(CEditorHub* hub, int id, CGraphicBase* subject);

    bool m_bModified;
    bool m_bReadOnly;
    bool m_bInContextMenu;
    zuvo::P<CDragController> m_pDragController;
    zuvo::P<CGraphicControls> m_pHandles;
    zuvo::P<COperationHistory> m_pHistory;
    zuvo::P<CGraphicHandle> m_pHandle[9];
    zuvo::P<CGraphicHandleRotate> m_pRotateHandle;
    zuvo::P<CEditorHub> m_pElementsEditedHub;
    zuvo::P<CEditorHub> m_pHistoryChangedHub;
    zuvo::P<CEditorHub> m_pSelectionChangedHub;
    zuvo::P<CEditorHub> m_pDocumentChangedHub;
    zuvo::P<CEditorHub> m_pModifiedHub;
    zuvo::P<CEditorHub> m_pNewElementAddedHub;
    zuvo::P<CEditorHub> m_pControlClickedHub;
    zuvo::P<CGraphicControl> m_pClickedControl;
    zuvo::P<CGraphicControls> m_pGraphicAreas;
    SPoint m_insertPosition;
    bool m_hasInsertPosition = false;
    // Set while an Insert command without a context-menu point runs.
    bool m_insertAtViewCenter = false;
    std::vector<zuvo::P<CGraphicElement>> m_selection;
    ViewTarget m_viewTarget;
    wxFileName m_defaultPaths[2];
    wxBitmap* m_pDragBuffer;
    SRect m_dragBufferContentRect;
    wxBitmap* m_pDragBitmap;
    wxTimer* m_pDragTimer;
    bool m_bDragBufferReady;
    bool m_bShowEditorInfos;
    zuvo::P<CGraphicDocument> m_pDragDocument;
    SRect m_dragRange;
    bool m_bHasDragRange;
    zuvo::P<IEditorListener> m_pEditorListener;
    double m_scrollSpeed[4];
    std::vector<SPopupInfo> m_popupInfos;

private:
    // The images that a new background replaces: those tagged with an
    // area's name, each once, in area and document order.
    std::vector<zuvo::P<CGraphicElement>> CollectReplacedImages();
    void PerformBackground(COperationElement* removal, CGraphicImage* image);
    // Pushes, per selected element, the move and the bounding-size resize
    // that map the box source onto target (per-axis factors; an axis of zero
    // extent keeps factor 1). keepX/keepY leave that axis alone.
    void PushFitParts(COperationStackElement* compound, SRect const& source, SRect const& target, bool keepX,
                      bool keepY);
    void SelectInserted(COperationElement* op);
    // Places a new element (its size set) by the position rule; the free
    // place starts at the kind's start, or at the default insert centre
    // while an Insert command without a context-menu point runs.
    void PlaceNew(CGraphicElement* element, double x, double y, SPoint start);
    // A new image showing the picture where given, else asking for a file.
    zuvo::P<CGraphicImage> InsertImage(double x, double y, bool select, PictureRef const& picture, bool given);
    // Runs the insertion at the last context-menu point, else with no
    // position about the default insert centre.
    void InsertAtCommandPoint(std::function<void(double x, double y)> const& insert);
    void InitFields();
    void BindEvents();

    wxDECLARE_EVENT_TABLE();
};

// Resource handler of the class "CEditor"; the "style" is not read.
class CEditorXmlHandler : public wxXmlResourceHandler {
public:
    CEditorXmlHandler();
    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CEditorXmlHandler);
};

} // namespace components
} // namespace graphics

#endif
