// The content of a project: title, subtitle and kind of the disc that the
// covers are made for, and its ordered items (tracks, files or folders). Each
// item records for every field whether it was given a value; the flags decide
// what the XML form writes and what the content ids treat as filled.
//
// GUI thread only.
#ifndef SLV_CONTENT_H
#define SLV_CONTENT_H

#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "graphics/pictures/Picture.h"
#include "slv/Enumerations.h"
#include "zuvo/core/Object.h"

class wxBitmap;
class wxXmlNode;

namespace graphics {
class IResourceInputStore;
class IResourceOutputStore;
} // namespace graphics

namespace slv {

class IContentProvider;
class IDisc;

// The validity flag of an item's thumbnail; it has no XML or display name.
inline constexpr DataType DataTypeThumb = static_cast<DataType>(5);

class CContentItem : public zuvo::CObject {
public:
    CContentItem();
    // An independent copy, thumbnail included.
    CContentItem(CContentItem const& other);
    CContentItem& operator=(CContentItem const&) = delete;
    ~CContentItem() override;

    // A new empty item of the type.
    static zuvo::PT<CContentItem> NewInstance(ContentType type);
    // Type audio, no thumbnail, duration and size 0, every flag lowered.
    void Construct();

    // Each setter raises the field's flag, an empty text included.
    wxString GetTitle() const { return m_title; }
    void SetTitle(wxString const& title);
    wxString GetPerformer() const { return m_performer; }
    void SetPerformer(wxString const& performer);
    // Only a text shown in lists; independent of the file name.
    wxString GetDisplayFileName() const { return m_displayFileName; }
    void SetDisplayFileName(wxString const& name);
    wxFileName GetFileName() const { return m_fileName; }
    void SetFileName(wxFileName const& fileName);
    // Seconds.
    double GetDuration() const { return m_duration; }
    void SetDuration(double duration);
    // Bytes.
    long long GetSize() const { return m_size; }
    void SetSize(long long size);
    // The type of the content the item was made for; no flag.
    ContentType GetType() const { return m_type; }
    void SetType(ContentType type) { m_type = type; }
    // Lent: the item keeps it (its picture decoded whole when first asked
    // for). Null when there is none.
    wxBitmap* GetThumb() const;
    // Keeps a copy of the bitmap (none for null); the flag follows.
    void SetThumb(wxBitmap const* bitmap);
    // The thumbnail as a picture, shared; null when there is none.
    graphics::PictureRef const& GetThumbPicture() const { return m_thumb; }
    // Holds the picture (none for null, or one that does not decode); the
    // flag follows.
    void SetThumbPicture(graphics::PictureRef const& picture);

    // False for a type outside 0 to 6, which SetDataValid ignores.
    bool GetDataValid(DataType type) const;
    void SetDataValid(DataType type, bool valid);

    // The file name's extension is "mp3" in any case.
    bool IsMP3() const;
    // Takes every field and flag of the other item, its thumbnail's picture.
    void Assign(CContentItem const* other);

    // Attributes for the fields whose flags are set; the thumbnail goes to
    // the store as "attachment-thumb".
    void SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store);
    // Flags from the attributes that are present; throws zuvo::CParseError
    // for a "size" that is no whole number.
    void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store);

private:
    static int const FlagCount = 7;

    wxString m_title;
    wxString m_performer;
    wxString m_displayFileName;
    ContentType m_type;
    graphics::PictureRef m_thumb;
    mutable std::unique_ptr<wxBitmap> m_thumbBitmap;
    double m_duration;
    long long m_size;
    bool m_valid[FlagCount];
    wxFileName m_fileName;
};

class CContent : public zuvo::CObject {
public:
    CContent();
    // An empty content loaded from the disc or the host's provider; an error
    // of the load ends the construction.
    explicit CContent(IDisc* disc);
    explicit CContent(IContentProvider* provider);
    CContent(CContent const&) = delete;
    CContent& operator=(CContent const&) = delete;
    ~CContent() override;

    wxString GetTitle() const { return m_title; }
    // Without the characters XML cannot hold.
    void SetTitle(wxString const& title);
    wxString GetSubtitle() const { return m_subtitle; }
    void SetSubtitle(wxString const& subtitle);
    // The items keep their own types.
    ContentType GetType() const { return m_type; }
    void SetType(ContentType type) { m_type = type; }

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Null for an index outside the list.
    zuvo::P<CContentItem> GetItem(int index) const;
    // Appends the item, which the content then holds too; an item without a
    // title takes its display file name as title when it has one.
    void AddItem(CContentItem* item);
    void ClearItems();
    // Empty texts, no items, audio.
    void Clear();
    // A deep copy of the other content's texts, type and items.
    void Assign(CContent const* other);

    // The items with a thumbnail one after another, null after the last.
    void ResetFindNext() { m_findNext = -1; }
    zuvo::P<CContentItem> FindNextItemWithThumb();

    // "title", "sub-title" and "type" attributes and an "items" child.
    void SaveToXML(wxXmlNode* node, graphics::IResourceOutputStore& store);
    // Replaces the items; attributes that are missing keep their fields. An
    // error of an item passes on, the items read before it stay.
    void LoadFromXML(wxXmlNode* node, graphics::IResourceInputStore& store);

    // Replace title, subtitle, type and items by those of the disc, under a
    // status window. Errors pass on; the items appended so far stay.
    void LoadFromDisc(IDisc* disc);
    // The same from a host's provider; its empty title and subtitle keep ours.
    void LoadFromContentProvider(IContentProvider* provider);
    // The play time of the item's MP3 file in whole seconds; a file that
    // cannot be measured leaves the item as it is.
    static void LoadDurationFromMP3(CContentItem* item);
    // Items keep the titles they were given: nothing happens.
    static void LoadTitleFromID3(CContentItem* item);

    // The value of a content id for this content, for the item at index
    // (negative where the text belongs to no item). Unknown ids give nothing.
    wxString GetValueForContentId(wxString const& id, int index) const;
    // Whether a track-list column with this id is shown for this type.
    bool IsContentIdNormalyShown(wxString const& id) const;

private:
    // The value of one placeholder name with its parameters.
    wxString ValueOfName(wxString const& name, std::vector<wxString> const& parameters, int index) const;
    wxString TitleList(std::vector<wxString> const& parameters) const;

    wxString m_title;
    wxString m_subtitle;
    std::vector<zuvo::P<CContentItem>> m_items;
    ContentType m_type;
    int m_findNext;
};

} // namespace slv

#endif
