#include "slv/Content.h"

#include <wx/bitmap.h>

#include "graphics/text/XmlProperty.h"

namespace slv {

// ------------------------------------------------------------------ item

CContentItem::CContentItem() : m_type(ContentTypeAudio), m_duration(0), m_size(0) {
    Construct();
}

CContentItem::CContentItem(CContentItem const& other)
    : CObject(), m_type(ContentTypeAudio), m_duration(0), m_size(0) {
    Construct();
    Assign(&other);
}

CContentItem::~CContentItem() = default;

zuvo::PT<CContentItem> CContentItem::NewInstance(ContentType type) {
    zuvo::PT<CContentItem> item = zuvo::newObj<CContentItem>();
    item->SetType(type);
    return item;
}

void CContentItem::Construct() {
    m_type = ContentTypeAudio;
    SetThumbPicture(nullptr);
    m_duration = 0;
    m_size = 0;
    for (bool& valid : m_valid) valid = false;
    m_fileName.Clear();
}

// Texts come from discs, CD database answers, imported files and hosts: the
// characters XML cannot hold are dropped as they enter.
void CContentItem::SetTitle(wxString const& title) {
    m_title = graphics::XmlText(title);
    m_valid[DataTypeTitle] = true;
}

void CContentItem::SetPerformer(wxString const& performer) {
    m_performer = graphics::XmlText(performer);
    m_valid[DataTypePerformer] = true;
}

void CContentItem::SetDisplayFileName(wxString const& name) {
    m_displayFileName = graphics::XmlText(name);
    m_valid[DataTypeDisplayFilename] = true;
}

void CContentItem::SetFileName(wxFileName const& fileName) {
    m_fileName = fileName;
    m_valid[DataTypeFilename] = true;
}

void CContentItem::SetDuration(double duration) {
    m_duration = duration;
    m_valid[DataTypeDuration] = true;
}

void CContentItem::SetSize(long long size) {
    m_size = size;
    m_valid[DataTypeSize] = true;
}

void CContentItem::SetThumbPicture(graphics::PictureRef const& picture) {
    graphics::PictureRef kept = picture && picture->Decodes() ? picture : nullptr;
    m_thumb = std::move(kept);
    m_thumbBitmap.reset();
    m_valid[DataTypeThumb] = m_thumb != nullptr;
}

void CContentItem::SetThumb(wxBitmap const* bitmap) {
    SetThumbPicture(bitmap != nullptr ? graphics::CPicture::OfBitmap(*bitmap) : nullptr);
}

wxBitmap* CContentItem::GetThumb() const {
    if (!m_thumb) return nullptr;
    if (!m_thumbBitmap) {
        wxBitmap const whole = m_thumb->GetBitmap();
        if (!whole.IsOk()) return nullptr;
        m_thumbBitmap.reset(new wxBitmap(whole));
    }
    return m_thumbBitmap.get();
}

bool CContentItem::GetDataValid(DataType type) const {
    return type >= 0 && type < FlagCount && m_valid[type];
}

void CContentItem::SetDataValid(DataType type, bool valid) {
    if (type >= 0 && type < FlagCount) m_valid[type] = valid;
}

bool CContentItem::IsMP3() const {
    return m_fileName.IsOk() && m_fileName.GetExt().CmpNoCase("mp3") == 0;
}

void CContentItem::Assign(CContentItem const* other) {
    if (other == nullptr || other == this) return;
    m_title = other->m_title;
    m_performer = other->m_performer;
    SetThumbPicture(other->m_thumb);
    m_displayFileName = other->m_displayFileName;
    m_fileName = other->m_fileName;
    m_duration = other->m_duration;
    m_size = other->m_size;
    m_type = other->m_type;
    for (int i = 0; i < FlagCount; ++i) m_valid[i] = other->m_valid[i];
}

// ------------------------------------------------------------------ content

CContent::CContent() : m_type(ContentTypeAudio), m_findNext(-1) {}

CContent::CContent(IDisc* disc) : CContent() {
    LoadFromDisc(disc);
}

CContent::CContent(IContentProvider* provider) : CContent() {
    LoadFromContentProvider(provider);
}

CContent::~CContent() = default;

zuvo::P<CContentItem> CContent::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

void CContent::SetTitle(wxString const& title) {
    m_title = graphics::XmlText(title);
}

void CContent::SetSubtitle(wxString const& subtitle) {
    m_subtitle = graphics::XmlText(subtitle);
}

void CContent::AddItem(CContentItem* item) {
    if (item == nullptr) return;
    if (item->GetTitle().empty() && !item->GetDisplayFileName().empty()) item->SetTitle(item->GetDisplayFileName());
    m_items.push_back(item);
}

void CContent::ClearItems() {
    m_items.clear();
}

void CContent::Clear() {
    m_title.clear();
    m_subtitle.clear();
    ClearItems();
    m_type = ContentTypeAudio;
}

void CContent::Assign(CContent const* other) {
    if (other == nullptr || other == this) return;
    m_title = other->m_title;
    m_subtitle = other->m_subtitle;
    m_type = other->m_type;
    ClearItems();
    for (zuvo::P<CContentItem> const& source : other->m_items) {
        zuvo::P<CContentItem> item = CContentItem::NewInstance(source->GetType());
        item->Assign(source);
        m_items.push_back(item);
    }
}

zuvo::P<CContentItem> CContent::FindNextItemWithThumb() {
    int const count = GetItemCount();
    if (m_findNext < count) ++m_findNext;
    for (; m_findNext < count; ++m_findNext) {
        if (m_items[static_cast<size_t>(m_findNext)]->GetThumbPicture()) return m_items[static_cast<size_t>(m_findNext)];
    }
    return nullptr;
}

void CContent::LoadTitleFromID3(CContentItem*) {}

} // namespace slv
