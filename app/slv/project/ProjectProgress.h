// How far the save or the open of a project is: streams and a resource store
// that pass everything on and count what passed, and estimates of what a save
// will write.
#ifndef SLV_PROJECT_PROJECTPROGRESS_H
#define SLV_PROJECT_PROJECTPROGRESS_H

#include <cstddef>
#include <cstdint>
#include <functional>

#include <wx/stream.h>

#include "graphics/storage/ResourceStore.h"

class wxXmlNode;

namespace slv {

class CProject;

// Told the bytes or the resources passed so far.
using CountSink = std::function<void(uint64_t)>;

// Reads through another stream, seeking where it seeks; tells the bytes
// read in all (also bytes read again after a seek back).
class CCountingInputStream : public wxInputStream {
public:
    // The source stays the caller's and must outlive this.
    CCountingInputStream(wxInputStream& source, CountSink counted);

    wxFileOffset GetLength() const override { return m_source.GetLength(); }
    bool IsSeekable() const override { return m_source.IsSeekable(); }

protected:
    size_t OnSysRead(void* buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset position, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override { return m_source.TellI(); }

private:
    wxInputStream& m_source;
    CountSink m_counted;
    uint64_t m_count;
};

// Writes through another stream; tells the bytes written in all.
class CCountingOutputStream : public wxOutputStream {
public:
    // The target stays the caller's and must outlive this.
    CCountingOutputStream(wxOutputStream& target, CountSink counted);

protected:
    size_t OnSysWrite(void const* buffer, size_t size) override;
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_count); }

private:
    wxOutputStream& m_target;
    CountSink m_counted;
    uint64_t m_count;
};

// Hands every resource on to another store; tells the resources handed on.
class CCountingResources : public zuvo::CObject, public virtual graphics::IResourceOutputStore {
public:
    // The store stays the caller's and must outlive this.
    CCountingResources(graphics::IResourceOutputStore& store, CountSink counted);

    void AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) override;
    void AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document) override;
    void AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) override;
    void AddPicture(wxXmlNode* node, wxString const& name, graphics::PictureRef const& picture,
                    wxFileName const& file) override;
    // Not counted: the resources counted are those the program knows.
    void AddKeptEntry(wxXmlNode* node, graphics::KeptEntryRef const& entry) override {
        m_store.AddKeptEntry(node, entry);
    }

private:
    void Count();

    graphics::IResourceOutputStore& m_store;
    CountSink m_counted;
    uint64_t m_count;
};

// Work in parts, one after the other, each taking the share of the whole up
// to its end; the steps of a part count to its total. Without a sink nothing
// is told.
class CPartsProgress {
public:
    explicit CPartsProgress(std::function<void(double)> sink);
    // The next part, ending at `end` (of 1); told at once.
    void Begin(double end, uint64_t total);
    // Steps of the part done; more than its total counts as the total.
    void Step(uint64_t done);
    // Steps the part.
    CountSink Counter();

private:
    std::function<void(double)> m_sink;
    double m_start;
    double m_end;
    uint64_t m_total;
};

// The resources that saving the project hands to its store: the texts of
// the designs' texts and tables, their pictures and the content's thumbnails.
uint64_t CountProjectResources(CProject const& project);

// About the bytes that wxXmlDocument::Save writes of the element and all
// below it, indented by one blank a level.
uint64_t EstimateXmlBytes(wxXmlNode const* root);

} // namespace slv

#endif
