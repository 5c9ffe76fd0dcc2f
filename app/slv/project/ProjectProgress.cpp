#include "slv/project/ProjectProgress.h"

#include <utility>

#include <wx/xml/xml.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/elements/GraphicText.h"
#include "slv/Content.h"
#include "slv/document/Document.h"
#include "slv/project/Project.h"

namespace slv {

// ------------------------------------------------------------------ streams

CCountingInputStream::CCountingInputStream(wxInputStream& source, CountSink counted)
    : m_source(source), m_counted(std::move(counted)), m_count(0) {}

size_t CCountingInputStream::OnSysRead(void* buffer, size_t size) {
    size_t const read = m_source.Read(buffer, size).LastRead();
    if (read == 0) {
        wxStreamError const error = m_source.GetLastError();
        m_lasterror = error == wxSTREAM_NO_ERROR ? wxSTREAM_EOF : error;
        return 0;
    }
    m_count += read;
    if (m_counted) m_counted(m_count);
    return read;
}

wxFileOffset CCountingInputStream::OnSysSeek(wxFileOffset position, wxSeekMode mode) {
    return m_source.SeekI(position, mode);
}

CCountingOutputStream::CCountingOutputStream(wxOutputStream& target, CountSink counted)
    : m_target(target), m_counted(std::move(counted)), m_count(0) {}

size_t CCountingOutputStream::OnSysWrite(void const* buffer, size_t size) {
    size_t const written = m_target.Write(buffer, size).LastWrite();
    if (written < size) {
        wxStreamError const error = m_target.GetLastError();
        m_lasterror = error == wxSTREAM_NO_ERROR ? wxSTREAM_WRITE_ERROR : error;
    }
    m_count += written;
    if (m_counted && written > 0) m_counted(m_count);
    return written;
}

// ------------------------------------------------------------------ parts

CPartsProgress::CPartsProgress(std::function<void(double)> sink)
    : m_sink(std::move(sink)), m_start(0), m_end(0), m_total(0) {}

void CPartsProgress::Begin(double end, uint64_t total) {
    m_start = m_end;
    m_end = end;
    m_total = total;
    if (m_sink) m_sink(m_start);
}

void CPartsProgress::Step(uint64_t done) {
    if (!m_sink) return;
    double const part = m_total == 0 || done >= m_total ? 1.0 : static_cast<double>(done) / m_total;
    m_sink(m_start + (m_end - m_start) * part);
}

CountSink CPartsProgress::Counter() {
    return [this](uint64_t done) { Step(done); };
}

// ------------------------------------------------------------------ resources

CCountingResources::CCountingResources(graphics::IResourceOutputStore& store, CountSink counted)
    : m_store(store), m_counted(std::move(counted)), m_count(0) {}

void CCountingResources::AddRichText(wxXmlNode* node, wxString const& name, wxRichTextBuffer* buffer) {
    m_store.AddRichText(node, name, buffer);
    Count();
}

void CCountingResources::AddRichTextXml(wxXmlNode* node, wxString const& name, std::string const& document) {
    m_store.AddRichTextXml(node, name, document);
    Count();
}

void CCountingResources::AddBitmap(wxXmlNode* node, wxString const& name, wxBitmap* bitmap, wxFileName const& file) {
    m_store.AddBitmap(node, name, bitmap, file);
    Count();
}

void CCountingResources::AddPicture(wxXmlNode* node, wxString const& name, graphics::PictureRef const& picture,
                                    wxFileName const& file) {
    m_store.AddPicture(node, name, picture, file);
    Count();
}

void CCountingResources::Count() {
    ++m_count;
    if (m_counted) m_counted(m_count);
}

namespace {

uint64_t CountPageResources(graphics::CGraphicDocument const& page) {
    uint64_t count = 0;
    for (int i = 0; i < page.GetItemCount(); ++i) {
        zuvo::P<graphics::CGraphicElement> const element = page.GetItem(i);
        if (auto const* table = dynamic_cast<graphics::CGraphicTable const*>(element.get())) {
            for (int row = 0; row < table->GetRowCount(); ++row)
                for (int col = 0; col < table->GetColCount(); ++col)
                    if (!table->GetCell(col, row)->IsEmpty()) ++count;
        } else if (auto const* text = dynamic_cast<graphics::CGraphicText const*>(element.get())) {
            if (text->GetRichTextBuffer() != nullptr) ++count;
        } else if (dynamic_cast<graphics::CGraphicImage const*>(element.get()) != nullptr) {
            ++count;
        }
    }
    return count;
}

} // namespace

uint64_t CountProjectResources(CProject const& project) {
    uint64_t count = 0;
    zuvo::P<CContent> const content = project.GetContent();
    for (int i = 0; i < content->GetItemCount(); ++i)
        if (content->GetItem(i)->GetDataValid(DataTypeThumb)) ++count;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        zuvo::P<CDocument> const document = project.GetDocument(static_cast<TargetType>(target));
        if (!document->GetDesign()) continue;
        for (int i = 0; i < document->GetItemCount(); ++i)
            count += CountPageResources(*document->GetItem(i)->GetGraphicDocument());
    }
    return count;
}

// ------------------------------------------------------------------ XML

uint64_t EstimateXmlBytes(wxXmlNode const* root) {
    // The declaration.
    uint64_t bytes = 40;
    // Through the tree without a stack of its own: down, along, back up.
    wxXmlNode const* node = root;
    uint64_t depth = 0;
    while (node != nullptr) {
        if (node->GetType() == wxXML_ELEMENT_NODE) {
            // A line break, the indentation, the tags.
            bytes += 2 * node->GetName().length() + 6 + depth;
            for (wxXmlAttribute const* attribute = node->GetAttributes(); attribute != nullptr;
                 attribute = attribute->GetNext())
                bytes += attribute->GetName().length() + attribute->GetValue().length() + 4;
        } else {
            bytes += node->GetContent().length();
        }
        if (node->GetChildren() != nullptr) {
            node = node->GetChildren();
            ++depth;
            continue;
        }
        while (node != nullptr && node != root && node->GetNext() == nullptr) {
            node = node->GetParent();
            --depth;
        }
        node = node == nullptr || node == root ? nullptr : node->GetNext();
    }
    return bytes;
}

} // namespace slv
