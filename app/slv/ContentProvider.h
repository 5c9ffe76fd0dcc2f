// The content that a host application hands to an embedded designer. The
// host implements the class in its own build, so the layout of the table of
// virtual functions is the interface: the destructor's two entries, then the
// operations in this order, one entry the program never calls, then the
// item operations. The host owns the object and every text it returns;
// texts are zero-terminated wide strings, a null text counts as empty.
#ifndef SLV_CONTENTPROVIDER_H
#define SLV_CONTENTPROVIDER_H

namespace slv {

class IContentProvider {
public:
    virtual ~IContentProvider() {}
    // 0 audio, 1 data, 2 video, 3 backup.
    virtual unsigned int GetContentType() = 0;
    // The host's project name.
    virtual wchar_t const* GetName() = 0;
    virtual wchar_t const* GetTitle() = 0;
    virtual wchar_t const* GetSubtitle() = 0;
    virtual int GetItemCount() = 0;
    // The host's own; never called.
    virtual void Reserved() {}
    virtual wchar_t const* GetItemTitle(int index) = 0;
    // A full path, or an empty text.
    virtual wchar_t const* GetItemFileName(int index) = 0;
    virtual wchar_t const* GetItemDisplayFileName(int index) = 0;
    // Seconds; 0 or less when unknown.
    virtual double GetItemDuration(int index) = 0;
    // Bytes; 0 or less when unknown.
    virtual long long GetItemSize(int index) = 0;
};

} // namespace slv

#endif
