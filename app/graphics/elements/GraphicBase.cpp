/*
 * Implements the geometry, state, listeners and tags shared by objects on a page. The centre, the
 * unrotated size and the rotation are what is stored; position, rotated extent and bounds are
 * derived from them on request. The setters for centre, size, rotation and visibility end in
 * Changed, which calls the listeners synchronously. ApplyMatrix and SetRotatedSize work on the
 * rotated extent and convert it back to an unrotated size.
 */
#include "graphics/elements/GraphicBase.h"

#include <cmath>

#include "graphics/geometry/Matrix.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/WXString.h"

namespace graphics {

CGraphicBase::CGraphicBase() : m_rotation(0), m_states(GraphicStateBase), m_mirror{false, false}, m_visible(true) {}

CGraphicBase::~CGraphicBase() = default;

wxString CGraphicBase::GetName() const {
    return m_name;
}

wxString CGraphicBase::GetDisplayName() const {
    return m_name;
}

void CGraphicBase::SetName(wxString const& name) {
    m_name = name;
}

SPoint CGraphicBase::GetPosition() const {
    SSize size = GetSize();
    return SPoint(m_center.x - size.width / 2, m_center.y - size.height / 2);
}

// Moves the centre by half the unrotated size: position (10, 10) with size 40 by 20 gives centre
// (30, 20). A later SetSize keeps that centre, so the position shifts.
void CGraphicBase::SetPosition(SPoint position) {
    SSize size = GetSize();
    SetCenter(SPoint(position.x + size.width / 2, position.y + size.height / 2));
}

SPoint CGraphicBase::GetCenter() const {
    return m_center;
}

void CGraphicBase::SetCenter(SPoint center) {
    m_center = center;
    Changed();
}

SSize CGraphicBase::GetSize() const {
    return m_size;
}

void CGraphicBase::SetSize(SSize size) {
    m_size = size;
    Changed();
}

// Projects both edges onto the page axes and adds the absolute lengths. 40 by 20 gives 20 by 40 at
// 90 degrees and about 42.4 by 42.4 at 45.
SSize CGraphicBase::GetRotatedSize() const {
    double a = DegreeToRadian(m_rotation);
    double c = std::cos(a);
    double s = std::sin(a);
    SSize size = GetSize();
    return SSize(std::fabs(size.width * c) + std::fabs(size.height * s),
                 std::fabs(size.width * s) + std::fabs(size.height * c));
}

void CGraphicBase::SetRotatedSize(SSize extent) {
    double a = DegreeToRadian(m_rotation);
    if (!IsFreeRotated()) {
        // Turned back by the rotation: swaps width and height for 90 and 270.
        double c = std::cos(a);
        double s = std::sin(a);
        // Extent 20 by 40 at 90 degrees gives 40 by 20. The absolute values remove the negative
        // signs that 180 and 270 degrees produce.
        SetSize(SSize(std::fabs(extent.width * c + extent.height * s), std::fabs(-extent.width * s + extent.height * c)));
        return;
    }
    SSize current = GetRotatedSize();
    // Dividing by a zero extent gives infinity or NaN, which the check below catches.
    double sx = extent.width / current.width;
    double sy = extent.height / current.height;
    // A rotated extent without width or height gives no scale: the size stays.
    if (!std::isfinite(sx) || !std::isfinite(sy)) return;

    // Rotated first, then scaled along the page axes; the stretched box is a
    // parallelogram whose edge lengths become the new size.
    CMatrixStack stack;
    stack.Push(Scale(sx, sy));
    stack.Push(Rotate(a));
    // A 100 by 100 square at 45 degrees with scales 2 and 1 has its edge (70.7, 70.7) stretched to
    // (141.4, 70.7), length 158.1, so the size becomes about 158 by 158. As the angle stays, the
    // new extent only approximates the requested one under uneven scaling.
    SBox box = stack * SBox(SPoint(0, 0), m_size, 9);
    double width = (box.GetPoint(BoxPointBottomRight) - box.GetPoint(BoxPointBottomLeft)).Length();
    double height = (box.GetPoint(BoxPointBottomLeft) - box.GetPoint(BoxPointTopLeft)).Length();
    // Keeps each side at least 1, so an extent shrunk towards nothing cannot collapse the object
    // and make later scales infinite.
    if (width < 1.0) width = 1.0;
    if (height < 1.0) height = 1.0;
    SetSize(SSize(width, height));
}

void CGraphicBase::SetRotation(double degrees) {
    double rotation = std::trunc(degrees);
    if (!std::isfinite(rotation)) {
        // NaN and infinity become 0 rather than spreading into each sine and cosine taken later.
        rotation = 0;
    } else if (rotation > 360) {
        // What subtracting 360 until it is no longer above 360 gives.
        rotation = std::fmod(rotation, 360.0);
        // A whole number of turns above 360 ends at 360, not 0: 720 gives 360, while 370 gives 10.
        if (rotation == 0) rotation = 360;
    } else if (rotation < 0) {
        rotation = std::fmod(rotation, 360.0);
        // -90 becomes 270. -360 leaves a remainder of negative zero, which fails this test and is
        // turned into plain 0 below.
        if (rotation < 0) rotation += 360;
    }
    // No negative zero.
    m_rotation = rotation + 0.0;
    Changed();
}

double CGraphicBase::GetRotation() const {
    return m_rotation;
}

bool CGraphicBase::IsFreeRotated() const {
    return !IsDegree90orPOW(m_rotation);
}

void CGraphicBase::SetMirror(AxisType axis, bool mirrored) {
    if (axis == AxisTypeX || axis == AxisTypeY) m_mirror[axis] = mirrored;
}

bool CGraphicBase::GetMirror(AxisType axis) const {
    return (axis == AxisTypeX || axis == AxisTypeY) && m_mirror[axis];
}

SRect CGraphicBase::GetBoundingRect() const {
    return SRect(m_center, GetRotatedSize());
}

SBox CGraphicBase::GetBoundingBox() const {
    return SBox(GetBoundingRect(), 9);
}

SBox CGraphicBase::GetRotatedBoundingBox() const {
    // Turned around the origin first and moved to the centre afterwards; the other order would
    // swing the box around the page origin.
    SBox box = Rotate(DegreeToRadian(m_rotation)) * SBox(SPoint(0, 0), GetSize(), 9);
    box.Translate(m_center.x, m_center.y);
    return box;
}

void CGraphicBase::ApplyMatrix(CMatrix const& matrix) {
    // The extent is taken before the setters run, since both change what it is computed from. For
    // an unrotated 20 by 10 object centred on (10, 10), a scale of 2 maps the corners to (0, 10)
    // and (40, 30): centre (20, 20), size 40 by 20. Listeners may be told twice, once per setter.
    SRect extent(m_center, GetRotatedSize());
    SRect mapped(matrix * extent.GetTopLeft(), matrix * extent.GetBottomRight());
    SetCenter(mapped.GetCenter());
    SetRotatedSize(mapped.GetSize());
}

void CGraphicBase::PaintTo(SViewContext const&) {}

bool CGraphicBase::GetPaintedArea(SViewContext const&, SPaintedArea&) {
    // Callers must not use the area after false: it is left untouched.
    return false;
}

void CGraphicBase::SetStates(int states) {
    // Does not call Changed, so selecting or hovering does not make listeners drop what they
    // derived from the geometry.
    m_states = states;
}

int CGraphicBase::GetStates() const {
    return m_states;
}

int CGraphicBase::GetCursor() const {
    return -1;
}

bool CGraphicBase::IsEmpty() const {
    return false;
}

wxString CGraphicBase::GetToolTip() const {
    return wxString();
}

void CGraphicBase::SetVisible(bool visible) {
    m_visible = visible;
    Changed();
}

void CGraphicBase::Changed() {
    // The length is read anew for every call.
    for (size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->OnElementsChanged(this);
}

void CGraphicBase::AddListener(IGraphicListener* listener) {
    m_listeners.push_back(listener);
}

bool CGraphicBase::HasListener(IGraphicListener* listener) const {
    for (size_t i = m_listeners.size(); i-- > 0;) {
        if (m_listeners[i] == listener) return true;
    }
    return false;
}

void CGraphicBase::RemoveListener(IGraphicListener* listener) {
    // Going backwards, an erase shifts only entries already examined, so adjacent duplicates are
    // both removed.
    for (size_t i = m_listeners.size(); i-- > 0;) {
        if (m_listeners[i] == listener) m_listeners.erase(m_listeners.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CGraphicBase::SetTag(wxString const& tag) {
    // Checked before the map is touched, so a rejected name leaves no entry behind.
    if (!IsXmlName(tag)) throw wxutil::CWXError("SetTag. Not an XML name:" + tag);
    m_tags[tag] = true;
}

void CGraphicBase::RemoveTag(wxString const& tag) {
    auto found = m_tags.find(tag);
    // The entry stays with its flag lowered, which is why HasTag and GetTags test the flag and not
    // just the key's presence.
    if (found != m_tags.end()) found->second = false;
}

bool CGraphicBase::HasTag(wxString const& tag) const {
    auto found = m_tags.find(tag);
    return found != m_tags.end() && found->second;
}

std::vector<wxString> CGraphicBase::GetTags() const {
    std::vector<wxString> tags;
    for (auto const& entry : m_tags) {
        if (entry.second) tags.push_back(entry.first);
    }
    return tags;
}

wxString CGraphicBase::GetTagsInfo() const {
    wxString info;
    for (wxString const& tag : GetTags()) {
        if (!info.empty()) info += ",";
        info += tag;
    }
    return info;
}

} // namespace graphics
